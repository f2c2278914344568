// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/race_lock.h"

#include <string>

#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/locks.h"
#include "platform/system/run_error.h"

namespace trassa::shared {
namespace {

std::string RaceLockPath() { return sys::WindowsDir() + "/race.lock"; }

}  // namespace

bool TakeRaceLock() {
  const std::string path = RaceLockPath();
  try {
    // Not a regular file (a link, a FIFO, a folder): no program can ever
    // have held it, so no race runs through it, and it is replaced.
    if (sys::IsFolder(path) || (sys::FileExists(path) && !sys::IsRegularFile(path))) sys::RemoveEntryAt(path);
    return sys::TakeHandedLock(path);
  } catch (const sys::RunError& error) {
    throw sys::RunError(std::string(error.what()) + ": " + sys::PathInMessage(path), error.Errno());
  }
}

bool JoinRace() {
  try {
    return sys::KeepHandedLock(RaceLockPath());
  } catch (const sys::RunError&) {
    return true;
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
