// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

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
  stopped_ = false;
  readable_ = std::numeric_limits<std::uint64_t>::max();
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
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, readable_));
  if (want == 0) {
    atEnd_ = true;
    return false;
  }
  const std::size_t old = buffer_.size();
  buffer_.resize(old + want);
  std::size_t got = 0;
  if (!detail::ReadSome(fd_, openPath_, buffer_.data() + old, want, got)) {
    const int error = errno;
    buffer_.resize(old);
    RaiseIoError(error);
  }
  buffer_.resize(old + got);
  readable_ -= got;
  if (got == 0) atEnd_ = true;
  return got > 0;
}

void TextFile::StopReading() {
  buffer_.clear();
  pos_ = 0;
  atEnd_ = true;
  stopped_ = true;
}

void TextFile::StopReadingAfter(std::uint64_t bytes) {
  RequireInput();
  readable_ = bytes;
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

namespace {

bool EndsText(char c) { return c == '\r' || c == '\n' || c == kEndOfFile; }

}  // namespace

// Appends the line's text, up to `limit` bytes in all; true when the text
// ended (the reader stands at its CR, LF or mark, or at the end of the
// data), false when the limit came first.
bool TextFile::TakeText(std::string& text, std::size_t limit) {
  std::size_t taken = 0;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return true;
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto stop = std::find_if(begin, buffer_.end(), EndsText);
    const auto available = static_cast<std::size_t>(stop - begin);
    const std::size_t take = std::min(available, limit - taken);
    text.append(begin, begin + static_cast<std::ptrdiff_t>(take));
    taken += take;
    pos_ += take;
    if (take < available) return false;  // more of this line follows
    if (stop != buffer_.end()) return true;
  }
}

// Reads past the rest of the line's text, at most `budget` bytes (counted
// down); false when the budget ran out before the text ended.
bool TextFile::SkipText(std::size_t& budget) {
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return true;
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto stop = std::find_if(begin, buffer_.end(), EndsText);
    const auto available = static_cast<std::size_t>(stop - begin);
    if (available > budget) return false;
    budget -= available;
    pos_ += available;
    if (stop != buffer_.end()) return true;
  }
}

// At the end of a line's text: moves to where the next line begins, after
// the following LF; whatever lies between a CR and that LF belongs to no
// line, and at most `budget` bytes of it are passed (counted down): false
// when the budget ran out first.  The end-of-file mark stays where it is.
bool TextFile::SkipLineEnd(std::size_t& budget) {
  if (pos_ >= buffer_.size() && !Fill()) return true;
  const char end = buffer_[pos_];
  if (end == kEndOfFile) return true;  // Eof is true from now on
  ++pos_;
  if (end == '\n') return true;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return true;
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto it = std::find_if(begin, buffer_.end(), [](char c) { return c == '\n' || c == kEndOfFile; });
    const auto passed = static_cast<std::size_t>(it - begin);
    if (passed > budget) return false;
    budget -= passed;
    pos_ += passed;
    if (it == buffer_.end()) continue;
    if (*it == '\n') ++pos_;
    return true;
  }
}

bool TextFile::ReadLnPart(std::string& text, std::size_t limit) {
  RequireInput();
  if (!TakeText(text, limit)) return false;
  std::size_t unbounded = std::numeric_limits<std::size_t>::max();
  SkipLineEnd(unbounded);
  return true;
}

std::string TextFile::ReadLn(std::size_t limit) {
  RequireInput();
  std::string line;
  std::size_t budget = kLineRunOn;
  lineCut_ = !TakeText(line, limit);
  if ((lineCut_ && !SkipText(budget)) || !SkipLineEnd(budget)) StopReading();
  return line;
}

std::string TextFile::ReadLn() {
  std::string line;
  ReadLnPart(line, std::string::npos);
  lineCut_ = false;
  return line;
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
