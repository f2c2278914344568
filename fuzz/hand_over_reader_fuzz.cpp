// SPDX-License-Identifier: GPL-3.0-or-later
// The level start's reading of "buft.dat" on arbitrary bytes, and on a
// FIFO, a folder or a link in its place: it either yields the name and
// three clock numbers the file spells, or fails with the runtime's
// conversion error quoting a short, printable beginning of the bad line, or,
// for anything but a regular file, with "File access denied" (and never
// waits); the file itself is never changed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "shared/chain_files.h"
#include "shared/hand_over.h"
#include "shared/line_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  fuzz::FuzzFolder();
  static const std::string windowsDir = sys::WindowsDir();
  const std::string path = windowsDir + "/Temp/buft.dat";
  std::string bytes = fuzz::AsString(data, size);
  const fuzz::EntryKind kind = fuzz::TakeEntryKind(bytes);
  fuzz::PlantEntry(path, kind, bytes);

  std::vector<std::string> lines = fuzz::ModelLines(bytes);
  lines.resize(std::max<std::size_t>(lines.size(), 4));
  const std::size_t limit = shared::kNumberLineLimit;
  const auto minutes = fuzz::ModelNumber(lines[1], shared::kMaxClockMinutes, limit);
  const auto seconds = fuzz::ModelNumber(lines[2], shared::kMaxClockSeconds, limit);
  const auto ticks = fuzz::ModelNumber(lines[3], shared::kMaxClockTicks, limit);
  const std::string name = lines[0].substr(0, shared::kNameLimit);
  // The first clock line the game refuses, with what its message quotes.
  std::string refused;
  bool clockReadable = true;
  for (const auto& [line, value] : {std::pair{lines[1], minutes}, {lines[2], seconds}, {lines[3], ticks}}) {
    if (!value) {
      refused = "'" + fuzz::ModelQuoted(line) + "' is not a valid integer value";
      clockReadable = false;
      break;
    }
  }
  const bool regular = kind == fuzz::EntryKind::Regular;

  std::string readName = "unset";
  int readMinutes = -1;
  int readSeconds = -1;
  int readTicks = -1;
  try {
    shared::ReadHandOver(windowsDir, shared::kLevel2Files, readName, readMinutes, readSeconds, readTicks);
    if (!regular) fuzz::Fail("only a regular file is read");
    if (!clockReadable) fuzz::Fail("a malformed or too large clock line raises");
    if (readName != name || readMinutes != *minutes || readSeconds != *seconds || readTicks != *ticks) {
      fuzz::Fail("the four lines arrive as the file spells them");
    }
  } catch (const sys::RunError& error) {
    if (!regular) {
      if (std::string(error.what()) != "File access denied") fuzz::Fail("anything but a file is refused");
      if (readName != "unset") fuzz::Fail("nothing is read from it");
    } else {
      if (clockReadable) fuzz::Fail("a well-formed hand-over file reads without error");
      if (std::string(error.what()) != refused) fuzz::Fail("the message quotes the line short and printable");
      if (readName != name) fuzz::Fail("the name is set before the clock lines fail");
    }
  }
  if (regular && fuzz::ReadBytes(path) != bytes) fuzz::Fail("reading leaves the file as it was");
  return 0;
}
