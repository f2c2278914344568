// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/run_error.h"
#include "shared/hand_over.h"
#include "shared/hand_off.h"
#include "shared/records_pair.h"
#include "tests/shared/shared_fixture.h"

namespace trassa::shared::testing {
namespace {

// Checks the end of a race, where EnterRecords puts the result into the records pair: scores in
// "ressc.dat" and names in "resna.dat", matched line by line. FetchRecordsPair first brings the
// launcher's scrambled pair to the Temp folder as plain text. EnterRecords then reads the
// launcher's folder from "curd.dat", appends the score, appends the name, sorts both files
// together and writes them back scrambled. The failure tests break one stage at a time and check
// how far the Temp files got, with the launcher's own pair unchanged each time.
class Level3Finish : public SharedFiles {
 protected:
  // Seconds and ticks are copies here, so the raised values do not reach the caller; a test that
  // needs them calls EnterRecords directly.
  std::string Finish(const std::string& name, int minutes, int seconds, int ticks) {
    try {
      EnterRecords(windowsDir, kLevel3Files, name, minutes, seconds, ticks);
    } catch (const sys::RunError& error) {
      return error.what();
    }
    return "";
  }

  // The folder listing is compared too, so a leftover such as "resna.datnew" or "records.commit"
  // fails the test even when both files are right.
  void ExpectLauncherPair(const std::vector<std::string>& scores,
                          const std::vector<std::string>& names) {
    EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), ScrambledLines(scores));
    EXPECT_EQ(ReadBytes(launcherDir + "/resna.dat"), ScrambledLines(names));
    EXPECT_EQ(FolderNames(launcherDir), kPairFolder);
  }
};

TEST_F(Level3Finish, FirstRaceIntoAnEmptyPair) {
  PrepareRace({}, {});
  EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), "");
  // The score is the three numbers written one after another: 34, 59 and 59 give 345959.
  EXPECT_EQ(Finish("\xC8\xE2\xE0\xED", 34, 59, 59), "");
  ExpectLauncherPair({"345959"}, {"\xC8\xE2\xE0\xED"});
  // The Temp folder keeps the plain, sorted pair.
  EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), "345959\r\n");
  EXPECT_EQ(ReadBytes(tempDir + "/resna.dat"), "\xC8\xE2\xE0\xED\r\n");
}

TEST_F(Level3Finish, SecondsAndTicksBelowTenAreStoredAsTen) {
  PrepareRace({}, {});
  int seconds = 5;
  int ticks = 3;
  // 5 and 3 are raised before the score is built, hence 261010 and not 2653.
  EnterRecords(windowsDir, kLevel3Files, "n", 26, seconds, ticks);
  EXPECT_EQ(seconds, 10);
  EXPECT_EQ(ticks, 10);
  ExpectLauncherPair({"261010"}, {"n"});
}

// Lower scores come first. A new entry equal to an older one goes below it, and since the scores
// are the same, only the names can show that order.
TEST_F(Level3Finish, BetterRaceGoesFirstAndEqualRaceAfterTheOlder) {
  PrepareRace({"261015", "301010", "351010"}, {"Ann", "Bob", "\xD1\xFF"});
  EXPECT_EQ(Finish("best", 25, 10, 10), "");
  ExpectLauncherPair({"251010", "261015", "301010", "351010"}, {"best", "Ann", "Bob", "\xD1\xFF"});

  PrepareRace({"251010", "301010"}, {"first", "older"});
  EXPECT_EQ(Finish("newer", 30, 10, 10), "");
  ExpectLauncherPair({"251010", "301010", "301010"}, {"first", "older", "newer"});

  PrepareRace({"301010"}, {"older"});
  EXPECT_EQ(Finish("newer", 30, 10, 10), "");
  ExpectLauncherPair({"301010", "301010"}, {"older", "newer"});
}

// The empty name still takes a line of its own. Without it "Ann" would move up beside 201010 and
// 301010 would have no name.
TEST_F(Level3Finish, EmptyNameKeepsThePairAligned) {
  PrepareRace({"301010"}, {"Ann"});
  EXPECT_EQ(Finish("", 20, 10, 10), "");
  ExpectLauncherPair({"201010", "301010"}, {"", "Ann"});
}

TEST_F(Level3Finish, LongLauncherFolder) {
  std::string folder = launcherDir;
  while (folder.size() < 400) {
    folder += "/\xE4\xE8\xF0";
  }
  // The folder must really exist here, because the pair is read from it and written back to it.
  // The setup is done by hand since the records lie in this folder and not in launcherDir.
  std::filesystem::create_directories(folder);
  WriteBytes(folder + "/ressc.dat", ScrambledLines({"301010"}));
  WriteBytes(folder + "/resna.dat", ScrambledLines({"old"}));
  FetchRecordsPair(folder, windowsDir);
  WriteLauncherFolder(windowsDir, folder);
  EXPECT_EQ(Finish("new", 21, 10, 10), "");
  EXPECT_EQ(ReadBytes(folder + "/ressc.dat"), ScrambledLines({"211010", "301010"}));
  EXPECT_EQ(ReadBytes(folder + "/resna.dat"), ScrambledLines({"new", "old"}));
}

// The score file comes before the name file, so when it is missing the names are still untouched.
TEST_F(Level3Finish, MissingTempScoreFileStopsBeforeAnythingIsWritten) {
  PrepareRace({"301010"}, {"Ann"});
  std::filesystem::remove(tempDir + "/ressc.dat");
  EXPECT_EQ(Finish("new", 21, 10, 10), "File not found");
  EXPECT_EQ(ReadBytes(tempDir + "/resna.dat"), "Ann\r\n");
  ExpectLauncherPair({"301010"}, {"Ann"});
}

// The score is appended before the name file is opened, so the Temp scores already hold 211010
// when the error comes. The launcher's pair is written last and keeps its old state.
TEST_F(Level3Finish, MissingTempNameFileKeepsTheAppendedScore) {
  PrepareRace({"301010"}, {"Ann"});
  std::filesystem::remove(tempDir + "/resna.dat");
  EXPECT_EQ(Finish("new", 21, 10, 10), "File not found");
  EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), "301010\r\n211010\r\n");
  ExpectLauncherPair({"301010"}, {"Ann"});
}

// The letter O in "3O1010" is noticed only when the sort turns lines into numbers. By then both
// appends are done, so 211010 and "new" stand unsorted at the end of the Temp files.
TEST_F(Level3Finish, BadScoreLineStopsTheSortWithTheNewEntryAppended) {
  PrepareRace({"301010", "3O1010"}, {"Ann", "Bob"});
  EXPECT_EQ(Finish("new", 21, 10, 10), "'3O1010' is not a valid integer value");
  EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), "301010\r\n3O1010\r\n211010\r\n");
  EXPECT_EQ(ReadBytes(tempDir + "/resna.dat"), "Ann\r\nBob\r\nnew\r\n");
  ExpectLauncherPair({"301010", "3O1010"}, {"Ann", "Bob"});
}

// The launcher's folder is read first, so a hand-off that cannot reach it
// changes nothing, and a retry adds the race once.
TEST_F(Level3Finish, MissingOrUnusableFolderFileChangesNothing) {
  // Only the first line counts: the second row has a usable folder on its second line and is still
  // refused. A relative folder is refused as well.
  const struct {
    const char* label;
    std::optional<std::string> folderFile;  // nullopt: no curd.dat
    const char* message;
  } cases[] = {
      {"missing", std::nullopt, "File not found"},
      {"empty first line", "\r\n" + launcherDir + "\r\n", "Path not found"},
      {"no line at all", "", "Path not found"},
      {"relative folder", "launcher\r\n", "Path not found"},
      {"longer than any path", std::string(5000, 'a') + "\r\n", "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PrepareRace({"301010"}, {"Ann"});
    // PrepareRace leaves a usable folder file behind, which would hide the missing-file case.
    std::filesystem::remove(tempDir + "/curd.dat");
    if (c.folderFile) WriteBytes(tempDir + "/curd.dat", *c.folderFile);
    EXPECT_EQ(Finish("new", 21, 10, 10), c.message);
    EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), "301010\r\n");
    EXPECT_EQ(ReadBytes(tempDir + "/resna.dat"), "Ann\r\n");
    ExpectLauncherPair({"301010"}, {"Ann"});
    // No file whose name starts with a dot may be left in the Temp folder after a failure.
    for (const std::string& name : FolderNames(tempDir)) EXPECT_NE(name.front(), '.') << name;
  }
  // Mended, the same hand-off enters the race once.
  WriteLauncherFolder(windowsDir, launcherDir);
  // The Temp pair still comes from the last failed case. Had that attempt appended anything, "new"
  // would appear twice here.
  EXPECT_EQ(Finish("new", 21, 10, 10), "");
  ExpectLauncherPair({"211010", "301010"}, {"new", "Ann"});
}

// This folder line is absolute and well formed, so reading it succeeds and the error comes from
// the folder itself, which must not be created.
TEST_F(Level3Finish, VanishedLauncherFolderIsReportedAndNothingIsScrambled) {
  PrepareRace({"301010"}, {"Ann"});
  WriteLauncherFolder(windowsDir, root + "/gone");
  EXPECT_EQ(Finish("new", 21, 10, 10), "File not found");
  EXPECT_FALSE(std::filesystem::exists(root + "/gone"));
  ExpectLauncherPair({"301010"}, {"Ann"});
}

// Follows one name through every program's step. The clock goes from 9:4:7 to 9, 10, 10, then from
// 19:5:45 to 19, 10, 45, and at last from 28:7:8 to the score 281010, which sorts ahead of 301010.
TEST_F(Level3Finish, WholeRaceCarriesACyrillicNameToTheRecords) {
  const std::string name = "\xC8\xE2\xE0\xED \xDF";  // a capital Ya at the top of the code page
  WriteBytes(launcherDir + "/ressc.dat", ScrambledLines({"301010"}));
  WriteBytes(launcherDir + "/resna.dat", ScrambledLines({"Ann"}));
  // Launcher.
  WriteNameHandOver(windowsDir, name);
  WriteLauncherFolder(windowsDir, launcherDir);
  FetchRecordsPair(launcherDir, windowsDir);
  // level_1 finishes at 9:4:7.
  int seconds = 4, ticks = 7;
  AppendClock(windowsDir, kLevel1Files, 9, seconds, ticks);
  // level_2 reads and finishes at 19:5:45.
  std::string carried;
  int minutes = 0;
  ReadHandOver(windowsDir, kLevel2Files, carried, minutes, seconds, ticks);
  EXPECT_EQ(carried, name);
  EXPECT_EQ(minutes, 9);
  minutes = 19, seconds = 5, ticks = 45;
  RewriteHandOver(windowsDir, kLevel2Files, carried, minutes, seconds, ticks);
  // level_3 reads and finishes at 28:7:8.
  carried.clear();
  ReadHandOver(windowsDir, kLevel2Files, carried, minutes, seconds, ticks);
  EXPECT_EQ(carried, name);
  EXPECT_EQ(seconds, 10);
  EXPECT_EQ(ticks, 45);
  minutes = 28, seconds = 7, ticks = 8;
  EnterRecords(windowsDir, kLevel3Files, carried, minutes, seconds, ticks);
  ExpectLauncherPair({"281010", "301010"}, {name, "Ann"});
}

// Sets up an update stopped halfway: the new scores are in place, the new names still wait in
// "resna.datnew", and "records.commit" is present. Fetching has to move the names in before it
// copies; otherwise two scores would be paired with the single name "old".
TEST_F(SharedFiles, FetchFinishesAnInterruptedUpdateFirst) {
  WriteBytes(launcherDir + "/ressc.dat", ScrambledLines({"301010"}));
  WriteBytes(launcherDir + "/resna.dat", ScrambledLines({"old"}));
  WriteBytes(launcherDir + "/resna.datnew", ScrambledLines({"new", "old"}));
  WriteBytes(launcherDir + "/ressc.dat", ScrambledLines({"211010", "301010"}));
  WriteBytes(launcherDir + "/records.commit", "commit\r\n");
  FetchRecordsPair(launcherDir, windowsDir);
  EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), Lines({"211010", "301010"}));
  EXPECT_EQ(ReadBytes(tempDir + "/resna.dat"), Lines({"new", "old"}));
  EXPECT_EQ(FolderNames(launcherDir), kPairFolder);
}

// Only the score file lies beside the launcher, so the fetch must fail, and even the half that
// could be copied must not stay in the Temp folder.
TEST_F(SharedFiles, FetchWithoutRecordsBesideTheLauncherLeavesNoStaleCopy) {
  // Plain copies from an earlier race must not be unscrambled in place of
  // the missing files.
  WriteBytes(tempDir + "/ressc.dat", "301010\r\n");
  WriteBytes(tempDir + "/resna.dat", "Ann\r\n");
  WriteBytes(launcherDir + "/ressc.dat", ScrambledLines({"251010"}));
  try {
    FetchRecordsPair(launcherDir, windowsDir);
    // Reached only when nothing was raised; without it a silent success would skip the message
    // check.
    ADD_FAILURE() << "no error for the missing name file";
  } catch (const sys::RunError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  // Nor is half a pair left, plain or scrambled.
  EXPECT_FALSE(ReadBytes(tempDir + "/ressc.dat").has_value());
  EXPECT_FALSE(ReadBytes(tempDir + "/resna.dat").has_value());
}

}  // namespace
}  // namespace trassa::shared::testing
