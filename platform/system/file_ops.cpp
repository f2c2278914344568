#include "platform/system/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/system/internal/file_io.h"
#include "platform/system/paths.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"

namespace trassa::sys {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Copies the open source into a fresh scratch file and commits it over
// `target`. Returns false on any failure, having removed the scratch file.
bool CopyInto(int source, const std::string& sourcePath, const std::string& target, mode_t mode) {
  const std::string scratch = AtomicScratchPath(target);
  const int out = detail::OpenFile(scratch, O_WRONLY | O_CREAT | O_TRUNC, mode, FileStep::OpenWrite);
  if (out < 0) return false;
  const auto fail = [&](bool open) {
    if (open) ::close(out);
    ::unlink(scratch.c_str());
    return false;
  };
  // The mode is set exactly, whatever the umask took away.
  if (!detail::SetFileMode(out, scratch, mode)) return fail(true);
  std::vector<char> chunk(kChunk);
  for (;;) {
    std::size_t got = 0;
    if (!detail::ReadSome(source, sourcePath, chunk.data(), chunk.size(), got)) return fail(true);
    if (got == 0) break;
    if (!detail::WriteAll(out, scratch, std::string_view(chunk.data(), got))) return fail(true);
  }
  if (!detail::SyncFile(out, scratch)) return fail(true);
  // Closed before the rename: a program copy with a write descriptor still
  // open could not be started (ETXTBSY).
  if (!detail::CloseFile(out, scratch, true)) return fail(false);
  if (!detail::RenameFile(scratch, target)) return fail(false);
  return detail::SyncFolderOf(target);
}

}  // namespace

bool CopyFile(std::string_view from, std::string_view to, CopyKind kind) {
  try {
    const std::string source = ResolvePath(from);
    const std::string target = ResolvePath(to);
    const int in = detail::OpenFile(source, O_RDONLY, 0, FileStep::OpenRead);
    if (in < 0) return false;
    struct stat info {};
    bool ok = ::fstat(in, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
      const mode_t mode = kind == CopyKind::Program ? 0700 : ((info.st_mode & 0777) | 0600);
      ok = CopyInto(in, source, target, mode);
    }
    ::close(in);
    return ok;
  } catch (const std::exception&) {
    // A hook or an allocation that throws: the copy simply did not happen.
    return false;
  }
}

void DeleteFile(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  if (::lstat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) RaiseIoError(EISDIR);
  if (!detail::RemoveFile(resolved)) RaiseIoError(errno);
}

bool FileExists(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  return ::stat(resolved.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string FileSearch(std::string_view name, std::string_view folder) {
  if (FileExists(name)) return std::string(name);
  std::string inFolder = std::string(folder) + std::string(name);
  if (!folder.empty() && FileExists(inFolder)) return inFolder;
  return {};
}

}  // namespace trassa::sys
