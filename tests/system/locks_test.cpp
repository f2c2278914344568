// SPDX-License-Identifier: GPL-3.0-or-later
// Locks between the programs of the game: a folder's lock, and the race
// lock that passes from program to program of a race.
#include "platform/system/locks.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::RaisedMessage;
using testing::ReadBytes;

// Runs `probe` in a child process, as another program of the game would,
// and returns its result.
bool InOtherProcess(const std::function<bool()>& probe) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(probe() ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool FolderLockTaken(const std::string& folder, LockKind kind) {
  try {
    FolderLock lock(folder, kind);
    return true;
  } catch (const RunError&) {
    return false;
  }
}

class LocksTest : public testing::ScratchFolder {
 protected:
  void TearDown() override {
    LeaveRace();
    SetLockWait(std::chrono::milliseconds(10000));
    ScratchFolder::TearDown();
  }
};

// Readers share the folder; a writer has it alone, and another writer waits
// for it a bounded time, then hears "File access denied".
TEST_F(LocksTest, AFolderLockIsSharedByReadersAndHeldAloneByAWriter) {
  SetLockWait(std::chrono::milliseconds(50));
  {
    FolderLock reader(root, LockKind::Shared);
    EXPECT_TRUE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Shared); }));
    EXPECT_FALSE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Exclusive); }));
  }
  {
    FolderLock writer(root, LockKind::Exclusive);
    EXPECT_FALSE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Shared); }));
    try {
      FolderLock second(root, LockKind::Exclusive);
      ADD_FAILURE() << "two writers at once";
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "File access denied");
    }
  }
  EXPECT_TRUE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Exclusive); }));
  // A holder that lets go within the wait lets the writer in.
  SetLockWait(std::chrono::milliseconds(5000));
  const pid_t holder = ::fork();
  if (holder == 0) {
    FolderLock lock(root, LockKind::Exclusive);
    const timespec hold{0, 200'000'000};
    ::nanosleep(&hold, nullptr);
    ::_exit(0);
  }
  const timespec settle{0, 50'000'000};
  ::nanosleep(&settle, nullptr);
  EXPECT_TRUE(FolderLockTaken(root, LockKind::Exclusive));
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(RaisedMessage([&] { FolderLock lock(root + "/missing", LockKind::Shared); }), "File not found");
}

// One race at a time: while this process holds the race lock no other can
// take it; given back, it is free again.
TEST_F(LocksTest, TheRaceLockIsHeldByOneProcess) {
  ASSERT_TRUE(TakeRaceLock());
  EXPECT_TRUE(TakeRaceLock());  // already ours
  EXPECT_GE(HeldRaceLock(), 10);
  EXPECT_FALSE(InOtherProcess([] {
    LeaveRace();  // the child's copy of this process's lock
    return TakeRaceLock();
  }));
  LeaveRace();
  EXPECT_EQ(HeldRaceLock(), -1);
  EXPECT_TRUE(InOtherProcess([] { return TakeRaceLock(); }));
  // A folder planted at the lock's name is refused.
  LeaveRace();
  std::filesystem::remove(WindowsDir() + "/race.lock");
  std::filesystem::create_directory(WindowsDir() + "/race.lock");
  EXPECT_EQ(RaisedMessage([] { TakeRaceLock(); }), "File access denied");
}

// The lock passes to a started program as it starts: the program that
// started it may end at once, and the lock stays held until the started
// one lets go.
TEST_F(LocksTest, TheRaceLockPassesToTheStartedProgram) {
  const std::string folder = root + "/game";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  ASSERT_TRUE(CopyFile(TRASSA_RACE_LOCK_PROBE, folder + "/level_2.exe", CopyKind::Program));
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  ASSERT_TRUE(TakeRaceLock());
  StartProgram(folder + "/level_2.exe");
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
  testing::WriteBytes(folder + "/release", "");
  EXPECT_TRUE(waitFor([] { return InOtherProcess([] { return TakeRaceLock(); }); }));
}

}  // namespace
}  // namespace trassa::sys
