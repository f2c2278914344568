// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/system/internal/file_io.h"
#include "platform/system/paths.h"
#include "platform/system/run_error.h"

namespace trassa::sys {
namespace {

constexpr std::chrono::milliseconds kPollStep{10};
// A started program finds the handed-down lock here.
constexpr int kPassedDescriptor = 3;
// The lock's own descriptor stays clear of the ones a start hands on.
constexpr int kLowestLockDescriptor = 10;

// Read by whichever thread takes a lock (the settings writer too).
std::atomic<std::chrono::milliseconds::rep> lockWaitMs{10000};

std::chrono::milliseconds LockWait() { return std::chrono::milliseconds(lockWaitMs.load()); }

int& HeldDescriptor() {
  static int fd = -1;
  return fd;
}

// flock with a bounded wait: true when taken, false (errno EWOULDBLOCK)
// when still held by another after the wait, false with errno otherwise.
bool LockWithin(int fd, int operation) {
  const auto deadline = std::chrono::steady_clock::now() + LockWait();
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    const timespec step{0, std::chrono::duration_cast<std::chrono::nanoseconds>(kPollStep).count()};
    ::nanosleep(&step, nullptr);
  }
}

// The lock file (FileLock's rules) on a close-on-exec descriptor of at
// least 10.
int OpenHandedLockFile(const std::string& path) {
  const int fd = detail::OpenLockFile(path);
  if (fd < 0) RaiseIoError(errno);
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kLowestLockDescriptor);
  const int error = errno;
  ::close(fd);
  if (high < 0) RaiseIoError(error);
  return high;
}

// Whether the descriptor is open on the file at `path`.
bool SameFile(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

void DropHeld() {
  if (HeldDescriptor() >= 0) ::close(HeldDescriptor());
  HeldDescriptor() = -1;
}

}  // namespace

FolderLock::FolderLock(std::string_view folder, std::string_view lockName, LockKind kind) : fd_(-1) {
  const std::string resolved = folder.empty() ? std::string(".") : ResolvePath(folder);
  fd_ = detail::OpenFolderLockFile(resolved, std::string(lockName));
  if (fd_ < 0) RaiseIoError(errno);
  if (!LockWithin(fd_, kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH)) {
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd_);
    RaiseIoError(error);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FileLock::FileLock(std::string_view path, LockKind kind) : fd_(detail::OpenLockFile(ResolvePath(path))) {
  if (fd_ < 0) RaiseIoError(errno);
  if (!LockWithin(fd_, kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH)) {
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd_);
    RaiseIoError(error);
  }
}

FileLock::~FileLock() { ::close(fd_); }

void SetLockWait(std::chrono::milliseconds wait) { lockWaitMs.store(wait.count()); }

bool TakeHandedLock(const std::string& path) {
  if (HeldDescriptor() >= 0) {
    if (SameFile(HeldDescriptor(), path)) return true;
    DropHeld();  // a lock of a folder this process no longer uses
  }
  const int fd = OpenHandedLockFile(path);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    HeldDescriptor() = fd;
    return true;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return false;
  RaiseIoError(error);
}

bool KeepHandedLock(const std::string& path) {
  if (SameFile(kPassedDescriptor, path)) {
    // The same open lock as the program that started this one holds, so
    // the lock is never free between the two.
    const int fd = ::fcntl(kPassedDescriptor, F_DUPFD_CLOEXEC, kLowestLockDescriptor);
    ::close(kPassedDescriptor);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      DropHeld();
      HeldDescriptor() = fd;
      return true;
    }
    if (fd >= 0) ::close(fd);
  }
  return TakeHandedLock(path);
}

void DropHandedLock(const std::string& path) {
  DropHeld();
  if (SameFile(kPassedDescriptor, path)) ::close(kPassedDescriptor);
}

int HandedLockDescriptor() { return HeldDescriptor(); }

}  // namespace trassa::sys
