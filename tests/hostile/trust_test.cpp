// SPDX-License-Identifier: GPL-3.0-or-later
// The chain trusts no other account: no program is copied or started from
// a place another account could change, the records' lock is one nobody
// else can hold, a time that cannot reach the records is kept for the next
// start, and a level started beside a race it is not part of refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "levels/level_config.h"
#include "levels/level_program.h"
#include "platform/system/code_page.h"
#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/locks.h"
#include "platform/ui/application.h"
#include "shared/chain_files.h"
#include "shared/kept_entries.h"
#include "shared/race_lock.h"
#include "shared/records_pair.h"
#include "shared/texts.h"
#include "tests/hostile/hostile_fixture.h"
#include "tests/support/byte_files.h"
#include "tests/support/levels.h"
#include "tests/support/other_account.h"

namespace trassa::hostile {
namespace {

namespace fs = std::filesystem;
using ::trassa::testing::FolderNames;
using ::trassa::testing::ReadBytes;
using ::trassa::testing::WriteBytes;

std::string Kept(const char* error) { return sys::Cp1251ToUtf8(shared::KeptNotice(error)); }

// Holds `work`'s lock in a child process until Release().
class Holder {
 public:
  explicit Holder(const std::function<void()>& take) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      take();
      (void)::write(ready[1], "x", 1);
      char byte;
      while (::read(release_[0], &byte, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char byte;
    held_ = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~Holder() { Release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool Held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    ::close(release_[1]);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = 0;
  bool held_ = false;
};

// ---- One rule for every program of the race --------------------------------

// A game folder another account could change starts no race: nothing is
// copied, nothing started, the launcher stays open, and the player reads
// which file or folder is unsafe and why.  Once mended, the race runs and
// finishes (the last level's start of the launcher included).
TEST_F(HostileFiles, NoRaceStartsFromAPlaceAnotherAccountCouldChange) {
  WriteBytes(Game("game"), "the launcher");
  ASSERT_EQ(::chmod(Game("game").c_str(), 0755), 0);
  const bool asRoot = ::trassa::testing::OtherAccountAvailable();
  const std::string above = fs::path(Game()).parent_path().string();
  struct Case {
    const char* label;
    bool needsOtherAccount;
    std::function<void()> spoil;
    std::function<void()> mend;
    std::string shown;
  };
  const auto mode = [](const std::string& path, mode_t m) { ASSERT_EQ(::chmod(path.c_str(), m), 0); };
  const Case cases[] = {
      {"the game folder open to all", false, [&] { mode(Game(), 0777); }, [&] { mode(Game(), 0700); },
       "Unsafe folder " + Game() + ": other accounts can write to it"},
      {"the game folder open to its group", false, [&] { mode(Game(), 0770); }, [&] { mode(Game(), 0700); },
       "Unsafe folder " + Game() + ": other accounts can write to it"},
      {"a level's file others may write", false, [&] { mode(Game("level_3.dat"), 0666); },
       [&] { mode(Game("level_3.dat"), 0644); },
       "Unsafe program " + Game("level_3.dat") + ": other accounts can write to it"},
      {"the launcher others may write", false, [&] { mode(Game("game"), 0757); }, [&] { mode(Game("game"), 0755); },
       "Unsafe program " + Game("game") + ": other accounts can write to it"},
      {"a folder above open to all", false, [&] { mode(above, 0777); }, [&] { mode(above, 0700); },
       "Unsafe folder " + above + ": other accounts can write to it"},
      {"a level's file of another account", true,
       [&] { ASSERT_EQ(::chown(Game("level_2.dat").c_str(), ::trassa::testing::kOtherAccount, 0), 0); },
       [&] { ASSERT_EQ(::chown(Game("level_2.dat").c_str(), 0, 0), 0); },
       "Unsafe program " + Game("level_2.dat") + ": it belongs to another account"},
      // The attack itself: another account puts its script in place of a
      // level in a game folder that lets it.
      {"another account's script in an open game folder", true,
       [&] {
         mode(Game(), 0777);
         ::trassa::testing::OpenPathToOthers(Game());
         ASSERT_EQ(::trassa::testing::RunAsOtherAccount("cd '" + Game() +
                                                        "' && printf '#!/bin/sh\\necho planted\\n' > new && "
                                                        "chmod 755 new && mv -f new level_1.dat"),
                   0);
       },
       [&] {
         mode(Game(), 0700);
         fs::remove(Game("level_1.dat"));
         WriteBytes(Game("level_1.dat"), "program of level 1");
       },
       "Unsafe program " + Game("level_1.dat") + ": it belongs to another account"},
  };
  EXPECT_EQ(LauncherStart(), Messages{});
  for (const Case& c : cases) {
    if (c.needsOtherAccount && !asRoot) continue;
    SCOPED_TRACE(c.label);
    c.spoil();
    EXPECT_EQ(StartRace("Eve"), Messages{c.shown});
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(FolderNames(Temp()), std::set<std::string>{});
    EXPECT_FALSE(ui::App().Terminated()) << "the launcher stays open";
    EXPECT_FALSE(shared::HoldsRaceLock());
    c.mend();
  }
  EXPECT_EQ(WholeRace("Eve"), Messages{});
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts.back().path, "game") << "the race ends where it began";
  EXPECT_EQ(LauncherTable(), kAfterRace);
}

// ---- Locks nobody else can hold ------------------------------------------

// Another account that can read the game folder holds a lock on it and
// tries one on the records' lock file: the race starts and its time lands
// all the same.
TEST_F(HostileFiles, AnotherAccountCannotHoldTheRecordsBack) {
  if (!::trassa::testing::OtherAccountAvailable()) GTEST_SKIP() << "another account needs root and setpriv";
  ASSERT_EQ(::chmod(Game().c_str(), 0755), 0);
  ::trassa::testing::OpenPathToOthers(Game());
  const std::string lock = Game(std::string(shared::kPairLock));
  // Both for longer than the lock waits below, then they end by themselves.
  ASSERT_EQ(
      ::trassa::testing::RunAsOtherAccount("(timeout 8 flock -x '" + Game() + "' sleep 8 >/dev/null 2>&1 &); " +
                                           "(timeout 8 flock -x '" + lock + "' sleep 8 >/dev/null 2>&1 &); sleep 0.5"),
      0);
  sys::SetLockWait(std::chrono::milliseconds(500));
  EXPECT_EQ(WholeRace("Eve"), Messages{});
  EXPECT_EQ(LauncherTable(), kAfterRace);
  EXPECT_NE(::trassa::testing::RunAsOtherAccount("flock -n '" + lock + "' true 2>/dev/null"), 0)
      << "the lock file opens to the player alone";
}

// ---- No race time is ever lost -------------------------------------------

// What keeps the records from being updated at the last finish.
struct Blocker {
  const char* label;
  const char* error;  // the update's error, as the notice quotes it
  // Set up just before the finish; what it returns lives until after it.
  std::function<std::unique_ptr<Holder>(HostileFiles&)> block;
};
void PrintTo(const Blocker& c, std::ostream* os) { *os << c.label; }

class KeptTime : public HostileFiles, public ::testing::WithParamInterface<Blocker> {};

// The records cannot be updated at the finish: the player is told the time
// was kept, the table is as it was, and the next start of the launcher
// enters it, once.
TEST_P(KeptTime, IsEnteredAtTheNextStartOnce) {
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(StartRace("Eve"), Messages{});
  EXPECT_EQ(FinishLevel(levels::Level1Config(), 9, 4, 7), Messages{});
  EXPECT_EQ(FinishLevel(levels::Level2Config(), 18, 59, 3), Messages{});
  {
    const std::unique_ptr<Holder> blocked = GetParam().block(*this);
    EXPECT_EQ(FinishLevel(levels::Level3Config(), 28, 12, 44), Messages{Kept(GetParam().error)});
    sys::SetFaultHook({});
  }
  EXPECT_EQ(LauncherTable(), OldTable());
  EXPECT_EQ(starts.size(), 3u) << "the last level starts nothing after its error";
  // The next start of the launcher (Esc in the last level leads there).
  shared::LeaveRace();
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(LauncherTable(), kAfterRace);
  EXPECT_EQ(FolderNames(windowsDir + "/kept"), std::set<std::string>{});
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(LauncherTable(), kAfterRace) << "entered once";
}

// The records' lock held by another program of the player's for longer
// than the finish waits.
std::unique_ptr<Holder> HoldTheRecordsLock(HostileFiles& t) {
  sys::SetLockWait(std::chrono::milliseconds(200));
  const std::string folder = t.Game();
  auto holder = std::make_unique<Holder>([folder] {
    // Held until the child ends.
    new shared::RecordsLock(folder, sys::LockKind::Exclusive);
  });
  EXPECT_TRUE(holder->Held());
  return holder;
}

// The new pair cannot be written beside the launcher.
std::function<std::unique_ptr<Holder>(HostileFiles&)> FailNewPair(sys::FileStep failing, int error) {
  return [failing, error](HostileFiles&) {
    sys::SetFaultHook([failing, error](sys::FileStep step, const std::string& path) {
      return step == failing && path.find("datnew") != std::string::npos ? error : 0;
    });
    return std::unique_ptr<Holder>();
  };
}

INSTANTIATE_TEST_SUITE_P(Blocked, KeptTime,
                         ::testing::Values(Blocker{"LockHeldByAnotherProgram", "File is busy", HoldTheRecordsLock},
                                           Blocker{"ReadOnlyGameFolder", "File access denied",
                                                   FailNewPair(sys::FileStep::OpenWrite, EROFS)},
                                           Blocker{"FullDisk", "Disk full", FailNewPair(sys::FileStep::Write, ENOSPC)}),
                         [](const ::testing::TestParamInfo<Blocker>& info) { return std::string(info.param.label); });

// ---- A level outside a race refuses -----------------------------------------

// A level started by hand while a race runs (another program holds the race
// lock, none was handed to it) says so and ends without touching any file.
TEST_F(HostileFiles, ALevelOutsideTheRunningRaceRefuses) {
  EXPECT_EQ(LauncherStart(), Messages{});
  EXPECT_EQ(StartRace("Eve"), Messages{});
  EXPECT_EQ(FinishLevel(levels::Level1Config(), 9, 4, 7), Messages{});
  // The race's level_2 runs: it holds the lock.
  Holder level2([] { shared::TakeRaceLock(); });
  ASSERT_TRUE(level2.Held());
  shared::LeaveRace();  // the launcher has ended
  const std::map<std::string, std::string> before = OutsideSnapshot();
  std::map<std::string, std::string> raceFiles;
  for (const std::string& name : FolderNames(Temp())) raceFiles[name] = ReadBytes(Temp(name)).value_or("?");
  for (const levels::LevelConfig* config : ::trassa::testing::AllLevels()) {
    SCOPED_TRACE(config->number);
    sys::ErrorBoxCapture box;
    EXPECT_EQ(levels::RunLevel(*config, {}, {}), 1);
    EXPECT_EQ(box.Messages(), Messages{std::string(shared::kRaceRunningText)});
    std::map<std::string, std::string> now;
    for (const std::string& name : FolderNames(Temp())) now[name] = ReadBytes(Temp(name)).value_or("?");
    EXPECT_EQ(now, raceFiles);
    EXPECT_EQ(OutsideSnapshot(), before);
    EXPECT_FALSE(shared::HoldsRaceLock());
  }
  EXPECT_EQ(starts.size(), 2u) << "nothing started but the race's own level_1 and level_2";
}

}  // namespace
}  // namespace trassa::hostile
