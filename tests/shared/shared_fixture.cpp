#include "tests/shared/shared_fixture.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/system/file_faults.h"
#include "platform/system/folders.h"
#include "platform/system/error_box.h"
#include "shared/hand_over.h"
#include "shared/records_pair.h"
#include "shared/scramble.h"

namespace trassa::shared::testing {

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line + "\r\n";
  }
  return bytes;
}

std::string ScrambledLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    for (char c : line) {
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
  std::string pattern = (std::filesystem::temp_directory_path() / "trassa_shared_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root = pattern;
  ASSERT_EQ(setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1), 0);
  windowsDir = sys::WindowsDir();
  tempDir = windowsDir + "/Temp";
  ASSERT_TRUE(std::filesystem::is_directory(tempDir));
  launcherDir = root + "/launcher";
  std::filesystem::create_directory(launcherDir);
}

void SharedFiles::PrepareRace(const std::vector<std::string>& scores,
                              const std::vector<std::string>& names) {
  WriteBytes(launcherDir + "/ressc.dat", ScrambledLines(scores));
  WriteBytes(launcherDir + "/resna.dat", ScrambledLines(names));
  FetchRecordsPair(launcherDir, windowsDir);
  WriteLauncherFolder(windowsDir, launcherDir);
}

void SharedFiles::TearDown() {
  sys::SetFaultHook(nullptr);
  sys::SetErrorBoxHook(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace trassa::shared::testing
