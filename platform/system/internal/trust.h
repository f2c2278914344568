// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to platform/system: the rule by which a file or folder is one
// that nobody but this account and root can change, and how a breach of it
// is named, for the program rule (program_start.h) and the walk of the
// per-user folder's path (folders.h) alike.
#pragma once

#include <sys/stat.h>

#include <string>

namespace trassa::sys::detail {

// Why nobody but this account and root could not be the only ones to
// change the entry `info`: "it belongs to another account" (neither this
// account's nor root's) or "other accounts can write to it" (group or
// others may write).  nullptr when neither holds.
const char* OwnershipFault(const struct stat& info);

// The message naming the breach: "Unsafe <what> <path>: <why>", the path
// whole (PathInMessage).  Code page.
std::string UnsafeText(const char* what, const std::string& path, const char* why);

}  // namespace trassa::sys::detail
