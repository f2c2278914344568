// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/race_lock.h"

#include <string>

#include "platform/system/folders.h"
#include "platform/system/locks.h"
#include "platform/system/run_error.h"

namespace trassa::shared {
namespace {

std::string RaceLockPath() { return sys::WindowsDir() + "/race.lock"; }

}  // namespace

bool TakeRaceLock() { return sys::TakeHandedLock(RaceLockPath()); }

void JoinRace() {
  try {
    sys::KeepHandedLock(RaceLockPath());
  } catch (const sys::RunError&) {
  }
}

void LeaveRace() {
  try {
    sys::DropHandedLock(RaceLockPath());
  } catch (const sys::RunError&) {
    sys::DropHandedLock({});  // no per-user folder: what this process holds goes all the same
  }
}

bool HoldsRaceLock() { return sys::HandedLockDescriptor() >= 0; }

}  // namespace trassa::shared
