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

// --- where the records pair is kept ------------------------------------------

constexpr std::array<std::string_view, 2> kPair{"ressc.dat", "resna.dat"};
using Files = std::map<std::string, std::string>;

Files FilesIn(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) return {{"(no folder)", folder}};
  Files files;
  for (const std::string& name : testing::FolderNames(folder)) files[name] = testing::ReadBytes(folder + "/" + name).value_or("?");
  return files;
}

TEST_F(FoldersTest, WritableGameFolderKeepsItsPair) {
  const std::string game = root + "/game";
  ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
  testing::WriteBytes(game + "/ressc.dat", "");
  EXPECT_EQ(RecordsDir(game, kPair), game);
  // The per-user folder is not even made.
  EXPECT_FALSE(std::filesystem::exists(root + "/data"));
  EXPECT_EQ(FilesIn(game), (Files{{"ressc.dat", ""}}));
}

// A player who cannot write the game folder: a child process that, when the
// test runs as root (who may write anywhere), becomes the account nobody and
// otherwise sees the folder's write permission taken away.  What the player
// had in the per-user folder beforehand is made theirs.
class ReadOnlyGameFolderTest : public FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr) GTEST_SKIP() << "running as root without an account nobody to play as";
      playerUid = nobody->pw_uid;
      playerGid = nobody->pw_gid;
    }
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    game = root + "/game";
    ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
  }
  void TearDown() override {
    ::chmod(game.c_str(), 0755);
    FoldersTest::TearDown();
  }

  // RecordsDir(game) as the player: its result, or "raised: " and the error.
  std::string RecordsDirAsPlayer() {
    // The player's data home is theirs, as a home folder is.
    std::filesystem::create_directories(root + "/data");
    OwnByPlayer(root + "/data");
    EXPECT_EQ(::chmod(game.c_str(), 0555), 0);
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(out[0]);
      if (playerUid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(playerGid) != 0 || ::setuid(playerUid) != 0))
        ::_exit(2);
      std::string answer;
      try {
        answer = RecordsDir(game, kPair);
      } catch (const RunError& e) {
        answer = std::string("raised: ") + e.what();
      }
      const bool written = ::write(out[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
      ::_exit(written ? 0 : 3);
    }
    ::close(out[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the player's process failed: " << status;
    return answer;
  }

  void OwnByPlayer(const std::string& path) {
    if (playerUid == 0) return;
    ASSERT_EQ(::chown(path.c_str(), playerUid, playerGid), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
      ASSERT_EQ(::lchown(entry.path().c_str(), playerUid, playerGid), 0);
  }

  uid_t playerUid = 0;
  gid_t playerGid = 0;
  std::string game;
};

TEST_F(ReadOnlyGameFolderTest, PairLivesInThePlayersFolder) {
  struct Case {
    const char* what;
    Files shipped;       // in the game folder
    Files playerBefore;  // in the per-user records folder
    Files playerAfter;
  };
  const Case cases[] = {
      {"first use: the shipped pair is copied", {{"ressc.dat", ""}, {"resna.dat", ""}}, {},
       {{"ressc.dat", ""}, {"resna.dat", ""}}},
      {"the shipped files are copied as they are", {{"ressc.dat", "S"}, {"resna.dat", "NN"}}, {},
       {{"ressc.dat", "S"}, {"resna.dat", "NN"}}},
      {"the player's records stay", {{"ressc.dat", ""}, {"resna.dat", ""}},
       {{"ressc.dat", "mine"}, {"resna.dat", "names"}}, {{"ressc.dat", "mine"}, {"resna.dat", "names"}}},
      {"only a missing file is copied", {{"ressc.dat", ""}, {"resna.dat", "shipped"}}, {{"ressc.dat", "mine"}},
       {{"ressc.dat", "mine"}, {"resna.dat", "shipped"}}},
      {"nothing shipped: nothing copied, no error", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root + "/data");
    ::chmod(game.c_str(), 0755);
    std::filesystem::remove_all(game);
    ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
    for (const auto& [name, bytes] : c.shipped) testing::WriteBytes(game + "/" + name, bytes);
    const std::string records = root + "/data/trassa/records";
    if (!c.playerBefore.empty()) {
      std::filesystem::create_directories(records);
      for (const auto& [name, bytes] : c.playerBefore) testing::WriteBytes(records + "/" + name, bytes);
    }
    EXPECT_EQ(RecordsDirAsPlayer(), records);
    EXPECT_EQ(FilesIn(records), c.playerAfter);
    EXPECT_EQ(ModeOf(records), 0700u);
    EXPECT_EQ(FilesIn(game), c.shipped);
  }
}

TEST_F(ReadOnlyGameFolderTest, NoPlayersFolderRaises) {
  ASSERT_EQ(::mkdir((root + "/data").c_str(), 0700), 0);
  testing::WriteBytes(root + "/data/trassa", "not a folder");
  testing::WriteBytes(game + "/ressc.dat", "");
  EXPECT_EQ(RecordsDirAsPlayer().rfind("raised: ", 0), 0u);
}

}  // namespace
}  // namespace trassa::sys
