#include "shared/records.h"

#include <utility>

#include "shared/line_files.h"

namespace trassa::shared {

std::string ScoreLine(int minutes, int seconds, int ticks) {
  return DecimalText(minutes) + DecimalText(seconds) + DecimalText(ticks);
}

void OrderRecords(std::vector<RecordEntry>& entries) {
  // n - 1 passes of neighbour swaps; a pass without a swap ends early, which
  // gives the same order.  Only a strictly smaller later value moves forward.
  const std::size_t n = entries.size();
  for (std::size_t pass = 1; pass < n; ++pass) {
    bool swapped = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (entries[i + 1].value < entries[i].value) {
        std::swap(entries[i], entries[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) {
      break;
    }
  }
  if (entries.size() > kRecordsLimit) {
    entries.resize(kRecordsLimit);
  }
}

std::vector<RecordEntry> ReadRecords(const std::string& scorePath, const std::string& namePath) {
  const std::vector<std::string> scores = ReadLines(scorePath);
  const std::vector<std::string> names = ReadLines(namePath);
  std::vector<RecordEntry> entries;
  entries.reserve(scores.size());
  for (std::size_t i = 0; i < scores.size(); ++i) {
    RecordEntry entry;
    entry.value = DecimalValue(scores[i]);
    if (i < names.size()) {
      entry.name = names[i];
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void WriteRecords(const std::string& scorePath, const std::string& namePath,
                  const std::vector<RecordEntry>& entries) {
  std::vector<std::string> scores;
  std::vector<std::string> names;
  scores.reserve(entries.size());
  names.reserve(entries.size());
  for (const RecordEntry& entry : entries) {
    scores.push_back(DecimalText(entry.value));
    names.push_back(entry.name);
  }
  ReplaceLines(scorePath, scores);
  ReplaceLines(namePath, names);
}

void SortRecords(const std::string& windowsDir) {
  const std::string scorePath = windowsDir + "\\Temp\\ressc.dat";
  const std::string namePath = windowsDir + "\\Temp\\resna.dat";
  std::vector<RecordEntry> entries = ReadRecords(scorePath, namePath);
  OrderRecords(entries);
  WriteRecords(scorePath, namePath, entries);
}

}  // namespace trassa::shared
