// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/manifest.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "tools/art/image.h"

namespace trassa::art {
namespace {

// Turns the tab-separated art manifest into checked rows, stopping with an exception at the first
// bad line. Each line that is neither blank nor a comment is split into fields and its column
// count checked; the first such line must match these names in this order, and later ones become
// rows. Fields are then read by fixed index, so a change of column order here must be matched in
// ParseManifest.
constexpr const char* kColumns[] = {"program", "name", "format", "width", "height",
                                    "pattern_w", "pattern_h", "drawn", "key", "source"};
constexpr std::size_t kColumnCount = std::size(kColumns);

// Keeps empty fields, so column positions hold: "a\t\tb" gives "a", "" and "b", and a trailing tab
// adds an empty last field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return parts;
}

// Accepts only a whole field of decimal digits that fits an int. "12x" fails because parsing stops
// early, "-3" because it is negative, and an empty or overflowing field through the error code.
int ParseCount(const std::string& text, int lineNumber, const char* what) {
  int value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0)
    throw std::runtime_error("manifest line " + std::to_string(lineNumber) + ": bad " + what +
                             " '" + text + "'");
  return value;
}

}  // namespace

std::vector<ManifestRow> ParseManifest(const std::string& text) {
  std::vector<ManifestRow> rows;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool headerSeen = false;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so that messages give the line's
    // position in the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> parts = SplitTabs(line);
    const std::string where = "manifest line " + std::to_string(lineNumber);
    if (parts.size() != kColumnCount)
      throw std::runtime_error(where + ": " + std::to_string(parts.size()) + " columns, not " +
                               std::to_string(kColumnCount));
    if (!headerSeen) {
      for (std::size_t i = 0; i < kColumnCount; ++i)
        if (parts[i] != kColumns[i])
          throw std::runtime_error(where + ": column " + std::to_string(i + 1) + " is '" +
                                   parts[i] + "', not '" + kColumns[i] + "'");
      headerSeen = true;
      continue;
    }
    ManifestRow row;
    row.program = parts[0];
    row.name = parts[1];
    row.format = parts[2];
    if (row.format != "png" && row.format != "jpg")
      throw std::runtime_error(where + ": format '" + row.format + "'");
    row.width = ParseCount(parts[3], lineNumber, "width");
    row.height = ParseCount(parts[4], lineNumber, "height");
    row.patternWidth = ParseCount(parts[5], lineNumber, "pattern_w");
    row.patternHeight = ParseCount(parts[6], lineNumber, "pattern_h");
    // A pattern size of 0 passes, meaning the whole picture. One larger than the picture would
    // make Columns() or Rows() 0: width 32 with pattern 64 gives 32 / 64 = 0.
    if (row.width == 0 || row.height == 0 || row.patternWidth > row.width ||
        row.patternHeight > row.height)
      throw std::runtime_error(where + ": impossible size");
    if (parts[7] == "opaque") {
      row.drawn = Drawn::kOpaque;
    } else if (parts[7] == "key") {
      row.drawn = Drawn::kKey;
      // The key column is parsed only here; for opaque and alpha rows its text is ignored and
      // row.key stays empty.
      row.key = ParseRgb(parts[8]);
      if (!row.key) throw std::runtime_error(where + ": key '" + parts[8] + "'");
    } else if (parts[7] == "alpha") {
      row.drawn = Drawn::kAlpha;
    } else {
      throw std::runtime_error(where + ": drawn '" + parts[7] + "'");
    }
    // JPEG stores no alpha, and its lossy coding shifts colours, so an exact key colour would not
    // survive.
    if (row.format == "jpg" && row.drawn != Drawn::kOpaque)
      throw std::runtime_error(where + ": a JPEG picture can only be opaque");
    row.source = parts[9];
    rows.push_back(std::move(row));
  }
  // Text that is empty or holds only comments ends here, while a header without rows yields an
  // empty list.
  if (!headerSeen) throw std::runtime_error("manifest has no header line");
  return rows;
}

std::vector<ManifestRow> ReadManifest(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadBytes(path);
  return ParseManifest(std::string(bytes.begin(), bytes.end()));
}

}  // namespace trassa::art
