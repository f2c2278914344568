#include "platform/system/internal/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace trassa::sys::detail {
namespace {

// True when the hook lets the step run; otherwise errno holds its error.
bool Allowed(FileStep step, const std::string& path) {
  const int injected = AskFaultHook(step, path);
  if (injected == 0) return true;
  errno = injected;
  return false;
}

}  // namespace

int OpenFile(const std::string& path, int flags, mode_t mode, FileStep step) {
  if (!Allowed(step, path)) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool ReadSome(int fd, const std::string& path, char* data, std::size_t size, std::size_t& got) {
  got = 0;
  if (!Allowed(FileStep::Read, path)) return false;
  ssize_t n;
  do {
    n = ::read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  got = static_cast<std::size_t>(n);
  return true;
}

bool WriteAll(int fd, const std::string& path, std::string_view data) {
  while (!data.empty()) {
    if (!Allowed(FileStep::Write, path)) return false;
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SyncFile(int fd, const std::string& path) {
  if (!Allowed(FileStep::Flush, path)) return false;
  return ::fsync(fd) == 0;
}

bool CloseFile(int fd, const std::string& path, bool written) {
  // The descriptor is released whatever the hook says, so nothing leaks.
  const int injected = written ? AskFaultHook(FileStep::Close, path) : 0;
  const int result = ::close(fd);
  if (injected != 0) {
    errno = injected;
    return false;
  }
  // Linux releases the descriptor even when close reports EINTR.
  return result == 0 || errno == EINTR;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (!Allowed(FileStep::Rename, to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (!Allowed(FileStep::FlushFolder, folder)) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

bool RemoveFile(const std::string& path) {
  if (!Allowed(FileStep::Delete, path)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool SetFileMode(int fd, const std::string& path, mode_t mode) {
  if (!Allowed(FileStep::SetMode, path)) return false;
  return ::fchmod(fd, mode) == 0;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace trassa::sys::detail
