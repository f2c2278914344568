// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/system/internal/file_io.h"
#include "platform/system/paths.h"
#include "platform/system/run_error.h"

namespace trassa::sys {

// Copies, creates, renames, removes and looks up files, resolving each path before the system or
// the detail layer sees it. Failures of that layer arrive in errno and are raised as RunError, so
// errno has to be read before any cleanup call. New content is first written to a scratch file
// made for the target, and a commit call then gives it the final name. Up to the commit the code
// here closes and unlinks the scratch file itself when a step fails; from the commit on it leaves
// both to that call.
void ReplaceWithCopy(std::string_view from, std::string_view to, CopyKind kind) {
  const std::string source = ResolvePath(from);
  const std::string target = ResolvePath(to);
  const int in = detail::OpenForReading(source);
  if (in < 0) RaiseIoError(errno);
  struct stat info {};
  if (::fstat(in, &info) != 0) {
    // Saved first, as close may overwrite errno.
    const int error = errno;
    ::close(in);
    RaiseIoError(error);
  }
  // A data copy stays readable and writable for its owner: a source of 0444 gives 0644, one of
  // 0755 stays 0755. The mask drops the set-id and sticky bits.
  const mode_t mode = kind == CopyKind::Program ? 0700 : ((info.st_mode & 0777) | 0600);
  std::string scratch;
  const int out = detail::CreateScratch(target, mode, scratch);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    RaiseIoError(error);
  }
  // The mode is set exactly, whatever the umask took away.
  bool ok = detail::SetFileMode(out, scratch, mode) && detail::CopyBytes(in, source, out, scratch);
  // Means something only when ok is false; taken now because the close and unlink below may change
  // errno.
  int error = errno;
  ::close(in);
  if (!ok) {
    ::close(out);
    ::unlink(scratch.c_str());
    RaiseIoError(error);
  }
  ok = detail::CommitScratch(out, scratch, target);
  error = errno;
  if (!ok) RaiseIoError(error);
}

bool CopyFile(std::string_view from, std::string_view to, CopyKind kind) {
  try {
    ReplaceWithCopy(from, to, kind);
    return true;
  } catch (const std::exception&) {
    // A hook or an allocation that throws: the copy simply did not happen.
    return false;
  }
}

void WriteNewFile(std::string_view path, std::string_view bytes) {
  const std::string target = ResolvePath(path);
  std::string scratch;
  const int out = detail::CreateScratch(target, 0644, scratch);
  if (out < 0) RaiseIoError(errno);
  if (!detail::WriteAll(out, scratch, bytes)) {
    const int error = errno;
    ::close(out);
    ::unlink(scratch.c_str());
    RaiseIoError(error);
  }
  if (!detail::CommitScratchAsNew(out, scratch, target)) RaiseIoError(errno);
}

void RenameOver(std::string_view from, std::string_view to) {
  if (!detail::RenameFile(ResolvePath(from), ResolvePath(to))) RaiseIoError(errno);
}

void FlushFolder(std::string_view folder) {
  if (!detail::SyncFolder(ResolvePath(folder))) RaiseIoError(errno);
}

void DeleteFile(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  // lstat looks at a link itself, so a link to a folder is removed as a link and only a real
  // folder is refused. When lstat fails, RemoveFile is left to report the reason.
  if (::lstat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) RaiseIoError(EISDIR);
  if (!detail::RemoveFile(resolved)) RaiseIoError(errno);
}

bool FileExists(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  return ::lstat(resolved.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsRegularFile(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  return ::lstat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FileSearch(std::string_view name, std::string_view folder) {
  if (FileExists(name)) return std::string(name);
  // No slash is put between: "maps/" and "a.txt" give "maps/a.txt", while "maps" would give
  // "mapsa.txt".
  std::string inFolder = std::string(folder) + std::string(name);
  // With an empty folder this would only repeat the first look.
  if (!folder.empty() && FileExists(inFolder)) return inFolder;
  return {};
}

namespace {

// Removes the entries of `folder` that `leftover` picks.  `resolved` is the
// path the folder came from, for a bare name the current folder.
template <typename Picks>
void RemoveLeftoversIn(const std::string& resolved, const std::string& folder, Picks leftover) {
  // The names are gathered first and removed after the folder is closed, so no removal changes the
  // folder while readdir walks it.
  std::vector<std::string> leftovers;
  {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) {
      // No folder at that path means no leftovers, which is success.
      if (errno == ENOENT || errno == ENOTDIR) return;
      RaiseIoError(errno);
    }
    while (const dirent* entry = ::readdir(dir.get())) {
      if (leftover(std::string_view(entry->d_name))) leftovers.emplace_back(entry->d_name);
    }
  }
  for (const std::string& leftover : leftovers) {
    const std::string leftoverPath = resolved.find('/') == std::string::npos
                                         ? leftover
                                         : detail::InFolder(folder, leftover);
    // An entry that vanished meanwhile counts as removed; any other failure stops here and leaves
    // the later names in place.
    if (!detail::RemoveFile(leftoverPath) && errno != ENOENT) RaiseIoError(errno);
  }
}

}  // namespace

void RemoveScratchLeftovers(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  const std::string name = detail::NameOf(resolved);
  RemoveLeftoversIn(resolved, detail::FolderOf(resolved),
                    [&name](std::string_view entry) { return detail::IsScratchName(entry, name); });
}

void RemoveEveryScratchLeftover(std::string_view folder) {
  // The slash makes the path end in the folder itself, and makes RemoveLeftoversIn put the folder
  // before each name even when a bare folder name was given.
  const std::string resolved = ResolvePath(folder) + "/";
  RemoveLeftoversIn(resolved, detail::FolderOf(resolved), [](std::string_view entry) {
    // The name is what stands between the dot and the scratch ending.
    for (const std::size_t ending : {detail::kScratchNameEnd, std::size_t{5}}) {
      // The size check leaves at least one byte for the name and keeps the subtraction from
      // wrapping: with an ending of 5, an entry of 12 bytes gives a name of 6, and one of 6 bytes
      // is passed over.
      if (entry.size() > ending + 1 && detail::IsScratchName(entry, entry.substr(1, entry.size() - 1 - ending))) {
        return true;
      }
    }
    return false;
  });
}

}  // namespace trassa::sys
