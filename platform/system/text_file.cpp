#include "platform/system/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/internal/file_io.h"
#include "platform/system/paths.h"
#include "platform/system/run_error.h"

namespace trassa::sys {
namespace {

constexpr char kEndOfFile = 26;
constexpr std::size_t kChunk = 64 * 1024;
// The runtime looked for the end-of-file mark only in the last block.
constexpr off_t kAppendScan = 128;

[[noreturn]] void RaiseLastError() { RaiseIoError(errno); }

// The status of a file just opened for reading or writing.  A folder is
// refused (EISDIR), as is a failed status; either way the descriptor is
// closed before the error is raised.
struct stat StatOfOpenFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    RaiseIoError(error);
  }
  return info;
}

}  // namespace

std::string AtomicScratchPath(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  const std::string folder = detail::FolderOf(resolved);
  std::string name = ".";
  name += detail::NameOf(resolved);
  name += ".part";
  if (resolved.find('/') == std::string::npos) return name;
  std::string scratch = folder;
  if (folder != "/") scratch += '/';
  scratch += name;
  return scratch;
}

TextFile::TextFile(std::string_view path) : path_(path) {}

TextFile::~TextFile() {
  if (mode_ == Mode::Output && scratchPath_.empty()) {
    // What a handler wrote before it failed stays.
    try {
      FlushBuffer();
    } catch (const RunError&) {
    }
  }
  Discard();
}

void TextFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  if (!scratchPath_.empty()) ::unlink(scratchPath_.c_str());
  fd_ = -1;
  mode_ = Mode::Closed;
  scratchPath_.clear();
  openPath_.clear();
  buffer_.clear();
  pos_ = 0;
  atEnd_ = false;
}

void TextFile::Assign(std::string_view path) {
  if (IsOpen()) RaiseIoError(EBUSY);
  path_ = std::string(path);
}

void TextFile::Reset() {
  if (IsOpen()) Close();
  const std::string resolved = ResolvePath(path_);
  const int fd = detail::OpenFile(resolved, O_RDONLY, 0, FileStep::OpenRead);
  if (fd < 0) RaiseLastError();
  StatOfOpenFile(fd);
  fd_ = fd;
  openPath_ = resolved;
  mode_ = Mode::Input;
}

bool TextFile::TryReset() {
  try {
    Reset();
    return true;
  } catch (const RunError&) {
    return false;
  }
}

void TextFile::Rewrite(WriteMode mode) { OpenForWrite(false, mode); }

void TextFile::Append(WriteMode mode) { OpenForWrite(true, mode); }

void TextFile::OpenForWrite(bool append, WriteMode mode) {
  if (IsOpen()) Close();
  const std::string resolved = ResolvePath(path_);
  std::string kept;  // old content carried into an atomic append
  if (append) {
    const int fd = detail::OpenFile(resolved, mode == WriteMode::Atomic ? O_RDONLY : O_RDWR, 0,
                                    mode == WriteMode::Atomic ? FileStep::OpenRead : FileStep::OpenWrite);
    if (fd < 0) RaiseLastError();
    const struct stat info = StatOfOpenFile(fd);
    // Find the end-of-file mark, if any, in the last block.
    off_t end = info.st_size;
    const off_t scanFrom = std::max<off_t>(0, end - kAppendScan);
    std::string tail(static_cast<std::size_t>(end - scanFrom), '\0');
    if (!tail.empty() && ::pread(fd, tail.data(), tail.size(), scanFrom) == static_cast<ssize_t>(tail.size())) {
      const auto mark = tail.find(kEndOfFile);
      if (mark != std::string::npos) end = scanFrom + static_cast<off_t>(mark);
    }
    if (mode == WriteMode::Direct) {
      if (end != info.st_size) {
        if (AskFaultHook(FileStep::Write, resolved) != 0 || ::ftruncate(fd, end) != 0) {
          const int error = errno;
          ::close(fd);
          RaiseIoError(error);
        }
      }
      if (::lseek(fd, 0, SEEK_END) < 0) {
        const int error = errno;
        ::close(fd);
        RaiseIoError(error);
      }
      fd_ = fd;
      openPath_ = resolved;
      mode_ = Mode::Output;
      return;
    }
    kept.resize(static_cast<std::size_t>(end));
    std::size_t done = 0;
    while (done < kept.size()) {
      std::size_t got = 0;
      const bool ok = detail::ReadSome(fd, resolved, kept.data() + done, kept.size() - done, got);
      if (!ok || got == 0) {
        const int error = ok ? EIO : errno;  // a file that shrank under us
        ::close(fd);
        RaiseIoError(error);
      }
      done += got;
    }
    ::close(fd);
  }

  if (mode == WriteMode::Direct) {
    const int fd = detail::OpenFile(resolved, O_WRONLY | O_CREAT | O_TRUNC, 0666, FileStep::OpenWrite);
    if (fd < 0) RaiseLastError();
    fd_ = fd;
    openPath_ = resolved;
    mode_ = Mode::Output;
    return;
  }
  const std::string scratch = AtomicScratchPath(resolved);
  const int fd = detail::OpenFile(scratch, O_WRONLY | O_CREAT | O_TRUNC, 0666, FileStep::OpenWrite);
  if (fd < 0) RaiseLastError();
  fd_ = fd;
  openPath_ = resolved;
  scratchPath_ = scratch;
  mode_ = Mode::Output;
  buffer_ = std::move(kept);
}

bool TextFile::Fill() {
  if (atEnd_) return false;
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  std::size_t got = 0;
  if (!detail::ReadSome(fd_, openPath_, buffer_.data() + old, kChunk, got)) {
    const int error = errno;
    buffer_.resize(old);
    RaiseIoError(error);
  }
  buffer_.resize(old + got);
  if (got == 0) atEnd_ = true;
  return got > 0;
}

bool TextFile::Eof() {
  if (mode_ == Mode::Closed) throw RunError("File not open");
  if (mode_ != Mode::Input) throw RunError("File not open for input");
  if (pos_ >= buffer_.size() && !Fill()) return true;
  return buffer_[pos_] == kEndOfFile;
}

std::string TextFile::ReadLn() {
  if (mode_ == Mode::Closed) throw RunError("File not open");
  if (mode_ != Mode::Input) throw RunError("File not open for input");
  std::string line;
  // The text: up to the first CR, LF or end-of-file mark.
  char stop = 0;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return line;
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto it = std::find_if(begin, buffer_.end(),
                                 [](char c) { return c == '\r' || c == '\n' || c == kEndOfFile; });
    line.append(begin, it);
    pos_ = static_cast<std::size_t>(it - buffer_.begin());
    if (it != buffer_.end()) {
      stop = *it;
      break;
    }
  }
  if (stop == kEndOfFile) return line;  // the mark stays: Eof is true from now on
  // The next line begins after the following LF; whatever lies between a
  // CR and that LF belongs to no line. The end-of-file mark stops the skip.
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return line;
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto it = std::find_if(begin, buffer_.end(), [](char c) { return c == '\n' || c == kEndOfFile; });
    pos_ = static_cast<std::size_t>(it - buffer_.begin());
    if (it == buffer_.end()) continue;
    if (*it == '\n') ++pos_;
    return line;
  }
}

void TextFile::Write(std::string_view text) {
  if (mode_ == Mode::Closed) throw RunError("File not open");
  if (mode_ != Mode::Output) throw RunError("File not open for output");
  buffer_.append(text);
  if (buffer_.size() >= kChunk) FlushBuffer();
}

void TextFile::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFile::FlushBuffer() {
  if (mode_ != Mode::Output || buffer_.empty()) return;
  const std::string target = scratchPath_.empty() ? openPath_ : scratchPath_;
  if (!detail::WriteAll(fd_, target, buffer_)) {
    const int error = errno;
    buffer_.clear();
    RaiseIoError(error);
  }
  buffer_.clear();
}

void TextFile::Close() {
  if (mode_ == Mode::Closed) throw RunError("File not open");
  if (mode_ == Mode::Input) {
    ::close(fd_);
    fd_ = -1;
    Discard();
    return;
  }
  const bool atomic = !scratchPath_.empty();
  const std::string target = atomic ? scratchPath_ : openPath_;
  try {
    FlushBuffer();
    if (atomic && !detail::SyncFile(fd_, target)) RaiseLastError();
  } catch (const RunError&) {
    Discard();  // also drops the scratch file of an atomic rewrite
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  if (!detail::CloseFile(fd, target, true)) {
    const int error = errno;
    Discard();
    RaiseIoError(error);
  }
  if (atomic) {
    if (!detail::RenameFile(scratchPath_, openPath_)) {
      const int error = errno;
      Discard();
      RaiseIoError(error);
    }
    scratchPath_.clear();  // committed: nothing left to drop
    if (!detail::SyncFolderOf(openPath_)) {
      const int error = errno;
      Discard();
      RaiseIoError(error);
    }
  }
  Discard();
}

}  // namespace trassa::sys
