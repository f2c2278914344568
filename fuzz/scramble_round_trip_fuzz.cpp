// SPDX-License-Identifier: GPL-3.0-or-later
// ScrambleFile then UnscrambleFile on an arbitrary file: the scrambled file
// holds every line shifted, each with CR LF; unscrambling gives back every
// line that can survive the shift; no scratch file stays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/run_error.h"
#include "shared/scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  static const std::string path = fuzz::FuzzFolder() + "/ressc.dat";
  const std::string bytes = fuzz::AsString(data, size);
  fuzz::WriteBytes(path, bytes);

  const std::vector<std::string> lines = fuzz::ModelLines(bytes);
  std::string scrambled;
  std::string plain;
  bool survives = true;
  for (const std::string& line : lines) {
    scrambled += shared::ShiftLine(line, shared::kScrambleOffset) + "\r\n";
    plain += line + "\r\n";
    survives = survives && shared::SurvivesScrambling(line);
  }

  try {
    shared::ScrambleFile(path);
    if (fuzz::ReadBytes(path) != scrambled) fuzz::Fail("every line shifted, ended by CR LF");
    shared::UnscrambleFile(path);
    if (survives && fuzz::ReadBytes(path) != plain) fuzz::Fail("unscrambling gives back every line");
  } catch (const sys::RunError&) {
    fuzz::Fail("a readable file scrambles without error");
  }
  if (fuzz::ReadBytes(path + "temp")) fuzz::Fail("the scratch file is removed");
  for (const std::string& name : fuzz::EntryNames(fuzz::FuzzFolder())) {
    if (name.front() == '.') fuzz::Fail("no rewrite leaves a scratch file");
  }
  return 0;
}
