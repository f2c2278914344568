// SPDX-License-Identifier: GPL-3.0-or-later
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

// Where the data of an open file ends: at a byte 26 in its last block, or
// at its size.
off_t DataEnd(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  off_t end = info.st_size;
  const off_t scanFrom = std::max<off_t>(0, end - kAppendScan);
  std::string tail(static_cast<std::size_t>(end - scanFrom), '\0');
  if (!tail.empty() && ::pread(fd, tail.data(), tail.size(), scanFrom) == static_cast<ssize_t>(tail.size())) {
    const auto mark = tail.find(kEndOfFile);
    if (mark != std::string::npos) end = scanFrom + static_cast<off_t>(mark);
  }
  return end;
}

}  // namespace

TextFile::TextFile(std::string_view path) : path_(path) {}

TextFile::~TextFile() { Discard(); }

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
  lineCut_ = false;
}

void TextFile::Assign(std::string_view path) {
  if (IsOpen()) RaiseIoError(EBUSY);
  path_ = std::string(path);
}

void TextFile::Reset() {
  if (IsOpen()) Close();
  const std::string resolved = ResolvePath(path_);
  const int fd = detail::OpenForReading(resolved);
  if (fd < 0) RaiseLastError();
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

void TextFile::Rewrite() { OpenForWrite(false); }

void TextFile::Append() { OpenForWrite(true); }

void TextFile::OpenForWrite(bool append) {
  if (IsOpen()) Close();
  const std::string resolved = ResolvePath(path_);
  int old = -1;
  off_t end = 0;
  if (append) {
    old = detail::OpenForReading(resolved);
    if (old < 0) RaiseLastError();
    end = DataEnd(old);
    if (end < 0) {
      const int error = errno;
      ::close(old);
      RaiseIoError(error);
    }
  }
  std::string scratch;
  const int fd = detail::CreateScratch(resolved, 0666, scratch);
  if (fd < 0) {
    const int error = errno;
    if (old >= 0) ::close(old);
    RaiseIoError(error);
  }
  if (old >= 0) {
    // The old content, streamed: a file of any size costs one chunk.
    const bool copied = detail::CopyBytes(old, resolved, fd, scratch, end);
    const int error = errno;
    ::close(old);
    if (!copied) {
      ::close(fd);
      ::unlink(scratch.c_str());
      RaiseIoError(error);
    }
  }
  fd_ = fd;
  openPath_ = resolved;
  scratchPath_ = scratch;
  mode_ = Mode::Output;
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

void TextFile::RequireInput() const {
  if (mode_ == Mode::Closed) throw RunError("File not open");
  if (mode_ != Mode::Input) throw RunError("File not open for input");
}

bool TextFile::Eof() {
  RequireInput();
  if (pos_ >= buffer_.size() && !Fill()) return true;
  return buffer_[pos_] == kEndOfFile;
}

bool TextFile::ReadLnPart(std::string& text, std::size_t limit) {
  RequireInput();
  std::size_t taken = 0;
  bool skipping = false;
  // The text: up to the first CR, LF or end-of-file mark.
  while (!skipping) {
    if (pos_ >= buffer_.size() && !Fill()) return true;
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto stop = std::find_if(begin, buffer_.end(),
                                   [](char c) { return c == '\r' || c == '\n' || c == kEndOfFile; });
    const std::size_t available = static_cast<std::size_t>(stop - begin);
    const std::size_t take = std::min(available, limit - taken);
    text.append(begin, begin + static_cast<std::ptrdiff_t>(take));
    taken += take;
    pos_ += take;
    if (take < available) return false;  // more of this line follows
    if (stop == buffer_.end()) continue;
    if (*stop == kEndOfFile) return true;  // the mark stays: Eof is true from now on
    skipping = true;
  }
  // The next line begins after the following LF; whatever lies between a
  // CR and that LF belongs to no line. The end-of-file mark stops the skip.
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) break;
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto it = std::find_if(begin, buffer_.end(), [](char c) { return c == '\n' || c == kEndOfFile; });
    pos_ = static_cast<std::size_t>(it - buffer_.begin());
    if (it == buffer_.end()) continue;
    if (*it == '\n') ++pos_;
    break;
  }
  return true;
}

std::string TextFile::ReadLn(std::size_t limit) {
  std::string line;
  lineCut_ = false;
  if (ReadLnPart(line, limit)) return line;
  lineCut_ = true;
  std::string dropped;
  while (!ReadLnPart(dropped, kChunk)) dropped.clear();
  return line;
}

std::string TextFile::ReadLn() { return ReadLn(std::string::npos); }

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
  if (!detail::WriteAll(fd_, scratchPath_, buffer_)) {
    const int error = errno;
    buffer_.clear();
    RaiseIoError(error);
  }
  buffer_.clear();
}

void TextFile::Close() {
  if (mode_ == Mode::Closed) throw RunError("File not open");
  if (mode_ == Mode::Input) {
    Discard();
    return;
  }
  try {
    FlushBuffer();
  } catch (const RunError&) {
    Discard();  // also drops the scratch file
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  const bool committed = detail::CommitScratch(fd, scratchPath_, openPath_);
  const int error = errno;
  // Either renamed or already removed: nothing of it is left to drop.
  scratchPath_.clear();
  Discard();
  if (!committed) RaiseIoError(error);
}

}  // namespace trassa::sys
