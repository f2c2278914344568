// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/records.h"

#include <algorithm>
#include <utility>

#include "platform/system/convert.h"
#include "platform/system/text_file.h"
#include "shared/line_format.h"

namespace trassa::shared {
namespace {

// An entry as read, with its place in the files, which decides between
// equal values.
struct Ranked {
  int value;
  std::size_t place;
  std::string name;
};

bool Better(const Ranked& a, const Ranked& b) {
  return a.value != b.value ? a.value < b.value : a.place < b.place;
}

}  // namespace

std::string ScoreLine(int minutes, int seconds, int ticks) {
  return sys::IntToStr(minutes) + sys::IntToStr(seconds) + sys::IntToStr(ticks);
}

std::vector<RecordEntry> ReadRecords(const std::string& scorePath, const std::string& namePath) {
  sys::TextFile scores(scorePath);
  sys::TextFile names(namePath);
  scores.Reset();
  names.Reset();
  // The best entries so far, the worst of them on top: only an entry that
  // beats it can still be among the best, and its name is the only one kept.
  std::vector<Ranked> best;
  best.reserve(kRecordsLimit + 1);
  for (std::size_t place = 0; !scores.Eof(); ++place) {
    const int value = ReadNumberLine(scores);
    // A later entry beats an equal one never, so the test on values alone
    // is the test on the order.
    const bool kept = best.size() < kRecordsLimit || value < best.front().value;
    std::string name = kept ? ReadNameLine(names) : names.ReadLn(0);
    if (!kept) continue;
    best.push_back({value, place, std::move(name)});
    std::push_heap(best.begin(), best.end(), Better);
    if (best.size() > kRecordsLimit) {
      std::pop_heap(best.begin(), best.end(), Better);
      best.pop_back();
    }
  }
  scores.Close();
  names.Close();
  std::sort(best.begin(), best.end(), Better);
  std::vector<RecordEntry> entries;
  entries.reserve(best.size());
  for (Ranked& entry : best) entries.push_back({entry.value, std::move(entry.name)});
  return entries;
}

void WriteRecords(const std::string& scorePath, const std::string& namePath,
                  const std::vector<RecordEntry>& entries) {
  sys::TextFile scores(scorePath);
  scores.Rewrite();
  for (const RecordEntry& entry : entries) scores.WriteLn(sys::IntToStr(entry.value));
  scores.Close();
  sys::TextFile names(namePath);
  names.Rewrite();
  for (const RecordEntry& entry : entries) names.WriteLn(entry.name);
  names.Close();
}

void SortRecords(const std::string& scorePath, const std::string& namePath) {
  WriteRecords(scorePath, namePath, ReadRecords(scorePath, namePath));
}

}  // namespace trassa::shared
