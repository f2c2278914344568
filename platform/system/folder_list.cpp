// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/folder_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/system/paths.h"
#include "platform/system/run_error.h"

namespace trassa::sys {

// Lists a folder or makes one, on the resolved path. The ordinary cases are no errors: a missing
// folder lists as empty, and a folder already there satisfies MakeFolder. Other failures to open
// or make one are raised as RunError.
std::vector<std::string> ListFolder(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    RaiseIoError(errno == ELOOP ? EACCES : errno);
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), &::closedir);
  if (!dir) {
    // When fdopendir fails the descriptor is still ours to close; after success closedir closes
    // it.
    const int error = errno;
    ::close(fd);
    RaiseIoError(error);
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

void MakeFolder(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  // Made first and looked at only on failure, so a folder that another process makes at the same
  // moment is accepted too.
  if (::mkdir(resolved.c_str(), 0755) == 0) return;
  const int error = errno;
  struct stat info {};
  if (error == EEXIST && ::lstat(resolved.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return;
    RaiseIoError(EACCES);
  }
  RaiseIoError(error);
}

}  // namespace trassa::sys
