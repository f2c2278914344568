// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/scramble.h"

#include "platform/system/file_ops.h"
#include "platform/system/text_file.h"
#include "shared/chain_files.h"

namespace trassa::shared {
namespace {

constexpr bool OffsetKeepsLinesWhole(int offset) {
  if (offset % 256 == 0) {
    return false;
  }
  for (int code = 32; code <= 255; ++code) {
    const int shifted = (code + offset) % 256;
    if (shifted == '\n' || shifted == '\r' || shifted == 26) {
      return false;
    }
  }
  return true;
}
static_assert(kScrambleOffset > 0 && kScrambleOffset < 256 && OffsetKeepsLinesWhole(kScrambleOffset),
              "a scrambled name or score line must never hold CR, LF or 26");

constexpr std::size_t kPiece = 64 * 1024;

// Copies the lines of `from` into a rewrite of `to`, each line shifted by
// `offset` and ended by CR LF.  Lines are streamed in pieces, so a file of
// any size, or a line of any length, costs one piece of memory.
void CopyLines(const std::string& from, const std::string& to, int offset) {
  sys::TextFile in(from);
  in.Reset();
  sys::TextFile out(to);
  out.Rewrite();
  std::string piece;
  while (!in.Eof()) {
    bool lineDone = false;
    while (!lineDone) {
      piece.clear();
      lineDone = in.ReadLnPart(piece, kPiece);
      out.Write(offset == 0 ? piece : ShiftLine(piece, offset));
    }
    out.WriteLn();
  }
  in.Close();
  out.Close();
}

// Both routines go through the same two rewrites: first the file's lines into
// the scratch copy, then the scratch copy's lines, shifted, back into the file.
// The scratch copy is complete before the file is touched, and the file is
// only ever replaced as a whole.
void ShiftFile(const std::string& path, int offset) {
  const std::string scratchPath = path + std::string(kScrambleScratch);
  CopyLines(path, scratchPath, 0);
  CopyLines(scratchPath, path, offset);
  sys::DeleteFile(scratchPath);
}

}  // namespace

std::string ShiftLine(std::string_view line, int offset) {
  std::string shifted(line);
  for (char& c : shifted) {
    c = static_cast<char>((static_cast<unsigned char>(c) + offset) & 0xFF);
  }
  return shifted;
}

bool SurvivesScrambling(std::string_view line) {
  for (char c : line) {
    const int shifted = (static_cast<unsigned char>(c) + kScrambleOffset) & 0xFF;
    if (c == '\n' || c == '\r' || c == 26 || shifted == '\n' || shifted == '\r' || shifted == 26) {
      return false;
    }
  }
  return true;
}

void ScrambleFile(const std::string& path) { ShiftFile(path, kScrambleOffset); }

void UnscrambleFile(const std::string& path) { ShiftFile(path, 256 - kScrambleOffset); }

}  // namespace trassa::shared
