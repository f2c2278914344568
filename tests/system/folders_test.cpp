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
#include <functional>
#include <map>
#include <string_view>

#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "tests/support/other_account.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::ModeOf;
using testing::RaisedMessage;

// Checks where the per-user folder lies, which modes it ends up with and when it is refused.
// WindowsDir() does more than return a path: it also creates the folder and its Temp, or narrows
// their modes. Each of its tests therefore lays out the disk or the environment first, calls it,
// and then inspects the result or the error raised. The last test is about CurrentDir() instead
// and moves the whole process into a deep folder for a moment.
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
  // A second call meets folders that already exist and must give the same path.
  EXPECT_EQ(WindowsDir(), dir);
}

TEST_F(FoldersTest, WiderPermissionsAreTakenBack) {
  ASSERT_EQ(::mkdir((root + "/data").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((root + "/data/trassa").c_str(), 0777), 0);
  // mkdir's mode is reduced by the umask, for example 0777 to 0755 under 022, so chmod is needed
  // to make the folder truly open.
  ASSERT_EQ(::chmod((root + "/data/trassa").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((root + "/data/trassa/Temp").c_str(), 0777), 0);
  ASSERT_EQ(::chmod((root + "/data/trassa/Temp").c_str(), 01777), 0);
  const std::string dir = WindowsDir();
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(ModeOf(dir + "/Temp"), 0700u);
}

TEST_F(FoldersTest, FallsBackToHomeWithoutAnAbsoluteDataHome) {
  const char* savedHome = std::getenv("HOME");
  // Copied at once, because the setenv calls below may invalidate the pointer that getenv
  // returned.
  const std::string home = savedHome != nullptr ? savedHome : "";
  ::setenv("HOME", (root + "/home").c_str(), 1);
  // An empty or a relative value must count as no value at all, giving the same folder as the
  // unset variable further down.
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

// The path up to the per-user folder is walked from the root, not trusted:
// a part others may write to (without the sticky bit), a part or a link of
// another account stops it with the part's name, and nothing is made
// beyond it.  Links of this account are followed, a sticky folder open to
// all is fine.
TEST_F(FoldersTest, ThePathUpToTheFolderIsWalkedNotTrusted) {
  const std::string data = root + "/data";
  const std::string elsewhere = root + "/elsewhere";
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  // Giving a file to another account takes root, so the rows that do so are skipped for ordinary
  // users.
  const bool asRoot = ::geteuid() == 0;
  const uid_t other = trassa::testing::kOtherAccount;
  const struct {
    const char* label;
    bool needsRoot;
    std::function<void()> plant;
    std::string message;  // "" for none
  } cases[] = {
      {"a part others may write", false,
       [&] {
         ASSERT_EQ(::mkdir(data.c_str(), 0777), 0);
         ASSERT_EQ(::chmod(data.c_str(), 0777), 0);
       },
       "Unsafe folder " + data + ": other accounts can write to it"},
      {"a part the group may write", false,
       [&] {
         ASSERT_EQ(::mkdir(data.c_str(), 0770), 0);
         ASSERT_EQ(::chmod(data.c_str(), 0770), 0);
       },
       "Unsafe folder " + data + ": other accounts can write to it"},
      {"a part of another account", true,
       [&] {
         ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
         ASSERT_EQ(::chown(data.c_str(), other, other), 0);
       },
       "Unsafe folder " + data + ": it belongs to another account"},
      {"a link of another account", true,
       [&] {
         ASSERT_EQ(::symlink(elsewhere.c_str(), data.c_str()), 0);
         // lchown changes the owner of the link itself; chown would follow it and give away the
         // folder it points at, which is a different case.
         ASSERT_EQ(::lchown(data.c_str(), other, other), 0);
       },
       "Unsafe folder " + data + ": it is a link of another account"},
      {"a link of ours to a part others may write", false,
       [&] {
         // The link is acceptable here but its target is not, so the message has to name the
         // target. 0757 leaves the group without write permission, so the bit for others alone
         // must be enough.
         ASSERT_EQ(::chmod(elsewhere.c_str(), 0757), 0);
         ASSERT_EQ(::symlink(elsewhere.c_str(), data.c_str()), 0);
       },
       "Unsafe folder " + elsewhere + ": other accounts can write to it"},
      {"a link of ours", false, [&] { ASSERT_EQ(::symlink("elsewhere", data.c_str()), 0); }, ""},
      {"a sticky part open to all", false,
       [&] {
         ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
         ASSERT_EQ(::chmod(data.c_str(), 01777), 0);
       },
       ""},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && !asRoot) continue;
    SCOPED_TRACE(c.label);
    // On a link this removes just the link, not what it points at, so the target folder is cleared
    // separately to start each row fresh.
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(elsewhere);
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    // A failed ASSERT inside plant returns from that lambda alone; the rest of this pass still
    // runs.
    c.plant();
    const std::string message = RaisedMessage([] { WindowsDir(); });
    if (c.message.empty()) {
      EXPECT_EQ(message, "(nothing raised)");
      EXPECT_TRUE(std::filesystem::is_directory(data + "/trassa/Temp"));
    } else {
      EXPECT_EQ(message, c.message);
      // In the rows with a link, a walk that went on despite the fault would have made its folder
      // here.
      EXPECT_FALSE(std::filesystem::exists(elsewhere + "/trassa"));
    }
  }
}

TEST_F(FoldersTest, CurrentFolderOfAnyLength) {
  const std::string previous = std::filesystem::current_path().string();
  std::string deep = root;
  for (int i = 0; i < 30; ++i) {
    // Thirty parts of 61 bytes, slash included, add 1830 bytes to root, while each name stays well
    // below the usual limit of 255.
    deep += "/" + std::string(60, static_cast<char>('a' + i % 26));
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_GT(deep.size(), 1800u);
  ASSERT_EQ(::chdir(deep.c_str()), 0);
  const std::string current = CurrentDir();
  // The process moves back before the comparison, so a mismatch cannot leave later tests in the
  // deep folder.
  ASSERT_EQ(::chdir(previous.c_str()), 0);
  // The system reports the working directory with links resolved, so the expected path is resolved
  // too, in case root was reached through one.
  EXPECT_EQ(current, std::filesystem::canonical(deep).string());
}

}  // namespace
}  // namespace trassa::sys
