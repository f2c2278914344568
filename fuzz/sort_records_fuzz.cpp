// SPDX-License-Identifier: GPL-3.0-or-later
// SortRecords on an arbitrary plain records pair (the input is the score
// file, a zero byte, then the name file; a FIFO, folder or link may stand
// for the score file): either the pair comes back as the stable order of
// its entries, best 100 kept, names cut at the name limit, or the read fails
// (a malformed score line, anything but a regular file) and neither file
// has changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "shared/line_format.h"
#include "shared/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  fuzz::FuzzFolder();
  static const std::string windowsDir = sys::WindowsDir();
  const std::string scorePath = windowsDir + "/Temp/ressc.dat";
  const std::string namePath = windowsDir + "/Temp/resna.dat";
  std::string input = fuzz::AsString(data, size);
  const fuzz::EntryKind kind = fuzz::TakeEntryKind(input);
  const auto [scores, names] = fuzz::SplitPair(input);
  fuzz::PlantEntry(scorePath, kind, scores);
  fuzz::WriteBytes(namePath, names);

  // The expected outcome, from the models.
  const std::vector<std::string> scoreLines = fuzz::ModelLines(scores);
  const std::vector<std::string> nameLines = fuzz::ModelLines(names);
  std::vector<std::pair<int, std::string>> expected;
  bool convertible = kind == fuzz::EntryKind::Regular;
  for (std::size_t i = 0; i < scoreLines.size() && convertible; ++i) {
    const auto value =
        fuzz::ModelNumber(scoreLines[i], std::numeric_limits<int>::max(), shared::kNumberLineLimit);
    convertible = value.has_value();
    if (value) {
      expected.emplace_back(*value,
                            i < nameLines.size() ? nameLines[i].substr(0, shared::kNameLimit) : std::string());
    }
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (expected.size() > shared::kRecordsLimit) expected.resize(shared::kRecordsLimit);

  try {
    shared::SortRecords(scorePath, namePath);
    if (!convertible) fuzz::Fail("a score line that is not a number, or no regular file, raises");
    std::string wantScores;
    std::string wantNames;
    for (const auto& [value, name] : expected) {
      wantScores += std::to_string(value) + "\r\n";
      wantNames += name + "\r\n";
    }
    if (fuzz::ReadBytes(scorePath) != wantScores) fuzz::Fail("scores in stable ascending order");
    if (fuzz::ReadBytes(namePath) != wantNames) fuzz::Fail("names stay with their scores");
  } catch (const sys::RunError&) {
    if (convertible) fuzz::Fail("a pair of numbers sorts without error");
    if (kind == fuzz::EntryKind::Regular && fuzz::ReadBytes(scorePath) != scores) {
      fuzz::Fail("a failed sort rewrites nothing");
    }
    if (fuzz::ReadBytes(namePath) != names) fuzz::Fail("a failed sort leaves the names alone");
  }
  for (const std::string& name : fuzz::EntryNames(windowsDir + "/Temp")) {
    if (name.front() == '.') fuzz::Fail("no scratch file is left behind");
  }
  return 0;
}
