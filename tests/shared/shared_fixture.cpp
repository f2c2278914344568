// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/shared/shared_fixture.h"

#include <filesystem>

#include "platform/system/folders.h"
#include "shared/hand_over.h"
#include "shared/records_pair.h"
#include "shared/scramble.h"

namespace trassa::shared::testing {

// Builds the launcher's folder as the tests need it: ScrambledLines computes the expected bytes
// without calling ScrambleFile, RecoverPairIn runs recovery under the lock, and PrepareRace lays
// out a race.
std::string ScrambledLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    for (char c : line) {
      // The cast matters where char is signed: a code above 127 would be negative, and so could
      // its remainder be.
      bytes.push_back(static_cast<char>((static_cast<unsigned char>(c) + kScrambleOffset) % 256));
    }
    bytes += "\r\n";
  }
  return bytes;
}

void RecoverPairIn(const std::string& folder) {
  const RecordsLock lock(folder, sys::LockKind::Exclusive);
  RecoverRecordsPair(lock);
}

void SharedFiles::SetUp() {
  windowsDir = sys::WindowsDir();
  tempDir = windowsDir + "/Temp";
  ASSERT_TRUE(std::filesystem::is_directory(tempDir));
}

void SharedFiles::PrepareRace(const std::vector<std::string>& scores,
                              const std::vector<std::string>& names) {
  WriteBytes(launcherDir + "/ressc.dat", ScrambledLines(scores));
  WriteBytes(launcherDir + "/resna.dat", ScrambledLines(names));
  // Needs the scrambled pair already written, since this copies it.
  FetchRecordsPair(launcherDir, windowsDir);
  WriteLauncherFolder(windowsDir, launcherDir);
}

}  // namespace trassa::shared::testing
