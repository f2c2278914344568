// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh system folder (XDG_DATA_HOME) and a launcher folder per test, with
// byte-level helpers that bypass the game's own file layer.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/byte_files.h"
#include "tests/support/hooks.h"
#include "tests/support/scratch_home.h"

namespace trassa::shared::testing {

using trassa::testing::FolderNames;
using trassa::testing::Lines;
using trassa::testing::ReadBytes;
using trassa::testing::WriteBytes;

// The scrambled form of those lines as the launcher's folder holds them.
std::string ScrambledLines(const std::vector<std::string>& lines);

// Recovers the records pair in the folder under its lock, as the launcher
// does at start-up.
void RecoverPairIn(const std::string& folder);

// What the launcher's folder holds after the pair was changed or read
// under its lock: the pair and the lock file.
inline const std::set<std::string> kPairFolder{"ressc.dat", "resna.dat", "records.lock"};

class SharedFiles : public ::testing::Test {
 protected:
  void SetUp() override;

  // The state the launcher leaves for a race: the scrambled pair beside it,
  // its plain copy in the Temp folder, and "curd.dat" naming its folder.
  void PrepareRace(const std::vector<std::string>& scores, const std::vector<std::string>& names);

  trassa::testing::HookReset hooks;
  trassa::testing::ScratchHome home{"trassa_shared"};  // removed after the test
  std::string root = home.Path();
  std::string windowsDir;                        // what the game's WindowsDir() reports
  std::string tempDir;                           // windowsDir + "/Temp"
  std::string launcherDir = home.LauncherDir();  // the launcher's folder, named in "curd.dat"
};

}  // namespace trassa::shared::testing
