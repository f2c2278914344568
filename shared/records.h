// SPDX-License-Identifier: GPL-3.0-or-later
// The records pair: "ressc.dat" (score lines) and "resna.dat" (name lines),
// line i of each forming entry i, best time first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trassa::shared {

// The most entries a records pair keeps after an update, the new one included.
inline constexpr std::size_t kRecordsLimit = 100;

struct RecordEntry {
  int value = 0;     // minutes * 10000 + seconds * 100 + ticks
  std::string name;  // single-byte code page, no line end
};

// The score line of a race total: minutes, seconds and ticks run together in
// decimal, e.g. 261015.  Callers raise seconds and ticks to 10 first, so the
// last four digits are always two per field.
std::string ScoreLine(int minutes, int seconds, int ticks);

// Reads a plain records pair: one entry per score line; a name file shorter
// than the score file gives empty names, extra name lines are dropped.  A score
// line that is not a decimal whole number raises the conversion's RunError.
// Returns the best kRecordsLimit entries in ascending order of value, equal
// values in their order in the files (an older entry stays ahead of a newer
// one with the same time); the files are streamed, so memory and time stay
// bounded by that limit and linear in the files' size, whatever they hold.
std::vector<RecordEntry> ReadRecords(const std::string& scorePath,
                                     const std::string& namePath);

// Rewrites both files of a plain pair with one line per entry, values in
// decimal without leading zeros.  Each file is replaced as a whole.
void WriteRecords(const std::string& scorePath, const std::string& namePath,
                  const std::vector<RecordEntry>& entries);

// Reads, orders and rewrites a plain records pair (level_3 sorts the one in
// the Temp folder).  A failing read or conversion raises before anything is
// rewritten.
void SortRecords(const std::string& scorePath, const std::string& namePath);

}  // namespace trassa::shared
