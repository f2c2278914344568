// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/scratch_folder.h"

#include <sys/stat.h>

#include "platform/system/run_error.h"

namespace trassa::sys::testing {

// Reads a path's permission bits, following links, with 0xFFFF for a failed stat since the 07777
// mask cannot yield it, and catches an action's RunError message, letting other exceptions
// through.
unsigned ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0xFFFF;
  return info.st_mode & 07777;
}

std::string RaisedMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.what();
  }
  return "(nothing raised)";
}

}  // namespace trassa::sys::testing
