// SPDX-License-Identifier: GPL-3.0-or-later
// One race at a time: the race lock, held by one process and passed from
// program to program of a race.
#include "shared/race_lock.h"

#include <gtest/gtest.h>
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
  // A folder planted at the lock's name is refused.
  LeaveRace();
  std::filesystem::remove(sys::WindowsDir() + "/race.lock");
  std::filesystem::create_directory(sys::WindowsDir() + "/race.lock");
  EXPECT_EQ(RaisedMessage([] { TakeRaceLock(); }), "File access denied");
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
