// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/run_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "platform/system/convert.h"
#include "platform/system/error_box.h"
#include "platform/system/text_file.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::ReadBytes;

// Checks how a failure turns into text a player can read. An errno becomes a short message, a path
// becomes printable text in the code page, and an exception that leaves a handler becomes a
// message in the error box. The RunHandler tests pass in a lambda, look at the returned bool, and
// read the messages from an ErrorBoxCapture that has to be alive while the handler runs.
TEST(IoErrorMessage, RuntimeMessagesPerError) {
  // Several errors share one text: a full disk, a spent quota and a file that is too big all read
  // "Disk full". Only EBUSY reads as busy here; ETXTBSY counts as denied. EXDEV stands for an
  // error without a text of its own, which is shown by its number, 18 on Linux.
  const struct {
    int error;
    const char* message;
  } cases[] = {
      {ENOENT, "File not found"},
      {ENOTDIR, "Path not found"},
      {EACCES, "File access denied"},
      {EPERM, "File access denied"},
      {EBUSY, "File is busy"},
      {ETXTBSY, "File access denied"},
      {EROFS, "File access denied"},
      {EISDIR, "File access denied"},
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      {EFBIG, "Disk full"},
      {EIO, "I/O error"},
      {EMFILE, "Too many open files"},
      {ENAMETOOLONG, "Invalid filename"},
      {ELOOP, "File access denied"},
      {ENXIO, "File access denied"},
      {EXDEV, "I/O error 18"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IoErrorMessage(c.error), c.message) << c.error;
  }
  // The raised error carries the errno beside the text, so a caller can still tell ENOSPC from
  // EDQUOT, whose messages are the same.
  try {
    RaiseIoError(ENOSPC);
    ADD_FAILURE();
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.Errno(), ENOSPC);
  }
}

TEST(PathInMessage, NamesThePathWholeAndPrintable) {
  // Of the rows below, the Cyrillic one shrinks from two bytes a letter to one, eight bytes to
  // four. In the last, the newline, the escape and 0x7f each become one '?', while "[2J" is
  // printable and stays.
  const std::string longPath = "/" + std::string(3000, 'a');
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {"/srv/game", "/srv/game"},
      {longPath, longPath},                                        // never cut
      {"/\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", "/\xC8\xE3\xF0\xE0"},  // UTF-8 Cyrillic in the code page
      {"/bad\xff\xfe",
       "/bad?"
       "?"},                              // not UTF-8: beyond ASCII as '?'
      {"/a\nb\x1b[2J\x7f", "/a?b?[2J?"},  // control bytes
  };
  // The cut to 40 characters is for the failure label only; the comparison sees all 3001.
  for (const auto& c : cases) EXPECT_EQ(PathInMessage(c.path), c.shown) << c.path.substr(0, 40);
}

class RunHandlerTest : public testing::ScratchFolder {};

// An error ends the handler at its step; what it did before stays, and the
// box shows the message.
TEST_F(RunHandlerTest, ErrorEndsTheHandlerAtItsStep) {
  ErrorBoxCapture box;
  int steps = 0;
  const bool completed = RunHandler([&] {
    TextFile file(Path("buft.dat"));
    file.Rewrite();
    file.WriteLn("name");
    file.Close();
    ++steps;
    // Throws, so steps stays at 1 and the Append below is never reached. The file was closed
    // before this and keeps its single line.
    StrToInt("");
    ++steps;
    file.Append();
    file.WriteLn("never");
    file.Close();
  });
  EXPECT_FALSE(completed);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(box.Messages(), (std::vector<std::string>{"'' is not a valid integer value"}));
  EXPECT_EQ(ReadBytes(Path("buft.dat")), "name\r\n");

  // A failed handler does not stop the next one from running, and one that completes adds no
  // message, so the count stays at 1.
  EXPECT_TRUE(RunHandler([&] { ++steps; }));
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(box.Messages().size(), 1u);
}

TEST_F(RunHandlerTest, MessagesReachTheBoxInUtf8) {
  ErrorBoxCapture box;
  // The argument is in the code page, and so needs converting on its way to the box, which is
  // expected to hold the same name in UTF-8.
  EXPECT_FALSE(RunHandler([] { StrToInt("\xCF\xE5\xF2\xFF"); }));          // "Петя"
  EXPECT_FALSE(RunHandler([&] { TextFile f(Path("missing")); f.Reset(); }));
  EXPECT_FALSE(RunHandler([] { throw std::bad_alloc(); }));
  // An int is no std::exception and has no what(), so the check below asks only that the box gets
  // some text.
  EXPECT_FALSE(RunHandler([] { throw 42; }));
  EXPECT_FALSE(RunHandler([] { throw std::runtime_error("Нет файла"); }));  // UTF-8 already
  // An ASSERT, because the indexing below would run past the end if a message were missing.
  ASSERT_EQ(box.Messages().size(), 5u);
  EXPECT_EQ(box.Messages()[4], "Нет файла");
  EXPECT_EQ(box.Messages()[0], "'Петя' is not a valid integer value");
  EXPECT_EQ(box.Messages()[1], "File not found");
  EXPECT_EQ(box.Messages()[2], std::bad_alloc().what());
  EXPECT_FALSE(box.Messages()[3].empty());
}

TEST_F(RunHandlerTest, BoxWithoutHookPrintsToStderr) {
  // SDL's dummy video driver: no box is opened, the message goes to stderr.
  ::testing::internal::CaptureStderr();
  ShowErrorBox("Файл: File not found");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  // Looks for the text anywhere in the output, so a prefix or line end around it does not matter.
  EXPECT_NE(printed.find("Файл: File not found"), std::string::npos);

  ::testing::internal::CaptureStderr();
  {
    // While this capture lives the message goes to it alone, which is why stderr is expected to be
    // empty afterwards.
    ErrorBoxCapture box;
    ShowErrorBox("captured");
    EXPECT_EQ(box.Messages(), (std::vector<std::string>{"captured"}));
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace trassa::sys
