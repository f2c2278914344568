// SPDX-License-Identifier: GPL-3.0-or-later
// Locks between the programs of the game: a lock on a folder, held while a
// program works on the files in it, and the player's race lock, held from
// the start of a race to its end.  Both are flock(2) locks, so a program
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

// A lock on a folder (on the folder itself, so no file is added to it),
// held for the object's lifetime.  Waits for another holder up to the lock
// wait (SetLockWait); raises RunError "File access denied" when the folder
// is still locked then, or the folder's own error when it cannot be opened.
class FolderLock {
 public:
  FolderLock(std::string_view folder, LockKind kind);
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

// One race at a time per player.  "race.lock" in the per-user folder is
// locked from the moment the launcher starts a race until the race ends,
// and the lock travels down the program chain: a program started while this
// process holds it (StartProgram) gets it as its descriptor 3 and keeps it
// with JoinRace, so the lock stays held while one program of the race hands
// over to the next.

// Takes the race lock for this process, unless it holds it already.  False
// when another process holds it: a race runs.  Raises RunError when the lock
// file cannot be opened.
bool TakeRaceLock();
// A race program at its start: keeps the lock it was given, or takes it
// when nobody holds it.  Never raises: a race runs with or without it.
void JoinRace();
// Gives the lock back (the race is over or given up), before the launcher
// is started again; a lock handed to this process and never joined is
// dropped too.  Never raises.
void LeaveRace();
// Platform code only (StartProgram): the descriptor of the race lock this
// process holds, or -1.
int HeldRaceLock();

// Gives the race lock back (LeaveRace) when it goes, however the scope ends,
// unless Keep() was called: the lock has gone on to the race's program.
class RaceLockRelease {
 public:
  RaceLockRelease() = default;
  ~RaceLockRelease() {
    if (!kept_) LeaveRace();
  }
  RaceLockRelease(const RaceLockRelease&) = delete;
  RaceLockRelease& operator=(const RaceLockRelease&) = delete;
  void Keep() { kept_ = true; }

 private:
  bool kept_ = false;
};

}  // namespace trassa::sys
