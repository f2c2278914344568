// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to platform/system (not for other modules): the system calls of
// the file layer, each asking the fault hook first, and the two ways of
// opening a file that every other part of the layer goes through.  All
// return false or -1 (errno set) on failure.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/system/file_faults.h"

namespace trassa::sys::detail {

// Opens an existing file for reading, the only way the layer opens one:
// never through a link at the last component (ELOOP), never blocking (a
// FIFO with no writer would wait for ever), and only a regular file: a
// folder gives EISDIR, any other kind of file EACCES.  The descriptor is
// close-on-exec and blocking again.
int OpenForReading(const std::string& path);

// Opens the lock file at `path` for a lock (never for its content),
// creating it empty with mode 0600 when missing, the only way the layer
// opens one: never through a link at the last component, never blocking,
// and only a regular file that this account owns (EACCES otherwise).  The
// descriptor is close-on-exec.  A lock file holds no data, so the fault
// hook is not asked.
int OpenLockFile(const std::string& path);

// Opens the lock file `name` in `folder` for a lock that exactly the
// accounts which may add files to the folder can hold: read and write for
// each class (owner, group, others) that may write the folder, nothing for
// the others, owned by the folder's owner (root creating it hands it over).
// Created so when missing; an existing one must be a regular file, not a
// link, owned by the folder's owner or root (by anyone when the folder lets
// others write too), and is narrowed to that mode when it grants more
// (EACCES when it cannot be).  The descriptor is close-on-exec; the fault
// hook is not asked.
int OpenFolderLockFile(const std::string& folder, const std::string& name);

// Creates a new, empty file beside `target` for an atomic rewrite or copy,
// the only way the layer creates one: a name nobody could have prepared
// (".NAME.XXXXXX.part", six random letters or digits), O_CREAT | O_EXCL |
// O_NOFOLLOW, so nothing planted under a scratch name is ever written
// through.  `mode` is the creation mode (the umask applies).  Sets
// `scratchPath` to the file's path.
int CreateScratch(const std::string& target, mode_t mode, std::string& scratchPath);

// Commits a scratch file: flushes it, closes `fd` (always, whatever fails),
// renames the scratch file over `target` and flushes the folder.  A failure
// before the rename removes the scratch file and leaves `target` alone; a
// failed folder flush comes after the new content is in place.
bool CommitScratch(int fd, const std::string& scratchPath, const std::string& target);

// The same for a file that must be new: the scratch file takes `target`'s
// name only where nothing has it (EEXIST otherwise, the scratch file
// removed), never replacing what is there.
bool CommitScratchAsNew(int fd, const std::string& scratchPath, const std::string& target);

// Whether `entry` (a name in a folder, no path) is a scratch file of the
// file named `name` in the same folder, finished or not.
bool IsScratchName(std::string_view entry, std::string_view name);
// How many bytes a scratch file's name has after the name it stands for
// (".XXXXXX.part").
inline constexpr std::size_t kScratchNameEnd = 1 + 6 + 5;

bool ReadSome(int fd, const std::string& path, char* data, std::size_t size, std::size_t& got);
bool WriteAll(int fd, const std::string& path, std::string_view data);
// Copies the bytes of `from` from its current place up to `length` bytes
// (all of it with the default) to `to`.
bool CopyBytes(int from, const std::string& fromPath, int to, const std::string& toPath,
               off_t length = -1);
bool SyncFile(int fd, const std::string& path);
bool CloseFile(int fd, const std::string& path, bool written);
bool RenameFile(const std::string& from, const std::string& to);
bool SyncFolder(const std::string& folder);
bool SyncFolderOf(const std::string& path);
bool RemoveFile(const std::string& path);
bool SetFileMode(int fd, const std::string& path, mode_t mode);

// Folder part of a path ("." for a bare name), and the name part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
// The folder joined with a name.
std::string InFolder(const std::string& folder, std::string_view name);

}  // namespace trassa::sys::detail
