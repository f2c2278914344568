// SPDX-License-Identifier: GPL-3.0-or-later
// Locks between programs: a lock on a folder, held while a program works on
// the files in it (through a lock file in it); a private lock file's lock;
// and the one lock a process hands
// down to the programs it starts.  All are flock(2) locks, so a program
// that ends, however it ends, gives its locks back.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace trassa::sys {

enum class LockKind {
  Shared,     // others may read too
  Exclusive,  // nobody else holds the lock
};

// A lock on a folder, held for the object's lifetime: a lock on its lock
// file `lockName`, which only the accounts that may add files to the folder
// can open (detail::OpenFolderLockFile), never on the folder itself, which
// every account that can read it could lock.  Waits for another holder up
// to the lock wait (SetLockWait); raises RunError "File is busy" when it is
// still held then, or the error of the folder or the lock file when either
// cannot be opened.
class FolderLock {
 public:
  FolderLock(std::string_view folder, std::string_view lockName, LockKind kind);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// A lock on a lock file, held for the object's lifetime: the file is
// created empty with mode 0600 when missing, and must be a regular file of
// this account, never reached through a link ("File access denied"
// otherwise), so only this account's programs can ever hold it.  Waits for
// another holder as FolderLock does and raises as it does.  Two objects on
// the same file exclude each other also within one process.
class FileLock {
 public:
  FileLock(std::string_view path, LockKind kind);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// How long a lock waits for its holder: 10 s unless a test sets it.
void SetLockWait(std::chrono::milliseconds wait);

// The handed-down lock: one lock file's lock per process that goes on to
// every program it starts (StartProgram passes it as the started program's
// descriptor 3, and the started program keeps it with KeepHandedLock), so
// the lock is never free while one program of a chain hands over to the
// next.  The lock file follows FileLock's rules.

// Takes the lock on the lock file at `path` for this process without
// waiting, unless this process holds it already.  False when another
// process holds it.  Raises RunError when the lock file cannot be opened.
bool TakeHandedLock(const std::string& path);
// At a program's start, before anything else opens a descriptor: keeps the
// lock on `path` that the starting program handed on, or takes it as
// TakeHandedLock does when none was handed on.  True when this process
// holds it afterwards.  Raises as TakeHandedLock does.
bool KeepHandedLock(const std::string& path);
// Gives the lock back; a lock on `path` handed to this process and never
// kept is dropped too.  Never raises.
void DropHandedLock(const std::string& path);
// Platform code only (StartProgram): the descriptor of the handed-down lock
// this process holds, or -1.
int HandedLockDescriptor();

}  // namespace trassa::sys
