// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The art manifest (art/manifest.tsv): one row a picture of the four
// programs, tab-separated, '#' lines are comments, the first other line names
// the columns.
#include <optional>
#include <string>
#include <vector>

#include "tools/art/colour_key.h"

namespace trassa::art {

enum class Drawn { kOpaque, kKey, kAlpha };

struct ManifestRow {
  std::string program;  // game, level_1, level_2, level_3
  std::string name;     // item name or control-and-state
  std::string format;   // png or jpg
  int width = 0;
  int height = 0;
  int patternWidth = 0;   // 0: the whole picture
  int patternHeight = 0;  // 0: the whole picture
  Drawn drawn = Drawn::kOpaque;
  std::optional<Rgb> key;  // only for Drawn::kKey
  std::string source;      // relative to art/

  std::string FileName() const { return name + "." + format; }
  int ItemWidth() const { return patternWidth > 0 ? patternWidth : width; }
  int ItemHeight() const { return patternHeight > 0 ? patternHeight : height; }
  int Columns() const { return width / ItemWidth(); }
  int Rows() const { return height / ItemHeight(); }
  int PatternCount() const { return Columns() * Rows(); }
  bool IsLevel() const { return program != "game"; }
};

// Throws std::runtime_error with the line number for a malformed row.
std::vector<ManifestRow> ParseManifest(const std::string& text);
std::vector<ManifestRow> ReadManifest(const std::string& path);

}  // namespace trassa::art
