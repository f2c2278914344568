// A fresh system folder (XDG_DATA_HOME) and a launcher folder per test, with
// byte-level helpers that bypass the game's own file layer.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/byte_files.h"

namespace trassa::shared::testing {

using trassa::testing::FolderNames;
using trassa::testing::ReadBytes;
using trassa::testing::WriteBytes;


// The lines, each followed by CR LF.
std::string Lines(const std::vector<std::string>& lines);
// The scrambled form of those lines as the launcher's folder holds them.
std::string ScrambledLines(const std::vector<std::string>& lines);

// Recovers the records pair in the folder under its lock, as the launcher
// does at start-up.
void RecoverPairIn(const std::string& folder);

class SharedFiles : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The state the launcher leaves for a race: the scrambled pair beside it,
  // its plain copy in the Temp folder, and "curd.dat" naming its folder.
  void PrepareRace(const std::vector<std::string>& scores, const std::vector<std::string>& names);

  std::string root;          // removed after the test
  std::string windowsDir;    // what the game's WindowsDir() reports
  std::string tempDir;       // windowsDir + "/Temp"
  std::string launcherDir;   // the launcher's folder, named in "curd.dat"
};

}  // namespace trassa::shared::testing
