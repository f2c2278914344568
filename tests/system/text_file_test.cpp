// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <vector>

#include "platform/system/file_faults.h"
#include "platform/system/file_ops.h"
#include "platform/system/run_error.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::FolderNames;
using testing::RaisedMessage;
using testing::ReadBytes;
using testing::WriteBytes;

// Exercises TextFile against real files in a scratch folder: how lines are split on reading, which
// bytes a write produces, and which message a failure raises. Writing goes to a scratch file
// beside the target and reaches the target's name by a rename in Close, so many tests compare both
// the file's bytes and the folder's names. Injected faults and a killed child process then check
// that the target holds either its old or its new content.
class TextFileTest : public testing::ScratchFolder {
 protected:
  // Eof is asked before each ReadLn, because ReadLn past the end gives "" and raises nothing;
  // without the check an empty file would seem to hold one empty line.
  std::vector<std::string> ReadAll(const std::string& path) {
    TextFile file(path);
    file.Reset();
    std::vector<std::string> lines;
    while (!file.Eof()) lines.push_back(file.ReadLn());
    file.Close();
    return lines;
  }
};

TEST_F(TextFileTest, ReadsLinesByTheRuntimesRules) {
  using Lines = std::vector<std::string>;
  // Literals are split after \x1A because a hex escape takes every hex digit that follows, so
  // "\x1Ab" would be one escape, not byte 26 and a b.
  const struct {
    const char* name;
    // A string made from a plain literal stops at the first zero byte, so the NUL case passes its
    // length, 5, to keep the b and the line end.
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"last line without line end", "a\r\n261010", {"a", "261010"}},
      {"one line without line end", "xyz", {"xyz"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"empty lines by LF", "\n\n", {"", ""}},
      {"LF then CR LF", "a\n\r\nb", {"a", "", "b"}},
      // A lone CR ends the line's text, but the next line only begins after
      // the following LF: what stands between is skipped.
      {"lone CR then CR LF", "a\rlost\r\nb", {"a", "b"}},
      {"lone CR then LF", "a\rlost\nb", {"a", "b"}},
      {"lone CR to the end", "a\rlost", {"a"}},
      {"CR CR LF", "a\r\r\nb", {"a", "b"}},
      {"CR at the very end", "a\r", {"a"}},
      {"byte 26 ends the file", "a\x1A" "b\r\nc\r\n", {"a"}},
      {"byte 26 first", "\x1A" "abc\r\n", {}},
      {"byte 26 after a line", "a\r\n\x1A" "junk", {"a"}},
      {"byte 26 stops the skip after a CR", "a\r\x1A" "b\nc", {"a"}},
      {"single bytes kept", "\xCF\xF0\xE8\x01\xFF\x7F\r\n", {"\xCF\xF0\xE8\x01\xFF\x7F"}},
      {"NUL is an ordinary byte", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("f.dat"), c.bytes);
    EXPECT_EQ(ReadAll(Path("f.dat")), c.lines);
  }
}

TEST_F(TextFileTest, ReadingPastTheEndGivesEmptyLines) {
  WriteBytes(Path("f.dat"), "only");
  TextFile file(Path("f.dat"));
  file.Reset();
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.ReadLn(), "only");
  EXPECT_TRUE(file.Eof());
  // Asked twice, to show that reading past the end neither raises nor moves the file out of its
  // end state.
  EXPECT_EQ(file.ReadLn(), "");
  EXPECT_EQ(file.ReadLn(), "");
  EXPECT_TRUE(file.Eof());
}

// Lines longer than any internal buffer, and line ends split across reads.
TEST_F(TextFileTest, LongLinesAndEndsAcrossBufferBoundaries) {
  // The first three lengths lie around 65536. For a reader that takes 65536 bytes at a time, 65535
  // x's put the CR last in one block and the LF first in the next; 65536 put the CR itself at the
  // start of a block.
  const std::size_t lengths[] = {65535, 65536, 65537, 300000};
  for (const std::size_t length : lengths) {
    SCOPED_TRACE(length);
    const std::string longLine(length, 'x');
    // The second long line ends in a lone CR, so the skip up to the next LF also has to work far
    // into the file; the last line has no end at all.
    WriteBytes(Path("f.dat"), longLine + "\r\n" + longLine + "\rskipped\r\ny\r\n" + longLine);
    EXPECT_EQ(ReadAll(Path("f.dat")), (std::vector<std::string>{longLine, longLine, "y", longLine}));
  }
}

TEST_F(TextFileTest, WritesSingleBytesWithCrLf) {
  const struct {
    const char* name;
    std::string before;  // "" : no file before
    // The steps leave the file open, as the loop closes it. Append keeps a byte 26 only if it
    // stands far enough from the end: in the case with 200 x's it is 201 bytes from the end and
    // stays, while one followed by "old" is cut off with all that follows it.
    std::function<void(TextFile&)> steps;
    std::string after;
  } cases[] = {
      {"rewrite creates", "",
       [](TextFile& f) { f.Rewrite(); f.WriteLn("\xC2\xE0\xF1\xFF"); f.WriteLn(); f.Write("20"); },
       "\xC2\xE0\xF1\xFF\r\n\r\n20"},
      {"rewrite truncates", "old content\r\n", [](TextFile& f) { f.Rewrite(); f.Write("1"); }, "1"},
      {"pieces on one line", "", [](TextFile& f) { f.Rewrite(); f.Write("a"); f.Write("b"); f.WriteLn("c"); },
       "abc\r\n"},
      {"append to the end", "name\r\n", [](TextFile& f) { f.Append(); f.WriteLn("20"); f.Write("10"); },
       "name\r\n20\r\n10"},
      {"append after byte 26 cuts it off", "name\r\n\x1A" "old",
       [](TextFile& f) { f.Append(); f.WriteLn("20"); }, "name\r\n20\r\n"},
      {"append keeps a byte 26 before the last block", "\x1A" + std::string(200, 'x'),
       [](TextFile& f) { f.Append(); f.Write("y"); }, "\x1A" + std::string(200, 'x') + "y"},
      {"append after a last byte 26", "a\r\n\x1A", [](TextFile& f) { f.Append(); f.WriteLn("b"); },
       "a\r\nb\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(Path("f.dat").c_str());
    // An empty string stands for no file, so this table cannot describe an existing file of zero
    // bytes.
    if (!c.before.empty()) WriteBytes(Path("f.dat"), c.before);
    TextFile file(Path("f.dat"));
    c.steps(file);
    file.Close();
    EXPECT_EQ(ReadBytes(Path("f.dat")), c.after);
    // A single name left in the folder shows that the scratch file became the target and that
    // nothing else was left behind.
    EXPECT_EQ(FolderNames(root), (std::set<std::string>{"f.dat"}));
  }
}

TEST_F(TextFileTest, LargeWriteIsCompleteAfterClose) {
  std::string expected;
  TextFile file(Path("big.dat"));
  file.Rewrite();
  for (int i = 0; i < 20000; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '#');
    file.WriteLn(line);
    expected += line + "\r\n";
  }
  file.Close();
  EXPECT_EQ(ReadBytes(Path("big.dat")), expected);
}

TEST_F(TextFileTest, FailuresRaiseTheRuntimesMessages) {
  WriteBytes(Path("plain"), "x");
  ::mkdir(Path("folder").c_str(), 0700);
  const struct {
    const char* name;
    // Each action makes its own TextFile, so no case inherits an open file or a mode from the one
    // before.
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {"reset of a missing file", [&] { TextFile f(Path("missing.dat")); f.Reset(); }, "File not found"},
      {"append to a missing file", [&] { TextFile f(Path("missing.dat")); f.Append(); }, "File not found"},
      {"rewrite in a missing folder", [&] { TextFile f(Path("no/f.dat")); f.Rewrite(); }, "File not found"},
      {"path through a file", [&] { TextFile f(Path("plain/f.dat")); f.Rewrite(); }, "Path not found"},
      {"reset of a folder", [&] { TextFile f(Path("folder")); f.Reset(); }, "File access denied"},
      {"rewrite of a folder", [&] { TextFile f(Path("folder")); f.Rewrite(); }, "File access denied"},
      {"read from a closed file", [&] { TextFile f(Path("plain")); f.ReadLn(); }, "File not open"},
      {"eof of a closed file", [&] { TextFile f(Path("plain")); f.Eof(); }, "File not open"},
      {"write to a closed file", [&] { TextFile f(Path("plain")); f.Write("x"); }, "File not open"},
      {"close of a closed file", [&] { TextFile f(Path("plain")); f.Close(); }, "File not open"},
      {"write to a file open for reading",
       [&] { TextFile f(Path("plain")); f.Reset(); f.Write("x"); }, "File not open for output"},
      {"read from a file open for writing",
       [&] { TextFile f(Path("out")); f.Rewrite(); f.ReadLn(); }, "File not open for input"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedMessage(c.action), c.message) << c.name;
  }
  // Several cases opened this file or tried to write to it; its one byte must have outlived them
  // all.
  EXPECT_EQ(ReadBytes(Path("plain")), "x");
}

TEST_F(TextFileTest, TryResetReportsInsteadOfRaising) {
  TextFile missing(Path("level_2.exe"));
  // The same missing file makes Reset raise "File not found"; here the answer is false and the
  // object stays closed.
  EXPECT_FALSE(missing.TryReset());
  EXPECT_FALSE(missing.IsOpen());
  // The literal is split because E and F are hex digits and would otherwise be taken into the \x7F
  // escape.
  WriteBytes(Path("level_2.exe"), "\x7F" "ELF");
  TextFile present(Path("level_2.exe"));
  ASSERT_TRUE(present.TryReset());
  EXPECT_TRUE(present.IsOpen());
  present.Close();
  EXPECT_FALSE(present.IsOpen());
}

TEST_F(TextFileTest, InjectedErrorsSurfaceWithTheirMessages) {
  WriteBytes(Path("in.dat"), "a\r\n");
  const struct {
    FileStep step;
    int error;
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {FileStep::OpenRead, EACCES, [&] { TextFile f(Path("in.dat")); f.Reset(); }, "File access denied"},
      {FileStep::Read, EIO, [&] { TextFile f(Path("in.dat")); f.Reset(); f.ReadLn(); }, "I/O error"},
      {FileStep::OpenWrite, EROFS, [&] { TextFile f(Path("out.dat")); f.Rewrite(); }, "File access denied"},
      // Writes are buffered: the failure shows where the bytes go out.
      {FileStep::Write, ENOSPC, [&] { TextFile f(Path("out.dat")); f.Rewrite(); f.WriteLn("x"); f.Close(); },
       "Disk full"},
      {FileStep::Close, EIO, [&] { TextFile f(Path("out.dat")); f.Rewrite(); f.Close(); }, "I/O error"},
      {FileStep::Flush, EIO,
       [&] { TextFile f(Path("out.dat")); f.Rewrite(); f.WriteLn("x"); f.Close(); }, "I/O error"},
  };
  for (const auto& c : cases) {
    // A value other than zero makes the step fail with that errno, and zero lets it go ahead. Only
    // the step under test fails, so the steps before it run for real.
    SetFaultHook([&](FileStep step, const std::string&) { return step == c.step ? c.error : 0; });
    EXPECT_EQ(RaisedMessage(c.action), c.message) << static_cast<int>(c.step);
  }
  // The hook holds a reference to the loop's c, so it must be gone before anything else touches a
  // file.
  SetFaultHook(nullptr);
}

// The fault hook sees every step in the order the file layer takes them,
// with the path each step works on.
TEST_F(TextFileTest, HookSeesEveryStepInOrder) {
  WriteBytes(Path("f.dat"), "old\r\n");
  std::vector<std::pair<FileStep, std::string>> seen;
  // Returning 0 throughout makes this hook a pure recorder that changes no outcome.
  SetFaultHook([&](FileStep step, const std::string& path) {
    seen.emplace_back(step, path);
    return 0;
  });
  using Steps = std::vector<std::pair<FileStep, std::string>>;

  TextFile rewrite(Path("f.dat"));
  rewrite.Rewrite();
  rewrite.WriteLn("new");
  rewrite.Close();
  // The scratch file's name is not known beforehand; it lies beside the file.
  ASSERT_FALSE(seen.empty());
  // A rewrite's first step opens the scratch file, so the first path seen is its name.
  const std::string scratch = seen.front().second;
  EXPECT_EQ(scratch.rfind(root + "/.f.dat.", 0), 0u) << scratch;
  // The order is what protects the file: the bytes are flushed and the scratch file closed before
  // the rename gives them the real name, and the folder is flushed last so that the rename itself
  // lasts. The rename is reported with the target's path, not the scratch file's.
  EXPECT_EQ(seen, (Steps{{FileStep::OpenWrite, scratch},
                         {FileStep::Write, scratch},
                         {FileStep::Flush, scratch},
                         {FileStep::Close, scratch},
                         {FileStep::Rename, Path("f.dat")},
                         {FileStep::FlushFolder, root}}));

  seen.clear();
  TextFile append(Path("f.dat"));
  append.Append();
  append.Write("x");
  append.Close();
  ASSERT_GE(seen.size(), 2u);
  // An append opens the old file for reading first, so the scratch file's name comes second here,
  // at index 1.
  const std::string appendScratch = seen[1].second;
  EXPECT_NE(appendScratch, scratch) << "every rewrite takes a fresh name";
  // The old file is only read; both writes go to the scratch file, and the rename again does the
  // replacing. The hook gets no Close step for the file opened for reading.
  EXPECT_EQ(seen, (Steps{{FileStep::OpenRead, Path("f.dat")},
                         {FileStep::OpenWrite, appendScratch},
                         {FileStep::Read, Path("f.dat")},
                         {FileStep::Write, appendScratch},
                         {FileStep::Write, appendScratch},
                         {FileStep::Flush, appendScratch},
                         {FileStep::Close, appendScratch},
                         {FileStep::Rename, Path("f.dat")},
                         {FileStep::FlushFolder, root}}));

  seen.clear();
  TextFile reader(Path("f.dat"));
  reader.Reset();
  reader.ReadLn();
  reader.Close();
  // Without this check the loop below would pass on an empty list, even if the hook had seen
  // nothing.
  ASSERT_FALSE(seen.empty());
  for (const auto& [step, path] : seen) EXPECT_FALSE(IsChangingStep(step));
  SetFaultHook(nullptr);
  EXPECT_EQ(ReadBytes(Path("f.dat")), "new\r\nx");
}

// A failure at any step before the rename leaves the old file byte for
// byte and no scratch file.
TEST_F(TextFileTest, AtomicRewriteKeepsTheOldFileOnFailure) {
  const std::string old = "261010\r\n\xCF\xE5\xF2\xFF\r\n";
  // FlushFolder is left out because it comes after the rename, when the new content is already in
  // place.
  const FileStep steps[] = {FileStep::OpenWrite, FileStep::Read, FileStep::Write, FileStep::Flush,
                            FileStep::Close, FileStep::Rename};
  for (const bool append : {false, true}) {
    for (const FileStep failing : steps) {
      if (!append && failing == FileStep::Read) continue;  // a rewrite reads nothing
      // Two errors for each step show that the message follows the error, not the step. Five steps
      // for a rewrite and six for an append make 22 runs.
      for (const int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(failing)) + (append ? " append" : " rewrite"));
        WriteBytes(Path("ressc.dat"), old);
        SetFaultHook([&](FileStep step, const std::string&) { return step == failing ? error : 0; });
        // The TextFile lives inside the action, so it is destroyed before the folder is listed; a
        // scratch file still there would be a real leftover.
        EXPECT_EQ(RaisedMessage([&] {
                    TextFile f(Path("ressc.dat"));
                    if (append) f.Append(); else f.Rewrite();
                    f.WriteLn("new");
                    f.Close();
                  }),
                  IoErrorMessage(error));
        // The hook refers to the loop variables failing and error, so it is taken off before they
        // go.
        SetFaultHook(nullptr);
        EXPECT_EQ(ReadBytes(Path("ressc.dat")), old);
        EXPECT_EQ(FolderNames(root), (std::set<std::string>{"ressc.dat"}));
      }
    }
  }
}

// A handler that fails before Close leaves the file as it was, for a
// rewrite and for an append alike.
TEST_F(TextFileTest, RewriteCommitsOnlyOnClose) {
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "rewrite");
    WriteBytes(Path("f.dat"), "old\r\n");
    {
      TextFile file(Path("f.dat"));
      if (append) file.Append(); else file.Rewrite();
      file.WriteLn(std::string(200000, 'n'));  // more than one buffer: bytes reach the scratch file
      EXPECT_EQ(ReadBytes(Path("f.dat")), "old\r\n");
      // The two names are the untouched target and the scratch file that holds the new bytes so
      // far.
      EXPECT_EQ(FolderNames(root).size(), 2u);
    }  // dropped without Close
    EXPECT_EQ(ReadBytes(Path("f.dat")), "old\r\n");
    EXPECT_EQ(FolderNames(root), (std::set<std::string>{"f.dat"}));
  }
}

// A failure at the folder flush comes after the rename: the new content is
// in place, and the caller still hears of the failure.
TEST_F(TextFileTest, FolderFlushFailureIsReportedAfterTheCommit) {
  WriteBytes(Path("f.dat"), "old\r\n");
  SetFaultHook([](FileStep step, const std::string&) { return step == FileStep::FlushFolder ? EIO : 0; });
  // A raised message therefore does not prove that the old content is still there: a caller that
  // tries again after this failure starts from "new".
  EXPECT_EQ(RaisedMessage([&] {
              TextFile f(Path("f.dat"));
              f.Rewrite();
              f.WriteLn("new");
              f.Close();
            }),
            "I/O error");
  SetFaultHook(nullptr);
  EXPECT_EQ(ReadBytes(Path("f.dat")), "new\r\n");
  EXPECT_EQ(FolderNames(root), (std::set<std::string>{"f.dat"}));
}

// The process is killed at each file-changing step in turn: the file then
// holds exactly the old or exactly the new content.
TEST_F(TextFileTest, KilledAtAnyStepLeavesOldOrNew) {
  const std::string old = "old line\r\n";
  // Must match byte for byte what the rewrite lambda below produces, where each WriteLn adds its
  // own CR LF.
  const std::string fresh = std::string(100000, 'n') + "\r\nlast\r\n";
  const auto rewrite = [&] {
    TextFile f(Path("f.dat"));
    f.Rewrite();
    f.WriteLn(std::string(100000, 'n'));
    f.WriteLn("last");
    f.Close();
  };
  WriteBytes(Path("f.dat"), old);
  // A trial run without a kill counts the changing steps, and that count sets how many children
  // the loop below starts.
  int steps = 0;
  SetFaultHook([&](FileStep step, const std::string&) {
    if (IsChangingStep(step)) ++steps;
    return 0;
  });
  rewrite();
  SetFaultHook(nullptr);
  // Six is the number of steps in the short rewrite of the hook test; fewer would mean that the
  // kill loop leaves some of them out.
  ASSERT_GE(steps, 6);

  for (int killAt = 1; killAt <= steps; ++killAt) {
    SCOPED_TRACE(killAt);
    // The round before may have left the new content, so each child must start from the old one
    // again.
    WriteBytes(Path("f.dat"), old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int count = 0;
      // Set after the fork, so the hook and its count exist only in the child and the parent's
      // file work is not disturbed.
      SetFaultHook([&](FileStep step, const std::string&) {
        // The count moves on changing steps only and is raised before the comparison, so killAt =
        // 1 hits the first of them. SIGKILL cannot be caught and runs no destructors, so nothing
        // tidies up the scratch file.
        if (IsChangingStep(step) && ++count == killAt) std::raise(SIGKILL);
        return 0;
      });
      rewrite();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended by itself would mean the step was never reached and this round proved
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto content = ReadBytes(Path("f.dat"));
    // The name must exist at every moment, since a rename replaces the target in one step and
    // leaves no gap without a file.
    ASSERT_TRUE(content.has_value());
    EXPECT_TRUE(*content == old || *content == fresh) << content->size() << " bytes";
    // A leftover scratch file is the only other trace, and the removal of
    // leftovers finds it.
    RemoveScratchLeftovers(Path("f.dat"));
    EXPECT_EQ(FolderNames(root), (std::set<std::string>{"f.dat"}));
  }
}

}  // namespace
}  // namespace trassa::sys
