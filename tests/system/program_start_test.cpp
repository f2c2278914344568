// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/program_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/noexec_mount.h"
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
      {"game.exe", "game"},  // X.exe missing, X there
      {"GAME.EXE", "game"},
      {"Temp\\Level_1.exe", "Temp/level_1.exe"},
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

// Every start that does not reach the program says why, and starts
// nothing; a missing program may be passed over instead.
TEST_F(ProgramStartTest, FailedStartsAreReported) {
  ::mkdir("Temp", 0700);
  WriteBytes("not_executable", "data");
  WriteBytes("not_a_program", "neither a script nor a program");
  ASSERT_EQ(::chmod("not_a_program", 0700), 0);
  const struct {
    const char* path;
    StartFailure failure;
    const char* message;
  } cases[] = {
      {"not_executable", StartFailure::kDenied, "File access denied"},
      {"not_a_program", StartFailure::kNotAProgram, "Not a program the system can run"},
      {"missing.exe", StartFailure::kMissing, "File not found"},
      // A folder in the program's place breaks the rule for programs.
      {"Temp", StartFailure::kDenied, "Unsafe program Temp: it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      StartProgram(c.path);
      ADD_FAILURE() << "started";
    } catch (const StartError& error) {
      EXPECT_EQ(error.Failure(), c.failure);
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.Program(), c.path);
    }
  }
  StartProgram("missing.exe", IfMissing::kIgnore);
  EXPECT_EQ(testing::FolderNames(root), (std::set<std::string>{"Temp", "not_a_program", "not_executable"}));
}

// A folder whose file system does not allow programs to run is named in the
// message, whether a test says so (before the start hook, which hears
// nothing) or the file system does.
TEST_F(ProgramStartTest, AFolderMountedNoExecIsNamed) {
  ::mkdir("Temp", 0700);
  WriteBytes("Temp/level_2.exe", "#!/bin/sh\n");
  ASSERT_EQ(::chmod("Temp/level_2.exe", 0700), 0);
  std::vector<std::string> asked, started;
  SetNoExecHook([&](const std::string& folder) {
    asked.push_back(folder);
    return folder == root + "/Temp";
  });
  SetStartHook([&](const std::string& path) { started.push_back(path); });
  const std::string expected = "The folder " + root + "/Temp does not allow programs to run (mounted noexec)";
  EXPECT_EQ(testing::RaisedMessage([&] { StartProgram(root + "/Temp/Level_2.exe"); }), expected);
  EXPECT_TRUE(started.empty());
  try {
    StartProgram(root + "/Temp/level_2.exe");
  } catch (const StartError& error) {
    EXPECT_EQ(error.Failure(), StartFailure::kNoExec);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{root + "/Temp", root + "/Temp"}));
}

// The real thing: a file system mounted noexec (which needs the right to
// mount, as root has it).
TEST_F(ProgramStartTest, AProgramOnANoExecMountIsRefusedByTheSystem) {
  const std::string mountPoint = Path("noexec");
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
  const trassa::testing::NoExecMount noexec(mountPoint);
  if (!noexec.Mounted()) GTEST_SKIP() << noexec.WhyNot();
  const std::string program = mountPoint + "/level_2.exe";
  WriteBytes(program, "#!/bin/sh\ntouch \"$0.ran\"\n");
  ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
  try {
    StartProgram(program);
    ADD_FAILURE() << "started from a noexec mount";
  } catch (const StartError& error) {
    EXPECT_EQ(error.Failure(), StartFailure::kNoExec);
    EXPECT_EQ(std::string(error.what()),
              "The folder " + mountPoint + " does not allow programs to run (mounted noexec)");
  }
  EXPECT_FALSE(std::filesystem::exists(program + ".ran"));
}
}  // namespace
}  // namespace trassa::sys
