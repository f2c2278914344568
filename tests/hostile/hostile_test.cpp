// SPDX-License-Identifier: GPL-3.0-or-later
// Each attack on the game's files as a case: links planted at every scratch
// and file name, FIFOs where a program reads, a second launcher during a
// race, two races finishing at once, huge numbers, an empty launcher folder,
// a per-user folder too small for the programs, 100 MB lines, leftovers.
// Each case checks that nothing outside the game's own files changed, that
// nothing of the player's records was lost, and what the player was told.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "levels/hud_text.h"
#include "levels/level_config.h"
#include "platform/system/code_page.h"
#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "platform/ui/application.h"
#include "shared/chain_files.h"
#include "shared/hand_off.h"
#include "shared/hand_over.h"
#include "shared/line_format.h"
#include "shared/race_lock.h"
#include "shared/records_pair.h"
#include "shared/scramble.h"
#include "tests/hostile/hostile_fixture.h"
#include "tests/support/byte_files.h"
#include "tests/support/other_account.h"

namespace trassa::hostile {
namespace {

namespace fs = std::filesystem;
using ::trassa::testing::FolderNames;
using ::trassa::testing::ReadBytes;
using ::trassa::testing::WriteBytes;

const char* const kRaceRunning = "Гонка уже идёт. Новую гонку можно начать, когда закончится эта.";

std::string Scrambled(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += shared::ShiftLine(line, shared::kScrambleOffset) + "\r\n";
  return bytes;
}

void PlantLink(const std::string& path, const std::string& target) {
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

void PlantFifo(const std::string& path) {
  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// ---- Links planted at every scratch and file name --------------------------

struct PlantCase {
  const char* label;
  bool inTemp;  // else in the launcher's folder
  const char* name;
};
void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.label; }

class PlantedLink : public HostileFiles, public ::testing::WithParamInterface<PlantCase> {};

// The player's own account plants a link at the name (the launcher's folder
// and the per-user folder are the player's): a whole race runs as if it
// were not there, and what it points at is left alone.  A scratch name is
// planted anew before every program of the race, so each meets it; a file
// name once, before the launcher starts.
TEST_P(PlantedLink, AWholeRaceNeverWritesThroughIt) {
  const PlantCase& c = GetParam();
  const std::string path = c.inTemp ? Temp(c.name) : Game(c.name);
  const bool scratch = c.name[0] == '.' || std::string(c.name).ends_with("temp");
  const auto plant = [&] {
    if (!fs::exists(fs::symlink_status(path))) PlantLink(path, Outside("victim.txt"));
  };
  plant();
  const auto before = OutsideSnapshot();
  Messages shown = LauncherStart();
  for (const auto& step : std::vector<std::function<Messages()>>{
           [&] { return StartRace("Eve"); }, [&] { return FinishLevel(levels::Level1Config(), 9, 4, 7); },
           [&] { return FinishLevel(levels::Level2Config(), 18, 59, 3); },
           [&] { return FinishLevel(levels::Level3Config(), 28, 12, 44); }}) {
    if (scratch) plant();
    const Messages stepShown = step();
    shown.insert(shown.end(), stepShown.begin(), stepShown.end());
  }
  EXPECT_EQ(shown, Messages{});
  EXPECT_EQ(OutsideSnapshot(), before);
  EXPECT_EQ(LauncherTable(), kAfterRace);
  // The three levels, then the launcher.
  ASSERT_EQ(starts.size(), 4u);
  for (int level = 0; level < 3; ++level) {
    EXPECT_TRUE(starts[level].regularFile) << starts[level].path;
    EXPECT_EQ(starts[level].content, "program of level " + std::to_string(level + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedLink,
    ::testing::Values(
        PlantCase{"TempScratchOfLevel1Copy", true, ".level_1.exe.part"},
        PlantCase{"TempScratchOfLevel2Copy", true, ".level_2.exe.part"},
        PlantCase{"TempScratchOfLevel3Copy", true, ".level_3.exe.part"},
        PlantCase{"TempScratchOfHandOver", true, ".buft.dat.part"},
        PlantCase{"TempScratchOfLauncherFolder", true, ".curd.dat.part"},
        PlantCase{"TempScratchOfScores", true, ".ressc.dat.part"},
        PlantCase{"TempScratchOfNames", true, ".resna.dat.part"},
        PlantCase{"TempScramblingCopyOfScores", true, "ressc.dattemp"},
        PlantCase{"TempScramblingCopyOfNames", true, "resna.dattemp"},
        PlantCase{"TempScratchOfScramblingCopy", true, ".ressc.dattemp.part"},
        PlantCase{"TempHandOver", true, "buft.dat"},
        PlantCase{"TempLauncherFolder", true, "curd.dat"},
        PlantCase{"TempLevel1Copy", true, "level_1.exe"},
        PlantCase{"TempLevel2Copy", true, "level_2.exe"},
        PlantCase{"TempLevel3Copy", true, "level_3.exe"},
        PlantCase{"TempScores", true, "ressc.dat"},
        PlantCase{"TempNames", true, "resna.dat"},
        PlantCase{"LauncherNewScores", false, "ressc.datnew"},
        PlantCase{"LauncherNewNames", false, "resna.datnew"},
        PlantCase{"LauncherScratchOfNewScores", false, ".ressc.datnew.part"},
        PlantCase{"LauncherScramblingCopyOfNewNames", false, "resna.datnewtemp"},
        PlantCase{"LauncherScratchOfJournal", false, ".records.commit.part"},
        PlantCase{"LauncherJournal", false, "records.commit"}),
    [](const ::testing::TestParamInfo<PlantCase>& info) { return std::string(info.param.label); });

// Another account plants links in a per-user folder it could write to
// (found open), one of them at the scratch name of a program copy and
// pointing at a program of its own: the race runs the game's programs only,
// and changes nothing of the other account's or the player's.
TEST_F(HostileFiles, AnotherAccountsLinksInAnOpenTempFolderAreNeverFollowed) {
  if (!::trassa::testing::OtherAccountAvailable()) GTEST_SKIP() << "another account needs root and setpriv";
  WriteBytes(Outside("theirs.sh"), "#!/bin/sh\necho not the game\n");
  ASSERT_EQ(::chown(Outside("theirs.sh").c_str(), ::trassa::testing::kOtherAccount,
                    ::trassa::testing::kOtherAccount), 0);
  ASSERT_EQ(::chmod(Outside("theirs.sh").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((xdg + "/trassa").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Temp().c_str(), 0777), 0);
  ::trassa::testing::OpenPathToOthers(Temp());
  std::string plant = "cd '" + Temp() + "'";
  for (const char* name : {".level_1.exe.part", ".level_3.exe.part", ".buft.dat.part", ".curd.dat.part",
                           ".ressc.dat.part", ".resna.dat.part", "ressc.dattemp", "buft.dat", "level_1.exe"}) {
    plant += " && ln -s '" + Outside("victim.txt") + "' " + name;
  }
  plant += " && ln -s '" + Outside("theirs.sh") + "' .level_2.exe.part && ln -s '" + Outside("theirs.sh") +
           "' level_2.exe && mkfifo curd.dat";
  ASSERT_EQ(::trassa::testing::RunAsOtherAccount(plant), 0);
  const auto before = OutsideSnapshot();

  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(StartRace("Eve"), Messages{});
  // Private again, the other account cannot swap the copies now.
  EXPECT_NE(::trassa::testing::RunAsOtherAccount("ln -sf '" + Outside("theirs.sh") + "' '" + Temp("level_2.exe") + "'"),
            0);
  for (const Messages& step : {FinishLevel(levels::Level1Config(), 9, 4, 7),
                               FinishLevel(levels::Level2Config(), 18, 59, 3),
                               FinishLevel(levels::Level3Config(), 28, 12, 44)}) {
    EXPECT_EQ(step, Messages{});
  }
  EXPECT_EQ(OutsideSnapshot(), before);
  EXPECT_EQ(LauncherTable(), kAfterRace);
  ASSERT_EQ(starts.size(), 4u);
  for (int level = 0; level < 3; ++level) {
    EXPECT_TRUE(starts[level].regularFile);
    EXPECT_EQ(starts[level].owner, ::geteuid());
    EXPECT_EQ(starts[level].content, "program of level " + std::to_string(level + 1));
  }
}

// ---- FIFOs and other odd files where a program reads ------------------------

struct ReadCase {
  const char* label;
  // Runs the programs up to the step under attack, plants, runs the step;
  // returns what the step showed.
  std::function<Messages(HostileFiles&)> attack;
  Messages shown;
  bool recordsEntered;  // the race's entry reached the records
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }

class OddFileWhereAProgramReads : public HostileFiles, public ::testing::WithParamInterface<ReadCase> {
 public:
  // The race up to (not including) the finish of the last level.
  void RaceToLastLevel() {
    EXPECT_EQ(LauncherStart(), Messages{});
    EXPECT_EQ(StartRace("Eve"), Messages{});
    EXPECT_EQ(FinishLevel(levels::Level1Config(), 9, 4, 7), Messages{});
    EXPECT_EQ(FinishLevel(levels::Level2Config(), 18, 59, 3), Messages{});
  }
  Messages LastFinish() { return FinishLevel(levels::Level3Config(), 28, 12, 44); }
};

// No step waits (a FIFO with no writer would block a plain open for ever),
// and anything but a regular file gets the runtime's "File access denied".
TEST_P(OddFileWhereAProgramReads, IsRefusedAtOnce) {
  const ReadCase& c = GetParam();
  const ::trassa::testing::HangGuard guard(120);
  const auto before = OutsideSnapshot();
  EXPECT_EQ(c.attack(*this), c.shown);
  EXPECT_EQ(OutsideSnapshot(), before);
  EXPECT_EQ(LauncherTable(), c.recordsEntered ? kAfterRace : OldTable());
}

INSTANTIATE_TEST_SUITE_P(
    Files, OddFileWhereAProgramReads,
    ::testing::Values(ReadCase{"HandOverAtTheLauncherCleanUp",
                               [](HostileFiles& t) {
                                 PlantFifo(t.Temp("buft.dat"));
                                 Messages shown = t.LauncherStart();
                                 EXPECT_FALSE(fs::exists(fs::symlink_status(t.Temp("buft.dat"))));
                                 return shown;
                               },
                               {},
                               false},
                      ReadCase{"HandOverAtTheSecondLevel",
                               [](HostileFiles& t) {
                                 static_cast<OddFileWhereAProgramReads&>(t).RaceToLastLevel();
                                 PlantFifo(t.Temp("buft.dat"));
                                 return t.StartLevel(levels::Level2Config());
                               },
                               {"File access denied"},
                               false},
                      ReadCase{"HandOverLinkedToAFifoAtTheThirdLevel",
                               [](HostileFiles& t) {
                                 static_cast<OddFileWhereAProgramReads&>(t).RaceToLastLevel();
                                 fs::remove(t.Temp("buft.dat"));
                                 PlantLink(t.Temp("buft.dat"), t.Outside("pipe"));
                                 return t.StartLevel(levels::Level3Config());
                               },
                               {"File access denied"},
                               false},
                      ReadCase{"FirstLevelCopyAtTheSecondLevel",
                               [](HostileFiles& t) {
                                 static_cast<OddFileWhereAProgramReads&>(t).RaceToLastLevel();
                                 PlantFifo(t.Temp("level_1.exe"));
                                 return t.StartLevel(levels::Level2Config());
                               },
                               {"File access denied"},
                               false},
                      ReadCase{"SecondLevelCopyAtTheThirdLevel",
                               [](HostileFiles& t) {
                                 static_cast<OddFileWhereAProgramReads&>(t).RaceToLastLevel();
                                 PlantFifo(t.Temp("level_2.exe"));
                                 // A copy that cannot be opened is passed over without a word.
                                 return t.StartLevel(levels::Level3Config());
                               },
                               {},
                               false},
                      ReadCase{"LauncherFolderFileAtTheLastFinish",
                               [](HostileFiles& t) {
                                 auto& race = static_cast<OddFileWhereAProgramReads&>(t);
                                 race.RaceToLastLevel();
                                 PlantFifo(t.Temp("curd.dat"));
                                 const Messages shown = race.LastFinish();
                                 EXPECT_EQ(t.starts.size(), 3u) << "the launcher is not started";
                                 return shown;
                               },
                               {"File access denied"},
                               false},
                      ReadCase{"PlainScoresAtTheLastFinish",
                               [](HostileFiles& t) {
                                 auto& race = static_cast<OddFileWhereAProgramReads&>(t);
                                 race.RaceToLastLevel();
                                 // The plain pair is brought up to date from beside the
                                 // launcher, so the race still lands.
                                 PlantFifo(t.Temp("ressc.dat"));
                                 return race.LastFinish();
                               },
                               {},
                               true},
                      ReadCase{"ScoresBesideTheLauncherAtTheRecordsPanel",
                               [](HostileFiles& t) {
                                 PlantFifo(t.Game("ressc.dat"));
                                 EXPECT_EQ(t.LauncherStart(), Messages{});
                                 const Messages shown = t.OpenRecords();
                                 EXPECT_EQ(t.GridColumn(1), std::vector<std::string>(10, ""));
                                 fs::remove(t.Game("ressc.dat"));
                                 WriteBytes(t.Game("ressc.dat"), Scrambled(HostileFiles::OldTable().scores));
                                 return shown;
                               },
                               {"File access denied"},
                               false},
                      ReadCase{"NamesBesideTheLauncherAtTheRaceStart",
                               [](HostileFiles& t) {
                                 PlantFifo(t.Game("resna.dat"));
                                 EXPECT_EQ(t.LauncherStart(), Messages{});
                                 const Messages shown = t.StartRace("Eve");
                                 EXPECT_TRUE(t.starts.empty());
                                 EXPECT_FALSE(fs::exists(t.Temp("ressc.dat")));
                                 fs::remove(t.Game("resna.dat"));
                                 WriteBytes(t.Game("resna.dat"), Scrambled(HostileFiles::OldTable().names));
                                 return shown;
                               },
                               {"File access denied"},
                               false},
                      ReadCase{"LevelProgramBesideTheLauncherAtTheRaceStart",
                               [](HostileFiles& t) {
                                 PlantFifo(t.Game("level_2.dat"));
                                 EXPECT_EQ(t.LauncherStart(), Messages{});
                                 const Messages shown = t.StartRace("Eve");
                                 EXPECT_TRUE(t.starts.empty());
                                 EXPECT_FALSE(ui::App().Terminated()) << "the launcher stays open";
                                 EXPECT_EQ(FolderNames(t.Temp()), std::set<std::string>{});
                                 // The message names the file, wherever the game lies.
                                 EXPECT_EQ(shown, Messages{"Unsafe program " + t.Game("level_2.dat") +
                                                           ": it is not a regular file"});
                                 return shown.empty() ? shown : Messages{"named"};
                               },
                               {"named"},
                               false}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

// Another account's FIFOs in an open per-user folder are removed before any
// program reads there.
TEST_F(HostileFiles, AnotherAccountsFifosInAnOpenTempFolderAreRemoved) {
  if (!::trassa::testing::OtherAccountAvailable()) GTEST_SKIP() << "another account needs root and setpriv";
  const ::trassa::testing::HangGuard guard(60);
  ASSERT_EQ(::chmod((xdg + "/trassa").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(Temp().c_str(), 0777), 0);
  ::trassa::testing::OpenPathToOthers(Temp());
  ASSERT_EQ(::trassa::testing::RunAsOtherAccount("cd '" + Temp() + "' && mkfifo buft.dat level_1.exe ressc.dat"), 0);
  EXPECT_EQ(StartLevel(levels::Level2Config()), Messages{"File not found"});  // no hand-over file is left
  EXPECT_EQ(FolderNames(Temp()), std::set<std::string>{});
}

// ---- A second launcher while a race runs ------------------------------------

// The race's programs hold the race lock while it runs: here a child
// process stands for the running level, as the launcher has handed the lock
// to it and ended.
class RaceRunning : public HostileFiles {
 protected:
  void HandTheLockToARunningLevel() {
    ASSERT_EQ(::pipe(release_), 0);
    level_ = ::fork();
    ASSERT_GE(level_, 0);
    if (level_ == 0) {
      ::close(release_[1]);
      char byte;
      while (::read(release_[0], &byte, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(release_[0]);
    shared::LeaveRace();  // the launcher has ended
  }
  void EndTheRunningLevel() {
    if (level_ <= 0) return;
    ::close(release_[1]);
    ::waitpid(level_, nullptr, 0);
    level_ = 0;
  }
  void TearDown() override {
    EndTheRunningLevel();
    HostileFiles::TearDown();
  }

  int release_[2] = {-1, -1};
  pid_t level_ = 0;
};

TEST_F(RaceRunning, ASecondLauncherTouchesNothingOfItAndRefusesANewRace) {
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(StartRace("Eve"), Messages{});
  HandTheLockToARunningLevel();
  const std::set<std::string> raceFiles = FolderNames(Temp());
  const std::string program = ReadBytes(Temp("level_1.exe")).value();
  const auto before = OutsideSnapshot();

  // The second launcher: its clean-up leaves the race's files alone.
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(FolderNames(Temp()), raceFiles);
  // Its start button is refused, in Russian, and changes nothing.
  EXPECT_EQ(StartRace("Mallory"), Messages{kRaceRunning});
  EXPECT_EQ(FolderNames(Temp()), raceFiles);
  EXPECT_EQ(ReadBytes(Temp("buft.dat")), "Eve\r\n");
  EXPECT_EQ(ReadBytes(Temp("level_1.exe")), program);
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_TRUE(launcher->Panel1.Visible()) << "the card stays for another try";

  // The running race finishes as if nothing had happened.
  for (const Messages& step : {FinishLevel(levels::Level1Config(), 9, 4, 7),
                               FinishLevel(levels::Level2Config(), 18, 59, 3),
                               FinishLevel(levels::Level3Config(), 28, 12, 44)}) {
    EXPECT_EQ(step, Messages{});
  }
  EXPECT_EQ(LauncherTable(), kAfterRace);
  EXPECT_EQ(OutsideSnapshot(), before);
  // Once it has ended, the next launcher cleans up.
  EndTheRunningLevel();
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_TRUE(fs::is_empty(Temp()));
}

// ---- Two races finishing at once --------------------------------------------

// Two players share the game folder (each with a per-user folder of their
// own), or one player has two last levels running: both finish at the same
// moment, and both entries land, each name with its own time.
class TwoFinishes : public HostileFiles, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoFinishes, BothLandEachNameWithItsTime) {
  const bool twoPlayers = GetParam();
  constexpr int kTrials = 8;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    WriteBytes(Game("ressc.dat"), Scrambled(OldTable().scores));
    WriteBytes(Game("resna.dat"), Scrambled(OldTable().names));
    // Each race started from the same records.
    std::vector<std::string> homes{xdg, twoPlayers ? home.Path() + "/xdg2" : xdg};
    for (const std::string& home : homes) {
      ::setenv("XDG_DATA_HOME", home.c_str(), 1);
      const std::string windows = sys::WindowsDir();
      shared::FetchRecordsPair(Game(), windows);
      shared::WriteLauncherFolder(windows, Game());
    }
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> racers;
    const std::vector<std::pair<std::string, int>> finishes{{"First", 27}, {"Second", 29}};
    for (std::size_t i = 0; i < finishes.size(); ++i) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        ::setenv("XDG_DATA_HOME", homes[i].c_str(), 1);
        const std::string windows = sys::WindowsDir();
        char byte;
        (void)::read(go[0], &byte, 1);  // both wait for the same moment
        int seconds = 10 + trial;
        int ticks = 10 + static_cast<int>(i);
        try {
          shared::EnterRecords(windows, shared::kLevel3Files, finishes[i].first, finishes[i].second, seconds, ticks);
        } catch (...) {
          ::_exit(1);
        }
        ::_exit(0);
      }
      racers.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // go
    for (const pid_t racer : racers) {
      int status = 0;
      ::waitpid(racer, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string first = "27" + std::to_string(10 + trial) + "10";
    const std::string second = "29" + std::to_string(10 + trial) + "11";
    EXPECT_EQ(LauncherTable(), (Table{{"261015", first, second, "301010"},
                                      {"Ann", "First", "Second", "\xC1\xEE\xF0\xE8\xF1"}}));
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Players, TwoFinishes, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TwoPlayers" : "OnePlayer");
                         });

// ---- Huge numbers ------------------------------------------------------------

// A clock the race could never carry is refused like a malformed number;
// the largest one it can carry runs to the records without overflowing
// anywhere (this build checks every signed overflow).
TEST_F(HostileFiles, HugeClockNumbersAreRefusedAndTheLargestCarriedOnes) {
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(StartRace("Eve"), Messages{});
  WriteBytes(Temp("buft.dat"), "Eve\r\n2147483647\r\n2147483647\r\n2147483647");
  EXPECT_EQ(StartLevel(levels::Level2Config()), Messages{"'2147483647' is not a valid integer value"});
  for (const char* clock : {"Eve\r\n10000\r\n10\r\n10", "Eve\r\n20\r\n60\r\n10", "Eve\r\n20\r\n10\r\n60"}) {
    WriteBytes(Temp("buft.dat"), clock);
    const Messages shown = StartLevel(levels::Level3Config());
    ASSERT_EQ(shown.size(), 1u) << clock;
    EXPECT_NE(shown[0].find("is not a valid integer value"), std::string::npos);
  }
  // The largest clock a hand-over carries, run on for a whole level's worth
  // of frames.
  levels::RaceState state;
  state.ClockMinutes = shared::kMaxClockMinutes;
  state.ClockSeconds = shared::kMaxClockSeconds;
  state.ClockTicks = shared::kMaxClockTicks;
  state.DistanceLeft = 1;
  for (int frame = 0; frame < 1200 * 51; ++frame) levels::AdvanceClock(state, 60);
  int seconds = state.ClockSeconds;
  int ticks = state.ClockTicks;
  EXPECT_NO_THROW(shared::EnterRecords(windowsDir, shared::kLevel3Files, "Eve", state.ClockMinutes, seconds, ticks));
  EXPECT_EQ(LauncherTable().scores.back(), std::to_string(state.ClockMinutes) + std::to_string(seconds) +
                                               std::to_string(ticks));
}

// ---- An empty or relative launcher folder -----------------------------------

TEST_F(HostileFiles, AnUnusableLauncherFolderWritesNothingAnywhere) {
  for (const char* folder : {"", "game", "..\\game"}) {
    SCOPED_TRACE(std::string("curd.dat: '") + folder + "'");
    EXPECT_EQ(LauncherStart(), Messages{});
    EXPECT_EQ(StartRace("Eve"), Messages{});
    EXPECT_EQ(FinishLevel(levels::Level1Config(), 9, 4, 7), Messages{});
    EXPECT_EQ(FinishLevel(levels::Level2Config(), 18, 59, 3), Messages{});
    WriteBytes(Temp("curd.dat"), std::string(folder) + "\r\n" + Game() + "\r\n");
    const std::string plainScores = ReadBytes(Temp("ressc.dat")).value();
    const auto before = OutsideSnapshot();
    starts.clear();
    EXPECT_EQ(FinishLevel(levels::Level3Config(), 28, 12, 44), Messages{"Path not found"});
    EXPECT_EQ(OutsideSnapshot(), before);
    EXPECT_EQ(ReadBytes(Temp("ressc.dat")), plainScores);
    EXPECT_EQ(LauncherTable(), OldTable());
    EXPECT_EQ(FolderNames(Game()), (std::set<std::string>{"game", "level_1.dat", "level_2.dat", "level_3.dat",
                                                          "ressc.dat", "resna.dat", "records.lock"}));
    EXPECT_TRUE(starts.empty());
    shared::LeaveRace();
  }
}

// ---- A per-user folder too small for the programs ----------------------------

// The disk fills up during the program copies: the player hears "Disk full",
// no level starts, the copies made so far are taken back and the launcher
// stays open.
TEST_F(HostileFiles, AFullDiskAtTheProgramCopiesIsReportedAndTheLauncherStaysOpen) {
  EXPECT_EQ(LauncherStart(), Messages{});
  sys::SetFaultHook([](sys::FileStep step, const std::string& path) {
    return step == sys::FileStep::Write && path.find(".level_2.exe.") != std::string::npos ? ENOSPC : 0;
  });
  EXPECT_EQ(StartRace("Eve"), Messages{"Disk full"});
  sys::SetFaultHook({});
  EXPECT_TRUE(starts.empty());
  EXPECT_TRUE(fs::is_empty(Temp()));
  EXPECT_FALSE(ui::App().Terminated());
  EXPECT_TRUE(launcher->Panel1.Visible());
  EXPECT_EQ(LauncherTable(), OldTable());
}

// The same with a real limit: a process allowed no larger files than 64 KiB
// copies a 1 MiB program.
TEST_F(HostileFiles, AFileSizeLimitFailsTheCopyWithDiskFull) {
  WriteBytes(Game("level_1.dat"), std::string(1 << 20, 'p'));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      sys::ReplaceWithCopy(Game("level_1.dat"), Temp("level_1.exe"), sys::CopyKind::Program);
      ::_exit(2);
    } catch (const sys::RunError& error) {
      ::_exit(std::string(error.what()) == "Disk full" ? 0 : 3);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the copy was made; 3: another message";
  EXPECT_TRUE(fs::is_empty(Temp())) << "no partial copy is left";
}

// ---- 100 MB lines -------------------------------------------------------------

// A 100 MB line is quoted by a short, printable beginning, so the message
// reaches the screen; the records panel reads no more than its ten rows'
// allowance, so the rows behind a first name of 50 MB are never reached.
TEST_F(HostileFiles, HundredMegabyteLinesGiveShortMessagesAndAQuickPanel) {
  constexpr std::size_t kHundredMegabytes = 100u << 20;
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(StartRace("Eve"), Messages{});
  {
    std::ofstream out(Temp("buft.dat"), std::ios::binary);
    out << "Eve\r\n" << std::string(kHundredMegabytes, '7') << "\r\n10\r\n10";
  }
  const Messages shown = StartLevel(levels::Level2Config());
  EXPECT_EQ(shown, Messages{"'" + std::string(40, '7') + "\u2026' is not a valid integer value"});

  // Beside the launcher: 100 MB of bare line ends in the names, and a first
  // name 100 MB long before them in the scores' place.
  {
    std::ofstream names(Game("resna.dat"), std::ios::binary);
    names << shared::ShiftLine(std::string(kHundredMegabytes / 2, 'N'), shared::kScrambleOffset) << "\r\n"
          << std::string(kHundredMegabytes / 2, '\n');
  }
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(OpenRecords(), Messages{});
  const std::vector<std::string> names = GridColumn(1);
  EXPECT_EQ(names[0], " " + std::string(shared::kNameLimit, 'N'));
  EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()), std::vector<std::string>(9, ""));
  EXPECT_EQ(GridColumn(2)[1], "     30:10:10");
  EXPECT_EQ(FolderNames(Game()), (std::set<std::string>{"game", "level_1.dat", "level_2.dat", "level_3.dat",
                                                        "ressc.dat", "resna.dat", "records.lock"}))
      << "the panel writes nothing but the records' lock file";
}

// ---- Leftovers -----------------------------------------------------------------

// What killed programs leave in Temp goes at the next launcher start, the
// scratch files included; a file the game does not know stays; while a race
// runs, nothing goes.
TEST_F(RaceRunning, LeftoversGoAtTheNextStartUnlessARaceRuns) {
  const std::vector<std::string> leftovers{
      ".level_2.exe.part",        ".level_3.exe.Qw3rTy.part", ".ressc.dat.part", ".ressc.dat.Ab12Cd.part",
      "resna.dattemp",            ".resna.dattemp.Zz9Yy8.part", ".buft.dat.part", "ressc.dattemp",
      ".curd.dat.a1b2c3.part",    "level_3.exe"};
  for (const std::string& name : leftovers) WriteBytes(Temp(name), "left behind");
  WriteBytes(Temp("notes.txt"), "not the game's");
  ASSERT_TRUE(shared::TakeRaceLock());
  HandTheLockToARunningLevel();
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(FolderNames(Temp()).size(), leftovers.size() + 1);
  EndTheRunningLevel();
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(FolderNames(Temp()), std::set<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace trassa::hostile
