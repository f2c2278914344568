// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/screenshots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include "tests/support/env_override.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;
using trassa::testing::EnvOverride;

// Checks where screenshots go and how they are named, inside a home folder of the test's own. HOME
// points into the scratch folder and XDG_CONFIG_HOME is overridden, so the results do not depend
// on the settings of whoever runs the tests. A test either writes a user-dirs.dirs file and asks
// PicturesFolder what it makes of it, or hands SaveScreenshot some bytes with the fixed time from
// Noon and compares the names and contents on disk.
class ScreenshotsTest : public testing::ScratchFolder {
 protected:
  // Has to stay above homeVariable, which is initialised from it: members are set up in the order
  // they are declared, after the base class that supplies root.
  std::string home = Path("home");
  EnvOverride homeVariable{"HOME", home};
  // Without a value the lookup goes to .config in home, where UserDirs writes.
  EnvOverride configVariable{"XDG_CONFIG_HOME", std::nullopt};
  // The base SetUp is not called because ScratchFolder does its work in its members' constructors.
  void SetUp() override { ASSERT_EQ(::mkdir(home.c_str(), 0700), 0); }
  void UserDirs(const std::string& text) {
    ::mkdir((home + "/.config").c_str(), 0700);
    WriteBytes(home + "/.config/user-dirs.dirs", text);
  }
  // tm counts years from 1900 and months from 0, so 4 is May. mktime reads the fields as local
  // time, and -1 leaves it to find out whether summer time applies, so the local name is
  // 2024-05-01 12-30-05 in whatever time zone the test runs.
  static std::time_t Noon() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = 12;
    t.tm_min = 30;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    return std::mktime(&t);
  }
};

// The desktop's own line where it holds a usable folder, ~/Pictures where
// not.
TEST_F(ScreenshotsTest, ThePicturesFolderIsTheDesktopsOrPicturesInHome) {
  // A slash at the end is dropped, so "$HOME/" gives home itself. A relative path or a missing
  // quote makes the line unusable, and the answer is the same as with no file.
  const struct {
    const char* label;
    std::string userDirs;  // "" for no file
    std::string folder;
  } cases[] = {
      {"no file", "", home + "/Pictures"},
      {"in home", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       home + "/Bilder"},
      {"absolute, with a slash at the end", "XDG_PICTURES_DIR=\"/srv/pics/\"\n", "/srv/pics"},
      {"home itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", home},
      {"a relative path", "XDG_PICTURES_DIR=\"pics\"\n", home + "/Pictures"},
      {"no closing quote", "XDG_PICTURES_DIR=\"$HOME/Bilder\n", home + "/Pictures"},
      {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home + "/Pictures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the previous row's file, or a row without one would read it. The result is ignored,
    // as on the first row there is nothing to remove.
    std::remove((home + "/.config/user-dirs.dirs").c_str());
    if (!c.userDirs.empty()) UserDirs(c.userDirs);
    EXPECT_EQ(PicturesFolder(), c.folder);
  }
  // XDG_CONFIG_HOME names where the file is; a FIFO there is not waited on.
  EnvOverride config("XDG_CONFIG_HOME", Path("config"));
  ASSERT_EQ(::mkdir(Path("config").c_str(), 0700), 0);
  WriteBytes(Path("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(PicturesFolder(), home + "/Fotos");
  // The regular file has to go first, since mkfifo fails on a name that exists. A plain open for
  // reading would then block, because nobody writes to the FIFO.
  std::remove(Path("config/user-dirs.dirs").c_str());
  ASSERT_EQ(::mkfifo(Path("config/user-dirs.dirs").c_str(), 0600), 0);
  EXPECT_EQ(PicturesFolder(), home + "/Pictures");
}

// A new file every time, named by the time; what is there stays.
TEST_F(ScreenshotsTest, EveryShotIsANewFileNamedByTheTime) {
  const std::string folder = home + "/Pictures/Трасса";
  // Neither Pictures nor the folder in it exists yet; saving the shot has to create both.
  const auto first = SaveScreenshot("Трасса", "first picture", Noon());
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, folder + "/2024-05-01 12-30-05.png");
  // Takes the next free name before the second shot. With the plain name and (2) both in use at
  // the same second, that shot has to move on to (3).
  WriteBytes(folder + "/2024-05-01 12-30-05 (2).png", "the player's own");
  const auto second = SaveScreenshot("Трасса", "second picture", Noon());
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, folder + "/2024-05-01 12-30-05 (3).png");
  EXPECT_EQ(ReadBytes(*first), "first picture");
  EXPECT_EQ(ReadBytes(folder + "/2024-05-01 12-30-05 (2).png"), "the player's own");
  EXPECT_EQ(ReadBytes(*second), "second picture");
  // No scratch file stays behind.
  EXPECT_EQ(
      testing::FolderNames(folder),
      (std::set<std::string>{"2024-05-01 12-30-05.png", "2024-05-01 12-30-05 (2).png", "2024-05-01 12-30-05 (3).png"}));
}

// A shot that cannot be saved writes nothing and says so in one line.
TEST_F(ScreenshotsTest, AFailedShotIsOneLineOnStandardError) {
  // The first row fails for want of bytes, the second because a regular file stands where a folder
  // is needed. The second row's file stays, so a row added after it would meet it too.
  const struct {
    const char* label;
    std::string bytes;
    std::string spoil;  // a file put where the game's folder goes, or ""
  } cases[] = {{"no picture", "", ""}, {"a file in the folder's place", "picture", home + "/Pictures/Трасса"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ::mkdir((home + "/Pictures").c_str(), 0700);
    if (!c.spoil.empty()) WriteBytes(c.spoil, "not a folder");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveScreenshot("Трасса", c.bytes, Noon()).has_value());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(said.rfind("trassa: the screenshot was not saved: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  // The one entry is the file the second row put there; neither failed shot left anything beside
  // it.
  EXPECT_EQ(testing::FolderNames(home + "/Pictures"), std::set<std::string>{"Трасса"});
}

}  // namespace
}  // namespace trassa::sys
