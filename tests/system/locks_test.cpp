// SPDX-License-Identifier: GPL-3.0-or-later
// Locks between programs: a folder's lock and a lock file's.  The lock
// handed down a chain of programs is tested as the race lock
// (tests/shared/race_lock_test.cpp).
#include "platform/system/locks.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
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
#include "tests/support/other_account.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::InOtherProcess;
using testing::ModeOf;
using testing::RaisedMessage;
using testing::ReadBytes;

constexpr const char* kLockName = "folder.lock";

bool FolderLockTaken(const std::string& folder, LockKind kind) {
  try {
    FolderLock lock(folder, kLockName, kind);
    return true;
  } catch (const RunError&) {
    return false;
  }
}
bool FileLockTaken(const std::string& path, LockKind kind) {
  try {
    FileLock lock(path, kind);
    return true;
  } catch (const RunError&) {
    return false;
  }
}

class LocksTest : public testing::ScratchFolder {
 protected:
  void TearDown() override {
    SetLockWait(std::chrono::milliseconds(10000));
    ScratchFolder::TearDown();
  }
};

// Readers share the folder; a writer has it alone, and another writer waits
// for it a bounded time, then hears that the file is busy.
TEST_F(LocksTest, AFolderLockIsSharedByReadersAndHeldAloneByAWriter) {
  SetLockWait(std::chrono::milliseconds(50));
  {
    FolderLock reader(root, kLockName, LockKind::Shared);
    EXPECT_TRUE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Shared); }));
    EXPECT_FALSE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Exclusive); }));
  }
  {
    FolderLock writer(root, kLockName, LockKind::Exclusive);
    EXPECT_FALSE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Shared); }));
    try {
      FolderLock second(root, kLockName, LockKind::Exclusive);
      ADD_FAILURE() << "two writers at once";
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(), "File is busy");
    }
  }
  EXPECT_TRUE(InOtherProcess([&] { return FolderLockTaken(root, LockKind::Exclusive); }));
  // A holder that lets go within the wait lets the writer in.
  SetLockWait(std::chrono::milliseconds(5000));
  const pid_t holder = ::fork();
  if (holder == 0) {
    FolderLock lock(root, kLockName, LockKind::Exclusive);
    const timespec hold{0, 200'000'000};
    ::nanosleep(&hold, nullptr);
    ::_exit(0);
  }
  const timespec settle{0, 50'000'000};
  ::nanosleep(&settle, nullptr);
  EXPECT_TRUE(FolderLockTaken(root, LockKind::Exclusive));
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(RaisedMessage([&] { FolderLock lock(root + "/missing", kLockName, LockKind::Shared); }), "File not found");
}

// The folder's lock file lets in exactly the accounts that may write the
// folder: its mode follows the folder's write bits whatever the umask, an
// old one that grants more is narrowed, and a link or a FIFO in its place
// is refused without anything being created through it.
TEST_F(LocksTest, AFolderLockFileOpensOnlyToTheFoldersWriters) {
  const std::string lock = root + "/" + kLockName;
  const mode_t umaskBefore = ::umask(027);
  const struct {
    mode_t folder;
    mode_t lockFile;
  } cases[] = {{0755, 0600}, {0700, 0600}, {0775, 0660}, {0757, 0606}, {01777, 0666}};
  for (const auto& c : cases) {
    std::filesystem::remove(lock);
    ASSERT_EQ(::chmod(root.c_str(), c.folder), 0);
    EXPECT_TRUE(FolderLockTaken(root, LockKind::Exclusive));
    EXPECT_EQ(ModeOf(lock), c.lockFile) << std::oct << c.folder;
  }
  ::umask(umaskBefore);
  ASSERT_EQ(::chmod(root.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
  EXPECT_TRUE(FolderLockTaken(root, LockKind::Shared));
  EXPECT_EQ(ModeOf(lock), 0600u) << "an old lock file that others could open";

  testing::WriteBytes(root + "/victim", "kept");
  ASSERT_EQ(::chmod((root + "/victim").c_str(), 0644), 0);
  std::filesystem::remove(lock);
  ASSERT_EQ(::symlink((root + "/victim").c_str(), lock.c_str()), 0);
  EXPECT_EQ(RaisedMessage([&] { FolderLock held(root, kLockName, LockKind::Exclusive); }), "File access denied");
  std::filesystem::remove(lock);
  ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
  EXPECT_EQ(RaisedMessage([&] { FolderLock held(root, kLockName, LockKind::Exclusive); }), "File access denied");
  EXPECT_EQ(ReadBytes(root + "/victim"), "kept");
  EXPECT_EQ(ModeOf(root + "/victim"), 0644u);
}

// Another account that may read the folder but not write it can hold
// neither the folder itself nor its lock file against the folder's writer.
TEST_F(LocksTest, AnAccountThatCannotWriteTheFolderCannotHoldItsLock) {
  if (!trassa::testing::OtherAccountAvailable()) GTEST_SKIP() << "another account needs root and setpriv";
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  trassa::testing::OpenPathToOthers(root);
  ASSERT_TRUE(FolderLockTaken(root, LockKind::Exclusive));  // the lock file is there
  const std::string lock = root + "/" + kLockName;
  // In the background, for longer than the lock waits below.
  ASSERT_EQ(trassa::testing::RunAsOtherAccount("(timeout 3 flock -x '" + root +
                                               "' sleep 3 >/dev/null 2>&1 &); "
                                               "(timeout 3 flock -x '" +
                                               lock + "' sleep 3 >/dev/null 2>&1 &); sleep 0.3"),
            0);
  EXPECT_NE(trassa::testing::RunAsOtherAccount("flock -n -s '" + lock + "' true 2>/dev/null"), 0);
  SetLockWait(std::chrono::milliseconds(200));
  EXPECT_TRUE(FolderLockTaken(root, LockKind::Exclusive));
}

// A lock file is made private to this account: created 0600 and never
// opened through a link or as anything but a regular file.  Its lock keeps
// out a second holder, in another process and in this one alike.
TEST_F(LocksTest, ALockFileIsOursAndHeldByOneHolder) {
  const std::string path = root + "/x.lock";
  SetLockWait(std::chrono::milliseconds(50));
  {
    FileLock lock(path, LockKind::Exclusive);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_FALSE(InOtherProcess([&] { return FileLockTaken(path, LockKind::Shared); }));
    EXPECT_FALSE(FileLockTaken(path, LockKind::Exclusive)) << "a second holder in the same process";
  }
  EXPECT_TRUE(InOtherProcess([&] { return FileLockTaken(path, LockKind::Exclusive); }));
  {
    FileLock reader(path, LockKind::Shared);
    EXPECT_TRUE(FileLockTaken(path, LockKind::Shared));
    EXPECT_FALSE(FileLockTaken(path, LockKind::Exclusive));
  }
  testing::WriteBytes(root + "/victim", "kept");
  ASSERT_EQ(::symlink((root + "/victim").c_str(), (root + "/link.lock").c_str()), 0);
  ASSERT_EQ(::symlink((root + "/nothing").c_str(), (root + "/dangling.lock").c_str()), 0);
  ASSERT_EQ(::mkfifo((root + "/fifo.lock").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((root + "/folder.lock").c_str(), 0700), 0);
  for (const char* name : {"link.lock", "dangling.lock", "fifo.lock", "folder.lock"}) {
    EXPECT_NE(RaisedMessage([&] { FileLock lock(root + "/" + name, LockKind::Exclusive); }), "(nothing raised)")
        << name;
  }
  EXPECT_FALSE(std::filesystem::exists(root + "/nothing")) << "nothing is created through a link";
  EXPECT_EQ(ReadBytes(root + "/victim"), "kept");
}

}  // namespace
}  // namespace trassa::sys
