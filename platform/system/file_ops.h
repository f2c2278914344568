// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file operations: copy, rename, delete, existence, folder flush, and
// the removal of what an interrupted rewrite left behind.  The raising forms
// raise RunError with the runtime's message ("File not found", "File access
// denied", "Disk full", …).  Files are opened as text_file.h says: only
// regular files are read, never through a link, never blocking; new content
// always goes to a scratch file nobody could have prepared.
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
// renamed over `to`, then the folder is flushed; on any failure before the
// rename `to` is unchanged and the scratch file removed. The file is closed
// when this returns.
void ReplaceWithCopy(std::string_view from, std::string_view to, CopyKind kind = CopyKind::Data);
// The same, for the steps whose result is ignored: never raises, returns
// whether the copy was made.
bool CopyFile(std::string_view from, std::string_view to, CopyKind kind = CopyKind::Data);

// Writes `bytes` as a new file at `path`, mode 0644 less the umask: never
// over anything there (RunError "File access denied", Errno() EEXIST),
// atomic as ReplaceWithCopy (scratch file, flush, then the name), durable
// when this returns.
void WriteNewFile(std::string_view path, std::string_view bytes);

// Renames `from` over `to` (not yet durable: see FlushFolder).
void RenameOver(std::string_view from, std::string_view to);
// Makes the folder's entries (renames, removals, new files) durable.
void FlushFolder(std::string_view folder);

// Removes a file (a link itself, never what it points at).
void DeleteFile(std::string_view path);

// True when the path names an entry that is not a folder: a file, or a link
// or anything else standing where a file is expected (never followed).
bool FileExists(std::string_view path);

// True when the path names a regular file (a link is not followed).
bool IsRegularFile(std::string_view path);

// Looks for `name` as given (relative to the current folder), then in
// `folder` (to which `name` is appended as is); returns the path found, or
// "" when neither exists.
std::string FileSearch(std::string_view name, std::string_view folder);

// Removes the scratch files that interrupted rewrites and copies of `path`
// left beside it (a process killed half way leaves one); raises when one
// cannot be removed. Only when no rewrite of `path` can be running.
void RemoveScratchLeftovers(std::string_view path);
// The same for every file of the folder: only in a folder of the game's own
// where no rewrite can be running.
void RemoveEveryScratchLeftover(std::string_view folder);

}  // namespace trassa::sys
