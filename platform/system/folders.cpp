// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/system/internal/trust.h"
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

// The most links followed on the way, as the system's own limit.
constexpr int kLinkLimit = 40;

[[noreturn]] void RaiseUnsafeFolder(const std::string& path, const char* why) {
  throw RunError(detail::UnsafeText("folder", path, why), EACCES);
}

// A part of the per-user folder's path: this account's or root's, and
// writable by nobody else unless the sticky bit keeps others' hands off
// what is ours in it (/tmp).
void CheckPathPart(const std::string& path, const struct stat& info) {
  if (info.st_uid != ::geteuid() && info.st_uid != 0) RaiseUnsafeFolder(path, "it belongs to another account");
  if ((info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0) {
    RaiseUnsafeFolder(path, "other accounts can write to it");
  }
}

std::deque<std::string> PartsOf(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t pos = 0;
  while (pos < path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    if (end > pos) parts.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) path += "/" + name;
  return path.empty() ? "/" : path;
}

// Opens the root, checked (CheckPathPart).
int OpenCheckedRoot() {
  const int root = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) RaiseIoError(errno);
  struct stat info {};
  if (::fstat(root, &info) != 0) {
    const int error = errno;
    ::close(root);
    RaiseIoError(error);
  }
  CheckPathPart("/", info);
  return root;
}

// Walks the absolute `path` from the root down, each folder opened without
// following a link (O_NOFOLLOW | O_DIRECTORY) and checked (CheckPathPart),
// making a missing one with mode 0700.  A link met on the way is followed
// only when it is this account's or root's, in a folder already found
// safe; its target is walked the same way.  Raises RunError naming the
// first part that fails.  One folder is open at a time.
void WalkFolderPath(const std::string& path) {
  std::vector<std::string> names;  // the real path walked so far
  std::deque<std::string> parts = PartsOf(path);
  int links = 0;
  auto current = std::make_unique<Descriptor>(OpenCheckedRoot());
  while (!parts.empty()) {
    const std::string name = parts.front();
    parts.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      // Back up the real path walked, so walked again from the root.
      if (!names.empty()) names.pop_back();
      for (auto it = names.rbegin(); it != names.rend(); ++it) parts.push_front(*it);
      names.clear();
      current = std::make_unique<Descriptor>(OpenCheckedRoot());
      continue;
    }
    names.push_back(name);
    const std::string here = Joined(names);
    const int parent = current->Get();
    struct stat entry {};
    if (::fstatat(parent, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) RaiseIoError(errno);
      if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) RaiseIoError(errno);
      if (::fstatat(parent, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) RaiseIoError(errno);
    }
    if (S_ISLNK(entry.st_mode)) {
      if (entry.st_uid != ::geteuid() && entry.st_uid != 0) RaiseUnsafeFolder(here, "it is a link of another account");
      if (++links > kLinkLimit) RaiseIoError(ELOOP);
      std::string target(static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 4096) + 1, '\0');
      const ssize_t length = ::readlinkat(parent, name.c_str(), target.data(), target.size());
      if (length < 0) RaiseIoError(errno);
      target.resize(static_cast<std::size_t>(length));
      names.pop_back();
      if (!target.empty() && target.front() == '/') {
        names.clear();
        current = std::make_unique<Descriptor>(OpenCheckedRoot());
      }
      std::deque<std::string> inner = PartsOf(target);
      parts.insert(parts.begin(), inner.begin(), inner.end());
      continue;
    }
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOTDIR) RaiseUnsafeFolder(here, "it is not a folder");
      RaiseIoError(errno);
    }
    current = std::make_unique<Descriptor>(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) RaiseIoError(errno);
    CheckPathPart(here, info);
  }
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
  // Walked, not trusted: a link or a folder of another account anywhere on
  // the way would move the per-user folder where that account decides.
  WalkFolderPath(base);
  const std::string dir = base + "/trassa";
  MakePrivateFolder(dir);
  MakePrivateFolder(dir + "/Temp");
  return dir;
}

bool FolderWritable(const std::string& path) {
  // Adding a file takes both: writing the folder and passing through it.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void RemoveEntryAt(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  Descriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) {
    if (errno == ENOENT) return;
    RaiseIoError(errno);
  }
  RemoveEntry(folder.Get(), name.c_str());
}

std::string CurrentDir() {
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) RaiseIoError(errno);
  return cwd.get();
}

}  // namespace trassa::sys
