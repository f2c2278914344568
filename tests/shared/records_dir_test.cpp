// SPDX-License-Identifier: GPL-3.0-or-later
// Where the records pair is kept: beside a game folder the player can write,
// in the player's own folder otherwise.
#include "shared/records_dir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/system/run_error.h"
#include "tests/support/byte_files.h"
#include "tests/support/hooks.h"
#include "tests/support/scratch_home.h"

namespace trassa::shared {
namespace {

using trassa::testing::ModeOf;

// The per-user folder lies under root + "/data".
class RecordsDirTest : public ::testing::Test {
 protected:
  trassa::testing::HookReset hooks;
  trassa::testing::TempFolder folder{"trassa-records-dir"};
  trassa::testing::DataHomeOverride dataHome{folder.Path() + "/data"};
  std::string root = folder.Path();
};

using Files = std::map<std::string, std::string>;

Files FilesIn(const std::string& folder) {
  if (!std::filesystem::is_directory(folder)) return {{"(no folder)", folder}};
  Files files;
  for (const std::string& name : trassa::testing::FolderNames(folder))
    files[name] = trassa::testing::ReadBytes(folder + "/" + name).value_or("?");
  return files;
}

TEST_F(RecordsDirTest, WritableGameFolderKeepsItsPair) {
  const std::string game = root + "/game";
  ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
  trassa::testing::WriteBytes(game + "/ressc.dat", "");
  EXPECT_EQ(RecordsDir(game), game);
  // The per-user folder is not even made.
  EXPECT_FALSE(std::filesystem::exists(root + "/data"));
  EXPECT_EQ(FilesIn(game), (Files{{"ressc.dat", ""}}));
}

// A game folder the install marked as a system one keeps every player's
// pair in the player's own folder, also when the player may write it (root,
// or its owner): the shipped pair stays as shipped for every new player.
TEST_F(RecordsDirTest, ASystemGameFolderKeepsEveryPairInThePlayersFolder) {
  const std::string game = root + "/game";
  ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
  trassa::testing::WriteBytes(game + "/ressc.dat", "");
  trassa::testing::WriteBytes(game + "/resna.dat", "");
  trassa::testing::WriteBytes(game + "/system-folder", "installed\n");
  const std::string own = root + "/data/trassa/records";
  EXPECT_EQ(RecordsDir(game), own);
  EXPECT_EQ(FilesIn(own), (Files{{"ressc.dat", ""}, {"resna.dat", ""}}));
  EXPECT_EQ(ModeOf(own), 0700u);
  EXPECT_EQ(FilesIn(game), (Files{{"ressc.dat", ""}, {"resna.dat", ""}, {"system-folder", "installed\n"}}));
}

// A player who cannot write the game folder: a child process that, when the
// test runs as root (who may write anywhere), becomes the account nobody and
// otherwise sees the folder's write permission taken away.  What the player
// had in the per-user folder beforehand is made theirs.
class ReadOnlyGameFolderTest : public RecordsDirTest {
 protected:
  void SetUp() override {
    RecordsDirTest::SetUp();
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
    RecordsDirTest::TearDown();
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
        answer = RecordsDir(game);
      } catch (const sys::RunError& e) {
        answer = std::string("raised: ") + e.what();
      }
      const bool written = ::write(out[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
      ::_exit(written ? 0 : 3);
    }
    ::close(out[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
      answer.append(buffer, static_cast<std::size_t>(n));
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
      {"first use: the shipped pair is copied",
       {{"ressc.dat", ""}, {"resna.dat", ""}},
       {},
       {{"ressc.dat", ""}, {"resna.dat", ""}}},
      {"the shipped files are copied as they are",
       {{"ressc.dat", "S"}, {"resna.dat", "NN"}},
       {},
       {{"ressc.dat", "S"}, {"resna.dat", "NN"}}},
      {"the player's records stay",
       {{"ressc.dat", ""}, {"resna.dat", ""}},
       {{"ressc.dat", "mine"}, {"resna.dat", "names"}},
       {{"ressc.dat", "mine"}, {"resna.dat", "names"}}},
      {"only a missing file is copied",
       {{"ressc.dat", ""}, {"resna.dat", "shipped"}},
       {{"ressc.dat", "mine"}},
       {{"ressc.dat", "mine"}, {"resna.dat", "shipped"}}},
      {"nothing shipped: nothing copied, no error", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root + "/data");
    ::chmod(game.c_str(), 0755);
    std::filesystem::remove_all(game);
    ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
    for (const auto& [name, bytes] : c.shipped) trassa::testing::WriteBytes(game + "/" + name, bytes);
    const std::string records = root + "/data/trassa/records";
    if (!c.playerBefore.empty()) {
      std::filesystem::create_directories(records);
      for (const auto& [name, bytes] : c.playerBefore) trassa::testing::WriteBytes(records + "/" + name, bytes);
    }
    EXPECT_EQ(RecordsDirAsPlayer(), records);
    EXPECT_EQ(FilesIn(records), c.playerAfter);
    EXPECT_EQ(ModeOf(records), 0700u);
    EXPECT_EQ(FilesIn(game), c.shipped);
  }
}

TEST_F(ReadOnlyGameFolderTest, NoPlayersFolderRaises) {
  ASSERT_EQ(::mkdir((root + "/data").c_str(), 0700), 0);
  trassa::testing::WriteBytes(root + "/data/trassa", "not a folder");
  trassa::testing::WriteBytes(game + "/ressc.dat", "");
  EXPECT_EQ(RecordsDirAsPlayer().rfind("raised: ", 0), 0u);
}

}  // namespace
}  // namespace trassa::shared
