#include "platform/system/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/system/file_ops.h"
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

// The folder exists afterwards, is a folder of ours and has mode 0700.
void MakePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) RaiseIoError(errno);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) RaiseIoError(errno);
  if (!S_ISDIR(info.st_mode)) RaiseIoError(ENOTDIR);
  if (info.st_uid != ::geteuid()) RaiseIoError(EACCES);
  if ((info.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0) RaiseIoError(errno);
}

}  // namespace

std::string WindowsDir() {
  std::string base = DataHome();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  MakeFolders(base);
  const std::string dir = base + "/trassa";
  MakePrivateFolder(dir);
  MakePrivateFolder(dir + "/Temp");
  return dir;
}

std::string RecordsDir(const std::string& gameFolder, std::span<const std::string_view> pairNames) {
  // Writing a file there takes both: adding the name and passing through.
  if (::faccessat(AT_FDCWD, gameFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return gameFolder;
  const std::string dir = WindowsDir() + "/records";
  MakePrivateFolder(dir);
  for (const std::string_view name : pairNames) {
    const std::string own = dir + "/" + std::string(name);
    if (!FileExists(own)) CopyFile(gameFolder + "/" + std::string(name), own);
  }
  return dir;
}

std::string CurrentDir() {
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) RaiseIoError(errno);
  return cwd.get();
}

}  // namespace trassa::sys
