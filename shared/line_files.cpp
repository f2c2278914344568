/*
 * Does the text and whole-file work behind the records and hand-over files. Line and text calls go
 * through sys::TextFile, while copying, renaming and folder flushing use POSIX calls directly and
 * turn errno into a raised error. A copy travels from memory into a flushed scratch file, which
 * becomes the target by rename. RenameOver stops at the rename, so a caller who needs it durable
 * calls FlushFolder afterwards.
 */
#include "shared/line_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/system/convert.h"
#include "platform/system/file_faults.h"
#include "platform/system/file_ops.h"
#include "platform/system/paths.h"
#include "platform/system/run_error.h"

namespace trassa::shared {
namespace {

// Runs one step of our own raw file operations through the file layer's
// fault hook, as the file layer's steps do: an injected errno fails the step.
void AskHook(sys::FileStep step, const std::string& path) {
  if (const int injected = sys::AskFaultHook(step, path); injected != 0) {
    sys::RaiseIoError(injected);
  }
}

// A descriptor closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Hands the descriptor to the caller and leaves -1 behind, so the destructor has nothing left to
  // close.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Expects a path with forward slashes: "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives
// ".", the current folder.
std::string FolderOf(const std::string& resolvedPath) {
  const std::size_t slash = resolvedPath.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : resolvedPath.substr(0, slash);
}

void FlushResolvedFolder(const std::string& folder) {
  AskHook(sys::FileStep::FlushFolder, folder);
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failed open skips fsync, so errno belongs to whichever call failed; it is read before the
  // destructor's close could change it.
  if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
    sys::RaiseIoError(errno);
  }
}

std::string ReadAllBytes(const std::string& resolvedPath) {
  AskHook(sys::FileStep::OpenRead, resolvedPath);
  Descriptor fd(::open(resolvedPath.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    sys::RaiseIoError(errno);
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    AskHook(sys::FileStep::Read, resolvedPath);
    // One read may return less than asked, so only 0 means the end: 70000 bytes can arrive as
    // 65536, 4464, then 0.
    const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      sys::RaiseIoError(errno);
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

void WriteAllBytes(int fd, const std::string& path, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    AskHook(sys::FileStep::Write, path);
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      // An interrupted call wrote nothing, so the same range is tried again, passing the hook once
      // more.
      if (errno == EINTR) continue;
      sys::RaiseIoError(errno);
    }
    // A short write only moves the start: if 6 of 10 bytes went out, the next round offers the
    // remaining 4.
    done += static_cast<std::size_t>(wrote);
  }
}

}  // namespace

std::vector<std::string> ReadLines(const std::string& path) {
  sys::TextFile file(path);
  file.Reset();
  std::vector<std::string> lines;
  while (!file.Eof()) {
    lines.push_back(file.ReadLn());
  }
  file.Close();
  return lines;
}

void ReplaceLines(const std::string& path, const std::vector<std::string>& lines) {
  sys::TextFile file(path);
  file.Rewrite(sys::WriteMode::Atomic);
  for (const std::string& line : lines) {
    file.WriteLn(line);
  }
  file.Close();
}

void ReplaceText(const std::string& path, std::string_view text) {
  sys::TextFile file(path);
  file.Rewrite(sys::WriteMode::Atomic);
  file.Write(text);
  file.Close();
}

void CreateEmpty(const std::string& path) {
  sys::TextFile file(path);
  file.Rewrite();
  file.Close();
}

void AppendText(const std::string& path, std::string_view text) {
  // Atomic, so an append that fails half way leaves the file as it was and a
  // retried hand-off does not add its lines twice.
  sys::TextFile file(path);
  file.Append(sys::WriteMode::Atomic);
  file.Write(text);
  file.Close();
}

LineReader::LineReader(const std::string& path) : file_(path) { file_.Reset(); }

std::string LineReader::Next() { return file_.ReadLn(); }

void LineReader::Close() { file_.Close(); }

bool FileExists(const std::string& path) { return sys::FileExists(path); }

void RemoveFile(const std::string& path) { sys::DeleteFile(path); }

void RemoveUnfinishedRewrites(const std::string& path) {
  // Derived from the resolved path exactly as in CopyReplacing; another spelling of the path could
  // miss the scratch file left there.
  const std::string scratch = sys::AtomicScratchPath(sys::ResolvePath(path));
  if (sys::FileExists(scratch)) {
    sys::DeleteFile(scratch);
  }
}

void CopyReplacing(const std::string& from, const std::string& to) {
  // The source is read completely before the scratch file is opened, so an unreadable source
  // creates nothing beside the target.
  const std::string bytes = ReadAllBytes(sys::ResolvePath(from));
  const std::string target = sys::ResolvePath(to);
  const std::string scratch = sys::AtomicScratchPath(target);
  try {
    AskHook(sys::FileStep::OpenWrite, scratch);
    // O_TRUNC empties a scratch file left by an interrupted copy. Mode 0600 applies only when the
    // file is created here, and the rename carries the scratch file's mode over to the target.
    Descriptor fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Get() < 0) {
      sys::RaiseIoError(errno);
    }
    WriteAllBytes(fd.Get(), scratch, bytes);
    AskHook(sys::FileStep::Flush, scratch);
    // Must come before the rename, or a crash could leave the target's name on contents that never
    // reached the disk.
    if (::fsync(fd.Get()) != 0) {
      sys::RaiseIoError(errno);
    }
    AskHook(sys::FileStep::Close, scratch);
    // Closed by hand because the destructor ignores close errors; releasing first prevents a
    // second close of the same number.
    if (::close(fd.Release()) != 0) {
      sys::RaiseIoError(errno);
    }
    AskHook(sys::FileStep::Rename, target);
    if (::rename(scratch.c_str(), target.c_str()) != 0) {
      sys::RaiseIoError(errno);
    }
  } catch (...) {
    ::unlink(scratch.c_str());
    throw;
  }
  // Runs after the try block because the scratch name no longer exists once the rename has
  // succeeded.
  FlushResolvedFolder(FolderOf(target));
}

bool TryCopyReplacing(const std::string& from, const std::string& to) {
  return sys::CopyFile(from, to);
}

// Both paths must lie on one file system, since rename does not copy across them and would raise
// here.
void RenameOver(const std::string& from, const std::string& to) {
  const std::string source = sys::ResolvePath(from);
  const std::string target = sys::ResolvePath(to);
  AskHook(sys::FileStep::Rename, target);
  if (::rename(source.c_str(), target.c_str()) != 0) {
    sys::RaiseIoError(errno);
  }
}

void FlushFolder(const std::string& folder) { FlushResolvedFolder(sys::ResolvePath(folder)); }

std::string DecimalText(int value) { return sys::IntToStr(value); }

int DecimalValue(std::string_view text) { return sys::StrToInt(text); }

}  // namespace trassa::shared
