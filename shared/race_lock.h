// SPDX-License-Identifier: GPL-3.0-or-later
// One race at a time per player.  "race.lock" in the per-user folder is
// locked from the moment the launcher starts a race until the race ends,
// and the lock travels down the program chain as the handed-down lock of
// platform/system/locks.h: a program of the race started while the lock is
// held gets it and keeps it with JoinRace, so the lock stays held while one
// program of the race hands over to the next.
#pragma once

namespace trassa::shared {

// Takes the race lock for this process, unless it holds it already.  False
// when another process holds it: a race runs.  A race.lock that is not a
// regular file (a link, a FIFO, a folder), which no program can hold, is
// replaced first.  Raises RunError naming the lock file when it cannot be
// opened or replaced.
bool TakeRaceLock();
// A race program at its start: keeps the lock it was given, or takes it
// when nobody holds it.  False when it was given none and another program
// holds it: this program is not part of the race that runs, and must touch
// none of its files.  Never raises: a lock file that cannot be opened lets
// the race run without it.
bool JoinRace();
// Gives the lock back (the race is over or given up), before the launcher
// is started again; a lock handed to this process and never joined is
// dropped too.  Never raises.
void LeaveRace();
// Whether this process holds the race lock.
bool HoldsRaceLock();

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

}  // namespace trassa::shared
