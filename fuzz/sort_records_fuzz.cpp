// SortRecords on an arbitrary plain records pair (the input is the score
// file, a zero byte, then the name file): either the pair comes back as the
// stable order of its entries, best 100 kept, or the conversion fails and
// neither file has changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "shared/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  fuzz::FuzzFolder();
  static const std::string windowsDir = sys::WindowsDir();
  const std::string scorePath = windowsDir + "/Temp/ressc.dat";
  const std::string namePath = windowsDir + "/Temp/resna.dat";
  const std::string input = fuzz::AsString(data, size);
  const std::size_t split = std::min(input.find('\0'), input.size());
  const std::string scores = input.substr(0, split);
  const std::string names = split < input.size() ? input.substr(split + 1) : std::string();
  fuzz::WriteBytes(scorePath, scores);
  fuzz::WriteBytes(namePath, names);

  // The expected outcome, from the models.
  const std::vector<std::string> scoreLines = fuzz::ModelLines(scores);
  const std::vector<std::string> nameLines = fuzz::ModelLines(names);
  std::vector<std::pair<int, std::string>> expected;
  bool convertible = true;
  for (std::size_t i = 0; i < scoreLines.size() && convertible; ++i) {
    const auto value = fuzz::ModelDecimal(scoreLines[i]);
    convertible = value.has_value();
    if (value) expected.emplace_back(*value, i < nameLines.size() ? nameLines[i] : std::string());
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (expected.size() > shared::kRecordsLimit) expected.resize(shared::kRecordsLimit);

  try {
    shared::SortRecords(windowsDir);
    if (!convertible) fuzz::Fail("a score line that is not a number raises");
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
    if (fuzz::ReadBytes(scorePath) != scores || fuzz::ReadBytes(namePath) != names) {
      fuzz::Fail("a failed sort rewrites nothing");
    }
  }
  return 0;
}
