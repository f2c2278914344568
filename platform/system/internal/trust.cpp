// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/internal/trust.h"

#include <unistd.h>

#include "platform/system/run_error.h"

namespace trassa::sys::detail {

// The owner is tested first, so an entry that breaks both rules is reported as another account's.
// 022 covers group and others: 0644 passes, 0664 does not.
const char* OwnershipFault(const struct stat& info) {
  if (info.st_uid != ::geteuid() && info.st_uid != 0) return "it belongs to another account";
  if ((info.st_mode & 022) != 0) return "other accounts can write to it";
  return nullptr;
}

std::string UnsafeText(const char* what, const std::string& path, const char* why) {
  return std::string("Unsafe ") + what + " " + PathInMessage(path) + ": " + why;
}

}  // namespace trassa::sys::detail
