// SPDX-License-Identifier: GPL-3.0-or-later
// What the race start reads from the launcher's folder, on arbitrary
// bytes: a level program (input as it is) and the scrambled records pair
// (the score file, a zero byte, then the name file).  One of the two
// records files may be a FIFO, a folder or a link.  The program copy in
// Temp is the program byte for byte, a private file of ours; the plain pair
// in Temp is exactly the unscrambled copies (every line shifted back, each
// with CR LF); for anything but a regular file the start fails with "File
// access denied", without waiting, and leaves no half pair in Temp.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "shared/records_pair.h"
#include "shared/scramble.h"

namespace {

std::string Unscrambled(const std::string& scrambled) {
  using namespace trassa;
  std::string plain;
  for (const std::string& line : fuzz::ModelLines(scrambled)) {
    plain += shared::ShiftLine(line, 256 - shared::kScrambleOffset) + "\r\n";
  }
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  const std::string folder = fuzz::FuzzFolder() + "/game";
  static const std::string windowsDir = [&] {
    ::mkdir(folder.c_str(), 0700);
    return sys::WindowsDir();
  }();
  std::string input = fuzz::AsString(data, size);

  // The level program.
  fuzz::WriteBytes(folder + "/level_1.dat", input);
  try {
    sys::ReplaceWithCopy(folder + "/level_1.dat", windowsDir + "/Temp/level_1.exe", sys::CopyKind::Program);
  } catch (const sys::RunError&) {
    fuzz::Fail("a program file is copied");
  }
  struct stat copy {};
  if (fuzz::ReadBytes(windowsDir + "/Temp/level_1.exe") != input) fuzz::Fail("the copy is the program byte for byte");
  if (::lstat((windowsDir + "/Temp/level_1.exe").c_str(), &copy) != 0 || !S_ISREG(copy.st_mode) ||
      (copy.st_mode & 07777) != 0700) {
    fuzz::Fail("the copy is a private program file");
  }

  // The records pair.
  const fuzz::EntryKind kind = fuzz::TakeEntryKind(input);
  const auto [scores, names] = fuzz::SplitPair(input);
  const bool oddScores = (size % 2) == 0;  // which file the odd kind stands for
  fuzz::PlantEntry(folder + "/ressc.dat", oddScores ? kind : fuzz::EntryKind::Regular, scores);
  fuzz::PlantEntry(folder + "/resna.dat", oddScores ? fuzz::EntryKind::Regular : kind, names);
  try {
    shared::FetchRecordsPair(folder, windowsDir);
    if (kind != fuzz::EntryKind::Regular) fuzz::Fail("only regular files are read");
    if (fuzz::ReadBytes(windowsDir + "/Temp/ressc.dat") != Unscrambled(scores) ||
        fuzz::ReadBytes(windowsDir + "/Temp/resna.dat") != Unscrambled(names)) {
      fuzz::Fail("the plain pair is the unscrambled copies");
    }
  } catch (const sys::RunError& error) {
    if (kind == fuzz::EntryKind::Regular) fuzz::Fail("a regular pair starts a race");
    if (std::string(error.what()) != "File access denied") fuzz::Fail("anything but a file is refused");
    if (fuzz::ReadBytes(windowsDir + "/Temp/ressc.dat") || fuzz::ReadBytes(windowsDir + "/Temp/resna.dat")) {
      fuzz::Fail("no half pair is left in Temp");
    }
  }
  for (const std::string& name : fuzz::EntryNames(windowsDir + "/Temp")) {
    if (name.front() == '.') fuzz::Fail("no scratch file is left behind");
  }
  return 0;
}
