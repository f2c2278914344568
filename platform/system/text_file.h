// SPDX-License-Identifier: GPL-3.0-or-later
// A text file in the runtime's style: single bytes, lines written with
// CR LF; a line's text ends at its first CR or LF and the next line begins
// after the following LF (so after a lone CR the rest up to the next LF is
// skipped); byte 26 ends the file; a last line without a line end is read
// whole. Every failure raises RunError with the runtime's message; using a
// file that is not open, or open the other way, raises "File not open",
// "File not open for input" or "File not open for output".
//
// The file is opened as every file of the game is (internal/file_io.h):
// reading takes only a regular file, never through a link and never
// blocking ("File access denied" otherwise); writing always goes to a new
// scratch file beside the file, which Close() flushes, renames over the file
// and commits by flushing the folder. A file destroyed or failing before
// that leaves the old file untouched, so what is on disk is always either
// the old content or the new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trassa::sys {

// How far past a bounded read's limit a line's end is looked for.
inline constexpr std::size_t kLineRunOn = 64 * 1024;

class TextFile {
 public:
  explicit TextFile(std::string_view path);
  ~TextFile();  // closes quietly; an uncommitted rewrite is dropped
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // The file's name as given (ResolvePath applies when it is opened).
  const std::string& Path() const { return path_; }

  void Reset();     // open for reading
  bool TryReset();  // the same, false instead of raising
  // Create or truncate: the file holds what is written until Close().
  void Rewrite();
  // Opens an existing file for writing at its end ("File not found" when
  // missing). A byte 26 in its last 128 bytes is the file's end: the file is
  // cut there first. The old content is copied into the scratch file.
  void Append();

  // The whole line, however long (for readers that take every byte).
  std::string ReadLn();  // "" at the end of the file
  // A bounded read of the next line: keeps at most `limit` bytes of its
  // text, and looks for the line's end at most kLineRunOn bytes further
  // (the text beyond the limit and whatever lies between a CR and the next
  // LF both count).  A line whose end lies further stops the reading there:
  // the file then reads as ended (Eof() is true, later lines are ""),
  // however much it still holds.  So a line costs at most `limit` bytes of
  // memory and at most limit + kLineRunOn bytes (and one buffer) of reading,
  // whatever the file's size.  LineCut() tells whether text was dropped.
  std::string ReadLn(std::size_t limit);
  bool LineCut() const { return lineCut_; }
  // Whether a bounded read stopped the reading: the file holds more than
  // was read.
  bool ReadingStopped() const { return stopped_; }
  // Streams one line in pieces: appends at most `limit` bytes of the line's
  // text to `text` and returns true when the line is complete (the next call
  // reads the next line), false when more of this line follows.  A line is
  // read to its end however long; a reader that must stop at a cap sets one
  // with StopReadingAfter.
  bool ReadLnPart(std::string& text, std::size_t limit);
  // From now on at most `bytes` more bytes are read from the file; there it
  // reads as ended.  Raises "File not open for input" as reading does.
  void StopReadingAfter(std::uint64_t bytes);
  bool Eof();  // at the end of the data or at a byte 26

  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});  // text, then CR LF

  // Writes what is buffered and closes (commits a rewrite). Raises on
  // failure, the file then being closed all the same.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  enum class Mode { Closed, Input, Output };

  void RequireInput() const;
  void OpenForWrite(bool append);
  bool Fill();
  bool TakeText(std::string& text, std::size_t limit);
  bool SkipText(std::size_t& budget);
  bool SkipLineEnd(std::size_t& budget);
  void StopReading();
  void FlushBuffer();
  void Discard() noexcept;

  std::string path_;
  std::string openPath_;     // resolved path of the open file
  std::string scratchPath_;  // set while writing
  int fd_ = -1;
  Mode mode_ = Mode::Closed;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool atEnd_ = false;
  bool lineCut_ = false;
  bool stopped_ = false;
  std::uint64_t readable_ = UINT64_MAX;  // bytes that may still be read
};

}  // namespace trassa::sys
