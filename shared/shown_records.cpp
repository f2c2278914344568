// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/shown_records.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/system/text_file.h"
#include "shared/scramble.h"

namespace trassa::shared {
namespace {

constexpr char kEndOfFile = 26;
constexpr std::size_t kPiece = 64 * 1024;

// Splits a stream of bytes into lines by the reader's rules (text, CR and
// LF, the skip from a CR to the next LF, byte 26 ending everything), as
// sys::TextFile reads a file, keeping at most `rows` lines of at most
// `limit` bytes each.
class LineSplitter {
 public:
  LineSplitter(std::size_t rows, std::size_t limit) : rows_(rows), limit_(limit) {}

  // False once no more lines are wanted.
  bool Wanted() const { return !ended_ && lines_.size() < rows_; }

  void Push(std::string_view bytes) {
    for (const char c : bytes) {
      if (!Wanted()) return;
      if (skipping_) {
        if (c == kEndOfFile) ended_ = true;
        if (c == '\n') skipping_ = false;
        continue;
      }
      if (c == kEndOfFile) {
        // A mark where a line would begin ends the data before it.
        if (started_) FinishLine();
        ended_ = true;
      } else if (c == '\r' || c == '\n') {
        FinishLine();
        skipping_ = c == '\r';
      } else {
        started_ = true;
        if (current_.size() < limit_) current_.push_back(c);
      }
    }
  }

  // The stream is over: a last line without a line end counts.
  std::vector<std::string> Finish() {
    if (!ended_ && started_ && lines_.size() < rows_) lines_.push_back(std::move(current_));
    return std::move(lines_);
  }

 private:
  void FinishLine() {
    lines_.push_back(std::move(current_));
    current_.clear();
    started_ = false;
  }

  std::size_t rows_;
  std::size_t limit_;
  std::vector<std::string> lines_;
  std::string current_;
  bool started_ = false;
  bool skipping_ = false;
  bool ended_ = false;
};

}  // namespace

std::vector<std::string> ReadShownLines(const std::string& path, std::size_t rows, std::size_t limit) {
  sys::TextFile file(path);
  file.Reset();
  // Each row may run on past its limit as far as a bounded line read looks
  // (sys::kLineRunOn); so much and no more of the file is read, however
  // large it is.
  const std::uint64_t perRow = std::min<std::uint64_t>(limit, kPiece) + 2 + sys::kLineRunOn;
  file.StopReadingAfter(rows * perRow);
  LineSplitter shown(rows, limit);
  std::string piece;
  // The unscrambled copy: each scrambled line shifted back, then CR LF.
  while (shown.Wanted() && !file.Eof()) {
    bool lineDone = false;
    while (!lineDone && shown.Wanted()) {
      piece.clear();
      lineDone = file.ReadLnPart(piece, kPiece);
      shown.Push(ShiftLine(piece, 256 - kScrambleOffset));
    }
    shown.Push("\r\n");
  }
  file.Close();
  return shown.Finish();
}

}  // namespace trassa::shared
