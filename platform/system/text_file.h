// A text file in the runtime's style: single bytes, lines written with
// CR LF; a line's text ends at its first CR or LF and the next line begins
// after the following LF (so after a lone CR the rest up to the next LF is
// skipped); byte 26 ends the file; a last line without a line end is read
// whole. Every failure raises RunError with the runtime's message; using a
// file that is not open, or open the other way, raises "File not open",
// "File not open for input" or "File not open for output".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trassa::sys {

enum class WriteMode {
  Direct,  // writes go to the file itself
  // The new content goes to a scratch file in the same folder; Close()
  // flushes it (fsync), renames it over the file and flushes the folder.
  // A file destroyed or failing before that leaves the old file untouched.
  Atomic,
};

// The scratch file an atomic rewrite or copy of `path` writes to (same
// folder; removed on success and on failure). Callers that recover after a
// crash remove it.
std::string AtomicScratchPath(std::string_view path);

class TextFile {
 public:
  TextFile() = default;
  explicit TextFile(std::string_view path);
  ~TextFile();  // closes quietly; an uncommitted atomic rewrite is dropped
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Names the file (paths go through ResolvePath when opened). Raises when
  // the file is open.
  void Assign(std::string_view path);
  const std::string& Path() const { return path_; }

  void Reset();                                  // open for reading
  bool TryReset();                               // the same, false instead of raising
  void Rewrite(WriteMode mode = WriteMode::Direct);  // create or truncate
  // Opens an existing file for writing at its end ("File not found" when
  // missing). A byte 26 in its last 128 bytes is the file's end: the file is
  // cut there first. Atomic mode copies the old content into the scratch file.
  void Append(WriteMode mode = WriteMode::Direct);

  std::string ReadLn();  // "" at the end of the file
  bool Eof();            // at the end of the data or at a byte 26

  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});  // text, then CR LF

  // Writes what is buffered and closes (commits an atomic rewrite). Raises
  // on failure, the file then being closed all the same.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  enum class Mode { Closed, Input, Output };

  void OpenForWrite(bool append, WriteMode mode);
  bool Fill();
  void FlushBuffer();
  void Discard() noexcept;

  std::string path_;
  std::string openPath_;     // resolved path of the open file
  std::string scratchPath_;  // set in atomic mode
  int fd_ = -1;
  Mode mode_ = Mode::Closed;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool atEnd_ = false;
};

}  // namespace trassa::sys
