// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/file_faults.h"
#include "platform/system/run_error.h"
#include "shared/hand_over.h"
#include "shared/line_format.h"
#include "shared/hand_off.h"
#include "tests/shared/shared_fixture.h"

namespace trassa::shared::testing {
namespace {

// Checks how the player's name, the race clock and the launcher's folder pass between programs as
// text files in the Temp folder. WriteNameHandOver starts "buft.dat" with the name line,
// AppendClock adds minutes, seconds and ticks below it, and ReadHandOver and RewriteHandOver then
// work on those four lines; "curd.dat" holds the folder. The order matters, since AppendClock
// needs a file that is already there. Seconds and ticks go in by reference and come back raised to
// at least 10. ErrorOf turns a raised RunError into its message, and "" means that nothing was
// raised.
std::string ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const sys::RunError& error) {
    return error.what();
  }
  return "";
}

TEST_F(SharedFiles, LauncherWritesOneLineIntoEachHandOverFile) {
  // Files from an earlier race are replaced, not extended.
  WriteBytes(tempDir + "/buft.dat", "old\r\n12\r\n10\r\n10");
  // Both files start with old content. The 15 old bytes of "buft.dat" outnumber the 9 written
  // next, so a write that did not truncate would leave a tail.
  WriteBytes(tempDir + "/curd.dat", "/old/folder\r\n");
  WriteNameHandOver(windowsDir, "\xC8\xE2\xE0\xED \xCF.");
  WriteLauncherFolder(windowsDir, launcherDir);
  EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "\xC8\xE2\xE0\xED \xCF.\r\n");
  EXPECT_EQ(ReadBytes(tempDir + "/curd.dat"), launcherDir + "\r\n");
  EXPECT_EQ(ReadLauncherFolder(windowsDir, kLevel3Files), launcherDir);
}

// The line end is written even without a name; otherwise the minutes appended later would land on
// the name's line.
TEST_F(SharedFiles, EmptyNameIsAnEmptyFirstLine) {
  WriteNameHandOver(windowsDir, "");
  EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "\r\n");
}

TEST_F(SharedFiles, LongLauncherFolderTravelsWhole) {
  std::string folder = launcherDir;
  // Each turn adds 13 bytes, so the path ends between 600 and 612. The folder is never created:
  // writing and reading "curd.dat" only move text.
  while (folder.size() < 600) {
    folder += "/\xEF\xE0\xEF\xEA\xE0_folder";  // Cyrillic component names
  }
  WriteLauncherFolder(windowsDir, folder);
  EXPECT_EQ(ReadLauncherFolder(windowsDir, kLevel3Files), folder);
}

TEST(CleanName, DropsOnlyCodesThatWouldBreakTheLineFiles) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  // Bytes from 0x80 up are letters here and must stay, which a signed comparison with the space
  // would get wrong. The literal before "d" is split because \x1Ad would be read as one escape.
  // The length 10 takes in the embedded zero and also the literal's own terminator, and both are
  // dropped. The last row shows that the limit counts kept characters: a full limit of dropped
  // codes still leaves room for "ok".
  const Case cases[] = {
      {"\xC8\xE2\xE0\xED", "\xC8\xE2\xE0\xED"},
      {"top \xFF\xFE", "top \xFF\xFE"},
      {"a\rb\nc\x1A" "d", "abcd"},
      {std::string("x\0y\x03z\x06w\x13v", 10), "xyzwv"},
      {" ~!", " ~!"},
      {"", ""},
      // Cut at the name limit, whatever comes after.
      {std::string(kNameLimit + 5, 'n'), std::string(kNameLimit, 'n')},
      {std::string(kNameLimit, '\x01') + "ok", "ok"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanName(c.typed), c.kept);
  }
}

TEST_F(SharedFiles, NameWithLineBreaksStaysOneLine) {
  // The writer cleans the name itself. Were the break kept, "lines" would become the second line
  // and be read as the minutes.
  WriteNameHandOver(windowsDir, "two\r\nlines\x1A");
  EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "twolines\r\n");
  int seconds = 4;
  int ticks = 7;
  AppendClock(windowsDir, kLevel1Files, 20, seconds, ticks);
  std::string name;
  int minutes = 0;
  ReadHandOver(windowsDir, kLevel2Files, name, minutes, seconds, ticks);
  EXPECT_EQ(name, "twolines");
  EXPECT_EQ(minutes, 20);
}

TEST_F(SharedFiles, Level1AppendsTheRaisedClockWithoutAFinalLineEnd) {
  WriteNameHandOver(windowsDir, "\xC8\xE2\xE0\xED");
  int seconds = 4;
  int ticks = 7;
  // 4 and 7 both become 10, in the file and in the caller's variables, while the minutes go in as
  // given. The last line has no line end, so readers must accept a number that stops at the end of
  // the file.
  AppendClock(windowsDir, kLevel1Files, 20, seconds, ticks);
  EXPECT_EQ(seconds, 10);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "\xC8\xE2\xE0\xED\r\n20\r\n10\r\n10");
}

// 10 is the lowest value left alone. Minutes have no such floor: 0 is written as "0".
TEST_F(SharedFiles, Level1KeepsValuesOfTenAndMore) {
  WriteNameHandOver(windowsDir, "n");
  int seconds = 10;
  int ticks = 29;
  AppendClock(windowsDir, kLevel1Files, 0, seconds, ticks);
  EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "n\r\n0\r\n10\r\n29");
}

// AppendClock does not create the file, since a clock without a name line above it would be
// misread.
TEST_F(SharedFiles, Level1WithoutHandOverFileWritesNothing) {
  int seconds = 4;
  int ticks = 7;
  EXPECT_EQ(ErrorOf([&] { AppendClock(windowsDir, kLevel1Files, 20, seconds, ticks); }), "File not found");
  EXPECT_FALSE(ReadBytes(tempDir + "/buft.dat").has_value());
}

// A failed level_1 hand-off leaves the window open, and closing it again
// retries the append: the first, failed attempt must not have left its lines
// behind, or the hand-over file would carry the clock twice.
TEST_F(SharedFiles, Level1HandOffRetriedAfterAFaultCarriesTheClockOnce) {
  int failedAttempts = 0;
  // Each pass fails one changing file step later than the pass before, until a pass meets no fault
  // and ends the loop.
  for (int step = 1;; ++step) {
    WriteBytes(tempDir + "/buft.dat", "n\r\n");
    int seen = 0;
    bool afterRename = false;
    sys::SetFaultHook([&](sys::FileStep kind, const std::string&) {
      // Steps that change nothing are let through uncounted; returning 0 lets a step proceed, and
      // an errno value makes it fail.
      if (!sys::IsChangingStep(kind) || ++seen != step) return 0;
      // Once the new content has been renamed into place the append has
      // happened; only the folder flush can still fail then.
      afterRename = kind == sys::FileStep::FlushFolder;
      return EIO;
    });
    int seconds = 4;
    int ticks = 7;
    const std::string error = ErrorOf([&] { AppendClock(windowsDir, kLevel1Files, 20, seconds, ticks); });
    // The hook has to go before the retry below, which must run without faults.
    sys::SetFaultHook(nullptr);
    if (error.empty()) break;  // no step left to fail
    // The clock is already in the file here, so a retry would rightly add a second one; such
    // passes are left out.
    if (afterRename) continue;
    ++failedAttempts;
    EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "n\r\n") << "step " << step;
    AppendClock(windowsDir, kLevel1Files, 20, seconds, ticks);
    EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "n\r\n20\r\n10\r\n10") << "step " << step;
  }
  // Without this the test would pass even if the hook never fired, because the first pass would
  // then end the loop with nothing checked.
  EXPECT_GE(failedAttempts, 3);
}

TEST_F(SharedFiles, Level2RewritesExactlyFourLines) {
  WriteBytes(tempDir + "/buft.dat", "\xC8\xE2\xE0\xED\r\n20\r\n10\r\n10");
  std::string name;
  int minutes = 0, seconds = 0, ticks = 0;
  ReadHandOver(windowsDir, kLevel2Files, name, minutes, seconds, ticks);
  minutes = 41;
  seconds = 3;
  ticks = 59;
  // The new values replace the old lines: 41 stays, 3 becomes 10 and 59 stays. The folder listing
  // below shows that no temporary file is left behind.
  RewriteHandOver(windowsDir, kLevel2Files, name, minutes, seconds, ticks);
  EXPECT_EQ(seconds, 10);
  EXPECT_EQ(ticks, 59);
  EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), "\xC8\xE2\xE0\xED\r\n41\r\n10\r\n59");
  EXPECT_EQ(FolderNames(tempDir), std::set<std::string>{"buft.dat"});
}

// A missing Temp folder is an error and is not made anew.
TEST_F(SharedFiles, Level2WithoutTempFolderRewritesNothing) {
  std::filesystem::remove_all(tempDir);
  int seconds = 4;
  int ticks = 7;
  EXPECT_NE(ErrorOf([&] { RewriteHandOver(windowsDir, kLevel2Files, "n", 30, seconds, ticks); }), "");
  EXPECT_FALSE(std::filesystem::exists(tempDir));
}

struct ReadCase {
  const char* label;
  std::optional<std::string> file;  // nullopt: no "buft.dat"
  std::string error;                // "" when the read succeeds
  // What the four fields hold afterwards; they start as "unset", -1, -1, -1.
  std::string name;
  int minutes;
  int seconds;
  int ticks;
};
// GoogleTest finds this overload by argument lookup and prints the label instead of the raw bytes
// of the case.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }


class HandOverRead : public SharedFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(HandOverRead, FillsTheFieldsUpToTheFailingLine) {
  const ReadCase& c = GetParam();
  if (c.file) WriteBytes(tempDir + "/buft.dat", *c.file);
  std::string name = "unset";
  // -1 occurs in no case's file, so a field still holding it was not reached. With the ticks line
  // missing, minutes and seconds are 20 and 10 but ticks stays -1.
  int minutes = -1, seconds = -1, ticks = -1;
  EXPECT_EQ(ErrorOf([&] { ReadHandOver(windowsDir, kLevel2Files, name, minutes, seconds, ticks); }), c.error);
  EXPECT_EQ(name, c.name);
  EXPECT_EQ(minutes, c.minutes);
  EXPECT_EQ(seconds, c.seconds);
  EXPECT_EQ(ticks, c.ticks);
  // For the missing file both sides are nullopt, so this also shows that reading does not create
  // it.
  EXPECT_EQ(ReadBytes(tempDir + "/buft.dat"), c.file) << "reading must not change the file";
}

// Numbers are decimal even with leading zeros: "010" gives 10, not octal 8. A missing line reads
// as '' and fails as a bad number, and "1O" ends in the letter O. The labels become test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, HandOverRead,
    ::testing::Values(
        ReadCase{"after_level_1", "Ann\r\n20\r\n10\r\n10", "", "Ann", 20, 10, 10},
        ReadCase{"with_final_line_end", "Ann\r\n20\r\n10\r\n10\r\n", "", "Ann", 20, 10, 10},
        ReadCase{"cyrillic_name", "\xC8\xE2\xE0\xED\r\n45\r\n33\r\n59", "", "\xC8\xE2\xE0\xED",
                 45, 33, 59},
        ReadCase{"empty_name", "\r\n0\r\n10\r\n10", "", "", 0, 10, 10},
        ReadCase{"leading_zeros", "z\r\n007\r\n010\r\n10", "", "z", 7, 10, 10},
        ReadCase{"lone_line_feeds", "z\n1\n2\n3", "", "z", 1, 2, 3},
        ReadCase{"only_the_name", "Ann\r\n", "'' is not a valid integer value", "Ann", -1, -1, -1},
        ReadCase{"ticks_missing", "Ann\r\n20\r\n10\r\n", "'' is not a valid integer value", "Ann",
                 20, 10, -1},
        ReadCase{"seconds_not_a_number", "Ann\r\n20\r\n1O\r\n10",
                 "'1O' is not a valid integer value", "Ann", 20, -1, -1},
        ReadCase{"missing_file", std::nullopt, "File not found", "unset", -1, -1, -1}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

// An absent folder file raises an error; the caller does not get an empty path back.
TEST_F(SharedFiles, MissingLauncherFolderFileIsAnError) {
  EXPECT_EQ(ErrorOf([&] { ReadLauncherFolder(windowsDir, kLevel3Files); }), "File not found");
}

}  // namespace
}  // namespace trassa::shared::testing
