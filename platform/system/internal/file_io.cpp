// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/internal/file_io.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace trassa::sys::detail {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kScratchEnd = ".part";
// The header's kScratchNameEnd counts this length and kScratchEnd's as 1 + 6 + 5, so a change here
// has to be made there too.
constexpr std::size_t kScratchLetters = 6;
constexpr std::string_view kScratchAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Tries before a scratch name is given up on; each collides only when
// someone else holds that very name.
constexpr int kScratchTries = 100;

// True when the hook lets the step run; otherwise errno holds its error.
bool Allowed(FileStep step, const std::string& path) {
  const int injected = AskFaultHook(step, path);
  if (injected == 0) return true;
  errno = injected;
  return false;
}

// Adds close-on-exec to every open and retries when a signal interrupts it. `mode` counts only
// when the flags hold O_CREAT.
int OpenRaw(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string ScratchLetters() {
  std::array<unsigned char, kScratchLetters> random{};
  if (::getrandom(random.data(), random.size(), GRND_NONBLOCK) != static_cast<ssize_t>(random.size())) {
    // No entropy yet (very early boot): names still differ per process and
    // per call, and O_EXCL keeps them safe whatever they are.
    static unsigned counter = 0;
    unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
    for (auto& byte : random) {
      seed = seed * 1103515245u + 12345u;
      byte = static_cast<unsigned char>(seed >> 16);
    }
  }
  std::string letters;
  // The alphabet has 62 characters, so byte 65 gives index 3, 'D'.
  for (const unsigned char byte : random) letters.push_back(kScratchAlphabet[byte % kScratchAlphabet.size()]);
  return letters;
}

}  // namespace

int OpenForReading(const std::string& path) {
  if (!Allowed(FileStep::OpenRead, path)) return -1;
  const int fd = OpenRaw(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW, 0);
  if (fd < 0) return -1;
  // The kind is checked on the open descriptor, not on the path, so the file that was checked is
  // the very one that gets read.
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    error = EACCES;
  } else if (::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
    // F_SETFL ignores the access mode, so O_RDONLY here just clears O_NONBLOCK and later reads
    // block as usual.
    error = errno;
  }
  if (error != 0) {
    ::close(fd);
    // close may change errno, so the first error is put back for the caller.
    errno = error;
    return -1;
  }
  return fd;
}

int OpenLockFile(const std::string& path) {
  // No O_EXCL: programs that race to create the lock file must all end up with the same file, or
  // their locks would not exclude each other.
  const int fd = OpenRaw(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    error = EACCES;
  }
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int OpenFolderLockFile(const std::string& folder, const std::string& name) {
  // The folder is held open so that its mode, its owner and the lock file inside it all belong to
  // one folder, even if the path is renamed meanwhile. A link to a folder is followed here.
  const int dir = OpenRaw(folder, O_RDONLY | O_DIRECTORY, 0);
  if (dir < 0) return -1;
  struct stat place {};
  if (::fstat(dir, &place) != 0) {
    const int error = errno;
    ::close(dir);
    errno = error;
    return -1;
  }
  // Each class that may write the folder gets read and write: folder 0755 gives 0600, 0775 gives
  // 0660, 0777 gives 0666.
  mode_t mode = 0;
  if ((place.st_mode & S_IWUSR) != 0) mode |= 0600;
  if ((place.st_mode & S_IWGRP) != 0) mode |= 0060;
  if ((place.st_mode & S_IWOTH) != 0) mode |= 0006;
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  bool created = true;
  int fd;
  do {
    // The exclusive try comes first because its outcome tells whether this call made the file, and
    // the owner and mode steps below differ for a new and an old one.
    fd = ::openat(dir, name.c_str(), flags | O_CREAT | O_EXCL, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    do {
      fd = ::openat(dir, name.c_str(), flags, 0);
    } while (fd < 0 && errno == EINTR);
  }
  int error = fd < 0 ? errno : 0;
  ::close(dir);
  struct stat info {};
  if (error == 0 && ::fstat(fd, &info) != 0) error = errno;
  if (error == 0 && !S_ISREG(info.st_mode)) error = EACCES;
  if (error == 0 && created && ::geteuid() == 0 && info.st_uid != place.st_uid &&
      ::fchown(fd, place.st_uid, place.st_gid) != 0) {
    error = errno;
  }
  if (error == 0 && !created) {
    // Once group or others may write the folder, the lock file may have been made by any of them,
    // so its owner is checked only when neither can.
    const bool othersWrite = (place.st_mode & 022) != 0;
    if (!othersWrite && info.st_uid != place.st_uid && info.st_uid != 0) error = EACCES;
  }
  // The umask may have taken bits off a new one; an old one may grant too
  // much.  Either way it gets the folder's mode.
  if (error == 0 && (info.st_mode & 07777) != mode && (created || (info.st_mode & 07777 & ~mode) != 0) &&
      ::fchmod(fd, mode) != 0) {
    error = created ? errno : EACCES;
  }
  if (error != 0) {
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int CreateScratch(const std::string& target, mode_t mode, std::string& scratchPath) {
  // A folder in the file's place could never be replaced: say so at once.
  struct stat existing {};
  // lstat does not follow a link, so a link to a folder passes here, and a replacing commit then
  // replaces the link itself.
  if (::lstat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  const std::string folder = FolderOf(target);
  const std::string prefix = "." + NameOf(target) + ".";
  for (int attempt = 0; attempt < kScratchTries; ++attempt) {
    // For "save.dat" this gives a name such as ".save.dat.Ab3xYz.part". It lies in the target's
    // own folder, since a rename cannot cross file systems.
    std::string path = InFolder(folder, prefix + ScratchLetters() + std::string(kScratchEnd));
    // FolderOf turns a bare name into ".", so the "./" that InFolder put in front is taken off
    // again.
    if (target.find('/') == std::string::npos) path = NameOf(path);
    if (!Allowed(FileStep::OpenWrite, path)) return -1;
    const int fd = OpenRaw(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd >= 0) {
      scratchPath = std::move(path);
      return fd;
    }
    // Only a taken name is worth another try; any other error would come back with new letters as
    // well.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

namespace {

// Gives the scratch file `target`'s name only where nothing has it.
bool RenameAsNew(const std::string& from, const std::string& to) {
  if (!Allowed(FileStep::Rename, to)) return false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // A file system without the exclusive rename: a new link never replaces
  // anything either.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Between link and unlink the file has both names. Once the link exists the target is in place,
  // so the result no longer depends on the unlink.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// The order matters: the content is flushed before the name moves, so a crash should leave the old
// file or the whole new one under `target`, not a partly written one.
bool Commit(int fd, const std::string& scratchPath, const std::string& target, bool replace) {
  // Keeps the errno of the step that failed, which close and unlink could overwrite. `open` is
  // false once CloseFile has run: the number may by then belong to another file opened by another
  // thread.
  const auto fail = [&](bool open) {
    const int error = errno;
    if (open) ::close(fd);
    ::unlink(scratchPath.c_str());
    errno = error;
    return false;
  };
  if (!SyncFile(fd, scratchPath)) return fail(true);
  // Closed before the rename: a program copy with a write descriptor still
  // open could not be started (ETXTBSY).
  if (!CloseFile(fd, scratchPath, true)) return fail(false);
  if (!(replace ? RenameFile(scratchPath, target) : RenameAsNew(scratchPath, target))) return fail(false);
  // Past the rename nothing is cleaned up, as the scratch name is gone; false here means the new
  // name may not yet be on disk.
  return SyncFolderOf(target);
}

}  // namespace

bool CommitScratch(int fd, const std::string& scratchPath, const std::string& target) {
  return Commit(fd, scratchPath, target, true);
}

bool CommitScratchAsNew(int fd, const std::string& scratchPath, const std::string& target) {
  return Commit(fd, scratchPath, target, false);
}

bool IsScratchName(std::string_view entry, std::string_view name) {
  // The leading dot and the name, then either ".part" alone (the fixed name
  // earlier versions used) or "." and the random letters before it.
  if (entry.size() < name.size() + 1 + kScratchEnd.size() || entry[0] != '.') return false;
  if (entry.substr(1, name.size()) != name) return false;
  std::string_view rest = entry.substr(1 + name.size());
  if (rest == kScratchEnd) return true;
  if (rest.size() != 1 + kScratchLetters + kScratchEnd.size() || rest[0] != '.') return false;
  if (rest.substr(1 + kScratchLetters) != kScratchEnd) return false;
  for (const char c : rest.substr(1, kScratchLetters)) {
    if (kScratchAlphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Success with `got` at 0 means the end of the file when `size` is not 0. Fewer bytes than asked
// for is no error, so callers loop.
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
  // A write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
  // other 6. The hook is asked each round, and not at all for empty data.
  while (!data.empty()) {
    if (!Allowed(FileStep::Write, path)) return false;
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this a write that takes nothing would repeat for ever; it is reported as a full
    // disk.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool CopyBytes(int from, const std::string& fromPath, int to, const std::string& toPath, off_t length) {
  std::vector<char> chunk(kChunk);
  // A negative length becomes the largest size_t, so the end of the file stops the loop. A length
  // of 100000 is read as at most 65536 bytes, then the remaining 34464 if that read was full.
  std::size_t left = length < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(length);
  while (left > 0) {
    std::size_t got = 0;
    if (!ReadSome(from, fromPath, chunk.data(), std::min(chunk.size(), left), got)) return false;
    if (got == 0) {
      if (length < 0) return true;
      errno = EIO;  // a file that shrank under us
      return false;
    }
    if (!WriteAll(to, toPath, std::string_view(chunk.data(), got))) return false;
    left -= got;
  }
  return true;
}

bool SyncFile(int fd, const std::string& path) {
  if (!Allowed(FileStep::Flush, path)) return false;
  return ::fsync(fd) == 0;
}

// The hook is asked only for written files, and its error takes precedence over the result of the
// real close.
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

// Flushing a file does not cover its folder entry, so a rename is durable only after the folder
// itself is flushed.
bool SyncFolder(const std::string& folder) {
  if (!Allowed(FileStep::FlushFolder, folder)) return false;
  const int fd = OpenRaw(folder, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

bool SyncFolderOf(const std::string& path) { return SyncFolder(FolderOf(path)); }

bool RemoveFile(const std::string& path) {
  if (!Allowed(FileStep::Delete, path)) return false;
  return ::unlink(path.c_str()) == 0;
}

// The umask does not apply to fchmod, so the file gets exactly `mode`, unlike the creation mode
// given to CreateScratch.
bool SetFileMode(int fd, const std::string& path, mode_t mode) {
  if (!Allowed(FileStep::SetMode, path)) return false;
  return ::fchmod(fd, mode) == 0;
}

// "a/b/c" gives "a/b", and "/a" gives "/" rather than an empty string.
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

// A folder ending in "/" gets no second one, so "/" and "a" give "/a". An empty folder also yields
// "/a", so callers pass "." for the current one.
std::string InFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace trassa::sys::detail
