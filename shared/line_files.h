// The few file operations the records and hand-over files are made of, in
// the runtime's style: every failure raises sys::RunError with the runtime's
// message.  Internal to this module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/text_file.h"

namespace trassa::shared {

inline constexpr const char* kLineEnd = "\r\n";

// Every line of a text file, read as the runtime reads them.
std::vector<std::string> ReadLines(const std::string& path);

// Replaces the file as a whole with the lines, each ended by CR LF: a new
// file in the same folder, flushed to disk and renamed over the old one.
void ReplaceLines(const std::string& path, const std::vector<std::string>& lines);
// The same with the text as it stands.
void ReplaceText(const std::string& path, std::string_view text);

// Creates (or truncates) the file, empty.
void CreateEmpty(const std::string& path);
// Writes the text at the end of an existing file ("File not found" when missing).
void AppendText(const std::string& path, std::string_view text);

// Reads a text file line by line; the file is open from construction to Close.
class LineReader {
 public:
  explicit LineReader(const std::string& path);
  std::string Next();  // "" at the end of the file
  void Close();

 private:
  sys::TextFile file_;
};

bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);
// Removes what an interrupted whole-file replacement of `path` left behind.
void RemoveUnfinishedRewrites(const std::string& path);

// Copies the bytes of `from` over `to` as a whole-file replacement; raises
// on any failure, `to` then being unchanged.
void CopyReplacing(const std::string& from, const std::string& to);
// The same as the launcher does it: the result only tells whether it worked.
bool TryCopyReplacing(const std::string& from, const std::string& to);

// Renames `from` over `to` (not yet flushed: see FlushFolder).
void RenameOver(const std::string& from, const std::string& to);
// Makes the folder's entries (renames, removals, new files) durable.
void FlushFolder(const std::string& folder);

std::string DecimalText(int value);
// Only a decimal whole number, leading zeros allowed.
int DecimalValue(std::string_view text);

}  // namespace trassa::shared
