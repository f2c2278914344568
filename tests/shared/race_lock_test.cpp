// SPDX-License-Identifier: GPL-3.0-or-later
// One race at a time: the race lock, held by one process and passed from
// program to program of a race.
#include "shared/race_lock.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/locks.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"
#include "tests/support/byte_files.h"
#include "tests/support/hooks.h"
#include "tests/support/outcomes.h"
#include "tests/support/scratch_home.h"

namespace trassa::shared {
namespace {

using trassa::testing::InOtherProcess;
using trassa::testing::RaisedMessage;
using trassa::testing::ReadBytes;
using trassa::testing::WriteBytes;

class RaceLockTest : public ::testing::Test {
 protected:
  void TearDown() override { LeaveRace(); }

  trassa::testing::HookReset hooks;
  trassa::testing::ScratchHome home{"trassa-race-lock"};
};

// One race at a time: while this process holds the race lock no other can
// take it; given back, it is free again.
TEST_F(RaceLockTest, TheRaceLockIsHeldByOneProcess) {
  ASSERT_TRUE(TakeRaceLock());
  EXPECT_TRUE(TakeRaceLock());  // already ours
  EXPECT_GE(sys::HandedLockDescriptor(), 10);
  EXPECT_FALSE(InOtherProcess([] {
    LeaveRace();  // the child's copy of this process's lock
    return TakeRaceLock();
  }));
  LeaveRace();
  EXPECT_FALSE(HoldsRaceLock());
  EXPECT_TRUE(InOtherProcess([] { return TakeRaceLock(); }));
}

// A race.lock that is not a regular file was never held by a race: it is
// replaced by a lock file, and what a link named stays as it was.  When the
// lock file cannot be opened, the error names it.
TEST_F(RaceLockTest, ABrokenRaceLockIsReplaced) {
  const std::string lock = sys::WindowsDir() + "/race.lock";
  const std::string victim = home.Path() + "/victim";
  const struct {
    const char* label;
    std::function<void()> plant;
  } cases[] = {
      {"a folder with files in it",
       [&] {
         std::filesystem::create_directories(lock + "/inner");
         WriteBytes(lock + "/inner/file", "x");
       }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
      {"a link to a file", [&] { std::filesystem::create_symlink(victim, lock); }},
      {"a dangling link", [&] { std::filesystem::create_symlink(home.Path() + "/nothing", lock); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes(victim, "kept");
    std::filesystem::remove_all(lock);
    c.plant();
    EXPECT_TRUE(TakeRaceLock());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
    EXPECT_FALSE(InOtherProcess([] {
      LeaveRace();  // the child's copy of this process's lock
      return TakeRaceLock();
    })) << "the new lock holds";
    LeaveRace();
    EXPECT_EQ(ReadBytes(victim), "kept");
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/nothing"));
  }
  // No descriptor left for the lock: the message names its file.
  EXPECT_TRUE(InOtherProcess([&] {
    const rlimit few{10, 10};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return false;
    const std::string message = RaisedMessage([] { TakeRaceLock(); });
    return message.size() > lock.size() && message.ends_with(": " + lock);
  }));
}

// The lock passes to a started program as it starts: the program that
// started it may end at once, and the lock stays held until the started
// one lets go.
TEST_F(RaceLockTest, TheRaceLockPassesToTheStartedProgram) {
  const std::string folder = home.Path() + "/game";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  ASSERT_TRUE(sys::CopyFile(TRASSA_RACE_LOCK_PROBE, folder + "/level_2.exe", sys::CopyKind::Program));
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  ASSERT_TRUE(TakeRaceLock());
  sys::StartProgram(folder + "/level_2.exe");
  LeaveRace();  // the starting program ends
  std::filesystem::current_path(previous);

  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      const timespec step{0, 10'000'000};
      ::nanosleep(&step, nullptr);
    }
    return done();
  };
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(folder + "/joined"); }));
  EXPECT_EQ(ReadBytes(folder + "/joined"), "held");
  EXPECT_FALSE(InOtherProcess([] { return TakeRaceLock(); }));
  WriteBytes(folder + "/release", "");
  EXPECT_TRUE(waitFor([] { return InOtherProcess([] { return TakeRaceLock(); }); }));
}

}  // namespace
}  // namespace trassa::shared
