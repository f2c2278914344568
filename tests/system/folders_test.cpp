// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/folders.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>

#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::ModeOf;

class FoldersTest : public testing::ScratchFolder {};

TEST_F(FoldersTest, SystemFolderIsCreatedPrivate) {
  const std::string dir = WindowsDir();
  EXPECT_EQ(dir, root + "/data/trassa");
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(ModeOf(dir + "/Temp"), 0700u);
  // The literals the programs join to it name files in Temp.
  TextFile file(WindowsDir() + "\\Temp\\buft.dat");
  file.Rewrite();
  file.Close();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/Temp/buft.dat"));
  EXPECT_EQ(WindowsDir(), dir);
}

TEST_F(FoldersTest, WiderPermissionsAreTakenBack) {
  ASSERT_EQ(::mkdir((root + "/data").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((root + "/data/trassa").c_str(), 0777), 0);
  ASSERT_EQ(::chmod((root + "/data/trassa").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((root + "/data/trassa/Temp").c_str(), 0777), 0);
  ASSERT_EQ(::chmod((root + "/data/trassa/Temp").c_str(), 01777), 0);
  const std::string dir = WindowsDir();
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(ModeOf(dir + "/Temp"), 0700u);
}

TEST_F(FoldersTest, FallsBackToHomeWithoutAnAbsoluteDataHome) {
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome != nullptr ? savedHome : "";
  ::setenv("HOME", (root + "/home").c_str(), 1);
  for (const char* value : {"", "relative/data"}) {
    ::setenv("XDG_DATA_HOME", value, 1);
    EXPECT_EQ(WindowsDir(), root + "/home/.local/share/trassa") << '"' << value << '"';
  }
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(WindowsDir(), root + "/home/.local/share/trassa");
  EXPECT_EQ(ModeOf(root + "/home/.local/share/trassa/Temp"), 0700u);
  ::setenv("HOME", home.c_str(), 1);
}

TEST_F(FoldersTest, SystemFolderInTheWayRaises) {
  ASSERT_EQ(::mkdir((root + "/data").c_str(), 0700), 0);
  testing::WriteBytes(root + "/data/trassa", "not a folder");
  EXPECT_THROW(WindowsDir(), RunError);
}

TEST_F(FoldersTest, CurrentFolderOfAnyLength) {
  const std::string previous = std::filesystem::current_path().string();
  std::string deep = root;
  for (int i = 0; i < 30; ++i) {
    deep += "/" + std::string(60, static_cast<char>('a' + i % 26));
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_GT(deep.size(), 1800u);
  ASSERT_EQ(::chdir(deep.c_str()), 0);
  const std::string current = CurrentDir();
  ASSERT_EQ(::chdir(previous.c_str()), 0);
  EXPECT_EQ(current, std::filesystem::canonical(deep).string());
}

}  // namespace
}  // namespace trassa::sys
