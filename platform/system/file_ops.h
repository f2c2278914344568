// Whole-file operations: copy, delete, existence.
#pragma once

#include <string>
#include <string_view>

namespace trassa::sys {

enum class CopyKind {
  Data,     // the copy keeps the source's permissions (at least 0600)
  Program,  // the copy gets mode 0700 so it can be started
};

// Copies `from` over `to` (overwriting allowed). Atomic: the bytes go to a
// scratch file beside `to`, are flushed, the scratch file is closed and
// renamed over `to`, then the folder is flushed; on any failure `to` is
// unchanged and the scratch file removed. Never raises; returns whether the
// copy was made. The file is closed when this returns.
bool CopyFile(std::string_view from, std::string_view to, CopyKind kind = CopyKind::Data);

// Removes a file; raises RunError ("File not found", "File access denied", …).
void DeleteFile(std::string_view path);

// True when the path names an existing file (not a folder).
bool FileExists(std::string_view path);

// Looks for `name` as given (relative to the current folder), then in
// `folder` (to which `name` is appended as is); returns the path found, or
// "" when neither exists.
std::string FileSearch(std::string_view name, std::string_view folder);

}  // namespace trassa::sys
