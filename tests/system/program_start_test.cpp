// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/program_start.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class ProgramStartTest : public testing::ScratchFolder {
 protected:
  trassa::testing::CurrentFolderOverride inRoot{root};

  // Waits (without judging how long it took) until `path` holds a full line.
  std::string WaitForLine(const std::string& path) {
    for (int i = 0; i < 2000; ++i) {
      const auto bytes = ReadBytes(path);
      if (bytes && !bytes->empty() && bytes->back() == '\n') return *bytes;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(never written)";
  }
};

TEST_F(ProgramStartTest, HookGetsTheResolvedProgram) {
  std::vector<std::string> started;
  SetStartHook([&](const std::string& path) { started.push_back(path); });
  ::mkdir("Temp", 0700);
  WriteBytes("Temp/level_1.exe", "1");
  WriteBytes("game", "launcher without suffix");
  const struct {
    const char* asked;
    std::string started;
  } cases[] = {
      {"game.exe", "game"},                                   // X.exe missing, X there
      {"GAME.EXE", "game"},
      {"missing.exe", "missing.exe"},                          // neither: started as asked, and fails
      {"Temp\\Level_1.exe", "Temp/level_1.exe"},
      {"level_2.dat", "level_2.dat"},
  };
  for (const auto& c : cases) StartProgram(c.asked);
  ASSERT_EQ(started.size(), std::size(cases));
  for (std::size_t i = 0; i < started.size(); ++i) EXPECT_EQ(started[i], cases[i].started) << cases[i].asked;

  WriteBytes("game.exe", "now with suffix");
  started.clear();
  StartProgram("game.exe");
  EXPECT_EQ(started, (std::vector<std::string>{"game.exe"}));
  EXPECT_EQ(ProgramPath(root + "/GAME"), root + "/game");
}

TEST_F(ProgramStartTest, MailLinkHookGetsTheLink) {
  std::vector<std::string> opened;
  SetMailLinkHook([&](const std::string& link) { opened.push_back(link); });
  OpenMailLink("mailto:author@example.org?subject=trassa");
  EXPECT_EQ(opened, (std::vector<std::string>{"mailto:author@example.org?subject=trassa"}));
}

// A real start: no shell, no arguments, the current folder and environment
// passed on; the finished child is reaped.
TEST_F(ProgramStartTest, StartsARealProgram) {
  ::mkdir("Temp", 0700);
  WriteBytes("Temp/Level_2",
             "#!/bin/sh\n"
             "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > fds.txt\n"
             "echo \"$$ $# $(pwd) $TRASSA_PROBE\" > started.tmp\n"
             "mv started.tmp started.txt\n");
  ASSERT_EQ(::chmod("Temp/Level_2", 0700), 0);
  ::setenv("TRASSA_PROBE", "probe-value", 1);
  // A descriptor of ours left open without close-on-exec stays ours.
  const int leaked = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(leaked, 3);
  StartProgram(root + "\\TEMP\\level_2.exe");
  ::close(leaked);
  ::unsetenv("TRASSA_PROBE");

  const std::string line = WaitForLine(Path("started.txt"));
  std::istringstream fields(line);
  long pid = 0;
  int arguments = -1;
  std::string folder, probe;
  fields >> pid >> arguments >> folder >> probe;
  EXPECT_EQ(arguments, 0);
  EXPECT_EQ(folder, std::filesystem::canonical(root).string());
  EXPECT_EQ(probe, "probe-value");
  const std::string descriptors = ReadBytes(Path("fds.txt")).value_or("");
  EXPECT_NE(descriptors, "");
  EXPECT_EQ(descriptors.find(folder + "\n"), std::string::npos) << descriptors;

  // Once it has ended it does not stay behind as a zombie.
  ASSERT_GT(pid, 0);
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  bool gone = false;
  for (int i = 0; i < 2000 && !gone; ++i) {
    gone = !std::filesystem::exists(stat);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << ReadBytes(stat).value_or("");
}

TEST_F(ProgramStartTest, FailedStartsAreIgnored) {
  WriteBytes("not_executable", "data");
  StartProgram("not_executable");
  StartProgram("missing.exe");
  StartProgram(root + "/Temp");
  EXPECT_EQ(testing::FolderNames(root), (std::set<std::string>{"not_executable"}));
}

}  // namespace
}  // namespace trassa::sys
