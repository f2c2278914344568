// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/system/run_error.h"

namespace trassa::sys {
namespace {

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::geteuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "/";
}

std::string DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  return HomeDir() + "/.local/share";
}

// Creates the folders of `path` that are missing, each with mode 0700.
void MakeFolders(const std::string& path) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string prefix = path.substr(0, pos);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) RaiseIoError(errno);
  }
}

// A descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The names of the entries in the open folder `folder`, "." and ".." left
// out.
std::vector<std::string> EntryNames(int folder) {
  const int listed = ::dup(folder);
  if (listed < 0) RaiseIoError(errno);
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listed), &::closedir);
  if (!dir) {
    ::close(listed);
    RaiseIoError(errno);
  }
  ::rewinddir(dir.get());
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

// Removes the entry `name` of the open folder `folder`, a folder with all
// it holds; links are removed, never followed.
void RemoveEntry(int folder, const char* name) {
  struct stat info {};
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    RaiseIoError(errno);
  }
  if (S_ISDIR(info.st_mode)) {
    {
      Descriptor inner(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (inner.Get() < 0) RaiseIoError(errno);
      for (const std::string& inside : EntryNames(inner.Get())) RemoveEntry(inner.Get(), inside.c_str());
    }
    if (::unlinkat(folder, name, AT_REMOVEDIR) != 0 && errno != ENOENT) RaiseIoError(errno);
    return;
  }
  if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT) RaiseIoError(errno);
}

// Removes from the open folder whatever the game cannot have made there:
// every entry another account owns and, when the folder was open to others,
// every link and every file that others could write to.
void RemoveForeignEntries(int folder, bool wasOpen) {
  std::vector<std::string> untrusted;
  for (const std::string& name : EntryNames(folder)) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool foreign = info.st_uid != ::geteuid();
    // A folder of ours is left to its own check (Temp is made private next).
    const bool touchable = wasOpen && !S_ISDIR(info.st_mode) && (S_ISLNK(info.st_mode) || (info.st_mode & 022) != 0);
    if (foreign || touchable) untrusted.push_back(name);
  }
  for (const std::string& name : untrusted) RemoveEntry(folder, name.c_str());
}

}  // namespace

// A link of ours standing for the folder is followed: a player may keep it
// elsewhere.
void MakePrivateFolder(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno != ENOENT) RaiseIoError(errno);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) RaiseIoError(errno);
  } else if (S_ISLNK(entry.st_mode) && entry.st_uid != ::geteuid()) {
    RaiseIoError(EACCES);
  }
  Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) RaiseIoError(errno);
  struct stat info {};
  if (::fstat(folder.Get(), &info) != 0) RaiseIoError(errno);
  if (info.st_uid != ::geteuid()) RaiseIoError(EACCES);
  const bool wasOpen = (info.st_mode & 022) != 0;
  if ((info.st_mode & 07777) != 0700 && ::fchmod(folder.Get(), 0700) != 0) RaiseIoError(errno);
  RemoveForeignEntries(folder.Get(), wasOpen);
}

std::string WindowsDir() {
  std::string base = DataHome();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  MakeFolders(base);
  const std::string dir = base + "/trassa";
  MakePrivateFolder(dir);
  MakePrivateFolder(dir + "/Temp");
  return dir;
}

bool FolderWritable(const std::string& path) {
  // Adding a file takes both: writing the folder and passing through it.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string CurrentDir() {
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) RaiseIoError(errno);
  return cwd.get();
}

}  // namespace trassa::sys
