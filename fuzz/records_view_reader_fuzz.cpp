// SPDX-License-Identifier: GPL-3.0-or-later
// The records panel's reader on an arbitrary scrambled pair (the score
// file, a zero byte, then the name file; a FIFO, folder or link may stand
// for the name file): the rows it gives are exactly the first ten lines that
// the file's unscrambled copy would read (UnscrambleFile, then line by
// line), each cut to its limit, or, for anything but a regular file, "File
// access denied" without waiting.  Nothing is written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/run_error.h"
#include "shared/line_format.h"
#include "shared/scramble.h"
#include "shared/shown_records.h"

namespace {

constexpr std::size_t kRows = 10;
constexpr std::size_t kScoreBytes = 6;

// The rows of the model: the unscrambled copy's bytes, read by the reader's
// rules, the first kRows lines cut to `limit`.
std::vector<std::string> ModelRows(const std::string& scrambled, std::size_t limit) {
  using namespace trassa;
  std::string plain;
  for (const std::string& line : fuzz::ModelLines(scrambled)) {
    plain += shared::ShiftLine(line, 256 - shared::kScrambleOffset) + "\r\n";
  }
  std::vector<std::string> rows = fuzz::ModelLines(plain);
  if (rows.size() > kRows) rows.resize(kRows);
  for (std::string& row : rows) row = row.substr(0, limit);
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  const std::string folder = fuzz::FuzzFolder();
  const std::string scorePath = folder + "/ressc.dat";
  const std::string namePath = folder + "/resna.dat";
  std::string input = fuzz::AsString(data, size);
  const fuzz::EntryKind kind = fuzz::TakeEntryKind(input);
  const auto [scores, names] = fuzz::SplitPair(input);
  fuzz::WriteBytes(scorePath, scores);
  fuzz::PlantEntry(namePath, kind, names);

  try {
    if (shared::ReadShownLines(scorePath, kRows, kScoreBytes) != ModelRows(scores, kScoreBytes)) {
      fuzz::Fail("the time rows are the unscrambled copy's first lines");
    }
  } catch (const sys::RunError&) {
    fuzz::Fail("a regular file is read without error");
  }
  try {
    const std::vector<std::string> rows = shared::ReadShownLines(namePath, kRows, shared::kNameLimit);
    if (kind != fuzz::EntryKind::Regular) fuzz::Fail("only a regular file is read");
    if (rows != ModelRows(names, shared::kNameLimit)) fuzz::Fail("the name rows are the unscrambled copy's first lines");
  } catch (const sys::RunError& error) {
    if (kind == fuzz::EntryKind::Regular) fuzz::Fail("a regular file is read without error");
    if (std::string(error.what()) != "File access denied") fuzz::Fail("anything but a file is refused");
  }
  if (fuzz::ReadBytes(scorePath) != scores) fuzz::Fail("reading changes nothing");
  return 0;
}
