// Internal to platform/system (not for other modules): the system calls of the file layer, each
// asking the fault hook first. All return false (errno set) on failure.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/system/file_faults.h"

namespace trassa::sys::detail {

int OpenFile(const std::string& path, int flags, mode_t mode, FileStep step);
bool ReadSome(int fd, const std::string& path, char* data, std::size_t size, std::size_t& got);
bool WriteAll(int fd, const std::string& path, std::string_view data);
bool SyncFile(int fd, const std::string& path);
bool CloseFile(int fd, const std::string& path, bool written);
bool RenameFile(const std::string& from, const std::string& to);
bool SyncFolderOf(const std::string& path);
bool RemoveFile(const std::string& path);
bool SetFileMode(int fd, const std::string& path, mode_t mode);

// Folder part of a path ("." for a bare name), and the name part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace trassa::sys::detail
