// SPDX-License-Identifier: GPL-3.0-or-later
// The close handler: the hand-off to the next program, per level, and what a
// failed hand-off leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/program_start.h"
#include "shared/scramble.h"
#include "tests/support/byte_files.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"

namespace trassa::levels::hudtest {
namespace {

using testing::AllLevels;
using testing::ReadBytes;
using testing::SandboxedLevel;
using testing::WriteBytes;

const std::string kName = "\xC2\xE0\xF1\xFF";  // a Cyrillic name in Windows-1251

class Close : public ::testing::Test {
 protected:
  static void Finish(SandboxedLevel& run, std::int32_t m, std::int32_t s, std::int32_t t) {
    run.state().Finished = true;
    run.state().ClockMinutes = m;
    run.state().ClockSeconds = s;
    run.state().ClockTicks = t;
  }
  static std::string Temp(SandboxedLevel& run, const std::string& name) { return run.home.TempDir() + "/" + name; }
};

TEST_F(Close, FirstLevelAppendsTheRaisedClockAndStartsTheSecond) {
  SandboxedLevel run(Level1Config());
  WriteBytes(Temp(run, "buft.dat"), kName + "\r\n");
  Finish(run, 20, 4, 7);
  run.form.Close();
  EXPECT_TRUE(run.errors.Messages().empty());
  EXPECT_TRUE(run.form.Closed());
  EXPECT_EQ(ReadBytes(Temp(run, "buft.dat")), kName + "\r\n20\r\n10\r\n10");
  EXPECT_EQ(run.state().ClockSeconds, 10);
  EXPECT_EQ(run.state().ClockTicks, 10);
  EXPECT_EQ(run.starts.started,
            std::vector<std::string>{sys::ProgramPath(run.home.WindowsDir() + "/Temp/Level_2.exe")});
  EXPECT_TRUE(run.PicturesReleased());
  EXPECT_FALSE(run.form.DXTimer.Enabled());
}

// The launcher's copy is named in lower case; the start finds it all the same.
TEST_F(Close, TheNextProgramIsFoundWhateverItsCase) {
  SandboxedLevel run(Level1Config());
  WriteBytes(Temp(run, "buft.dat"), "n\r\n");
  WriteBytes(Temp(run, "level_2.exe"), "#!/bin/sh\n");
  Finish(run, 1, 20, 20);
  run.form.Close();
  EXPECT_EQ(run.starts.started, std::vector<std::string>{Temp(run, "level_2.exe")});
}

TEST_F(Close, SecondLevelRewritesTheHandOverAndStartsTheThird) {
  SandboxedLevel run(Level2Config());
  WriteBytes(Temp(run, "buft.dat"), "old\r\n1\r\n2\r\n3\r\n4\r\n");
  run.state().PlayerName = kName;
  Finish(run, 21, 59, 3);
  run.form.Close();
  EXPECT_TRUE(run.errors.Messages().empty());
  EXPECT_EQ(ReadBytes(Temp(run, "buft.dat")), kName + "\r\n21\r\n59\r\n10");
  EXPECT_EQ(run.starts.started,
            std::vector<std::string>{sys::ProgramPath(run.home.WindowsDir() + "\\Temp\\Level_3.exe")});
  EXPECT_TRUE(run.PicturesReleased());
}

TEST_F(Close, ThirdLevelEntersTheRecordsBesideTheLauncherAndStartsIt) {
  SandboxedLevel run(Level3Config());
  WriteBytes(Temp(run, "ressc.dat"), "301010\r\n");
  WriteBytes(Temp(run, "resna.dat"), "old\r\n");
  WriteBytes(Temp(run, "curd.dat"), run.home.LauncherDir() + "\r\n");
  run.state().PlayerName = kName;
  Finish(run, 26, 5, 3);
  run.form.Close();
  EXPECT_TRUE(run.errors.Messages().empty());
  const auto scrambled = [](const std::string& line) {
    return shared::ShiftLine(line, shared::kScrambleOffset) + "\r\n";
  };
  EXPECT_EQ(ReadBytes(run.home.LauncherDir() + "/ressc.dat"), scrambled("261010") + scrambled("301010"));
  EXPECT_EQ(ReadBytes(run.home.LauncherDir() + "/resna.dat"), scrambled(kName) + scrambled("old"));
  EXPECT_EQ(run.starts.started, std::vector<std::string>{sys::ProgramPath("game.exe")});
  // This level leaves its pictures alone.
  EXPECT_FALSE(run.PicturesReleased());
  EXPECT_FALSE(run.form.DXTimer.Enabled());
}

// Closed before the finish distance: no file changes and nothing started.
TEST_F(Close, BeforeTheFinishNothingIsHandedOn) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    SandboxedLevel run(*config);
    WriteBytes(Temp(run, "buft.dat"), "n\r\n1\r\n2\r\n3");
    run.host.PushCloseRequest();
    EXPECT_FALSE(run.host.Step());
    EXPECT_TRUE(run.form.Closed());
    EXPECT_EQ(ReadBytes(Temp(run, "buft.dat")), "n\r\n1\r\n2\r\n3");
    EXPECT_FALSE(std::filesystem::exists(Temp(run, "ressc.dat")));
    EXPECT_TRUE(run.starts.started.empty());
    EXPECT_EQ(run.PicturesReleased(), config->handOver.releasePicturesOnClose);
  }
}

// A failed hand-off: the error box, the close abandoned with the window left
// open and the timer off, nothing started.  Esc then still leaves.
TEST_F(Close, AFailedHandOffLeavesTheWindowOpenAndEscStillLeaves) {
  const struct {
    const LevelConfig& (*config)();
    const char* missing;  // the file the hand-off needs and does not find
  } cases[] = {{Level1Config, "buft.dat"}, {Level3Config, "ressc.dat"}, {Level3Config, "curd.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.config().number) + " without " + c.missing);
    SandboxedLevel run(c.config());
    for (const char* name : {"buft.dat", "ressc.dat", "resna.dat"})
      if (std::string(name) != c.missing) WriteBytes(Temp(run, name), "");
    if (std::string("curd.dat") != c.missing) WriteBytes(Temp(run, "curd.dat"), run.home.LauncherDir() + "\r\n");
    std::filesystem::remove(Temp(run, c.missing));
    Finish(run, 3, 30, 30);
    const auto counter = run.state().FrameCounter;
    run.host.PushCloseRequest();
    EXPECT_TRUE(run.host.Step());
    EXPECT_EQ(run.errors.Messages(), std::vector<std::string>{"File not found"});
    EXPECT_FALSE(run.form.Closed());
    EXPECT_FALSE(run.form.DXTimer.Enabled());
    EXPECT_EQ(run.state().FrameCounter, counter);
    EXPECT_TRUE(run.starts.started.empty());
    EXPECT_FALSE(std::filesystem::exists(run.home.LauncherDir() + "/ressc.dat"));

    run.host.PushChar(27);
    EXPECT_FALSE(run.host.Step());
    EXPECT_TRUE(run.form.Terminated());
    EXPECT_EQ(run.starts.started, std::vector<std::string>{sys::ProgramPath("game.exe")});
    EXPECT_EQ(run.errors.Messages().size(), 1u);
  }
}

// The next level's program where Temp does not allow programs to run: the
// game folder's own runs instead (silently nothing where it is missing, as
// with a missing launcher); where that cannot run either, the error box says
// why for both, the window stays and Esc still leaves.
TEST_F(Close, AProgramTempCannotRunIsStartedFromTheGameFolderOrExplained) {
  enum class Spoil { kTempNoExec, kTempNoExecGameFolderMissing, kTempNoExecGameFolderShared, kCopyMissing };
  const struct {
    const char* label;
    Spoil spoil;
    bool closed;
    const char* message;  // how the error box's message begins, or nullptr
  } cases[] = {
      {"temp noexec", Spoil::kTempNoExec, true, nullptr},
      {"temp noexec, nothing in the game folder", Spoil::kTempNoExecGameFolderMissing, true, nullptr},
      // Then the folder, the reason, and why not from the game folder.
      {"temp noexec, game folder's program writable by others", Spoil::kTempNoExecGameFolderShared, false,
       "Гонку нельзя начать. The folder "},
      {"copy missing", Spoil::kCopyMissing, false, "File not found"},
  };
  for (const LevelConfig& (*config)() : {Level1Config, Level2Config}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(config().number) + ", " + c.label);
      SandboxedLevel run(config());
      run.state().PlayerName = "n";
      const std::string next = "level_" + std::to_string(config().number + 1);
      const std::string inGameFolder = run.home.LauncherDir() + "/" + next + ".dat";
      if (c.spoil != Spoil::kTempNoExecGameFolderMissing) {
        WriteBytes(inGameFolder, "#!/bin/sh\n");
        std::filesystem::permissions(inGameFolder, std::filesystem::perms::owner_all);
      }
      const std::string temp = run.home.TempDir();
      if (c.spoil != Spoil::kCopyMissing) sys::SetNoExecHook([temp](const std::string& f) { return f == temp; });
      if (c.spoil == Spoil::kTempNoExecGameFolderShared)
        std::filesystem::permissions(inGameFolder, std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::add);
      if (c.spoil == Spoil::kCopyMissing) std::filesystem::remove(Temp(run, next + ".exe"));
      Finish(run, 3, 30, 30);
      run.form.Close();
      EXPECT_EQ(run.form.Closed(), c.closed);
      if (c.message == nullptr) {
        EXPECT_TRUE(run.errors.Messages().empty());
        EXPECT_EQ(run.starts.started,
                  c.spoil == Spoil::kTempNoExec ? std::vector<std::string>{inGameFolder} : std::vector<std::string>{});
        continue;
      }
      ASSERT_EQ(run.errors.Messages().size(), 1u);
      EXPECT_EQ(run.errors.Messages()[0].rfind(c.message, 0), 0u) << run.errors.Messages()[0];
      EXPECT_TRUE(run.starts.started.empty());
      run.host.PushChar(27);
      EXPECT_FALSE(run.host.Step());
      EXPECT_EQ(run.starts.started, std::vector<std::string>{sys::ProgramPath("game.exe")});
      EXPECT_EQ(run.errors.Messages().size(), 1u);
    }
  }
}

// The frame whose close test fails to hand on is the last: the pause key
// does not start the frames again, which would repeat the failure and its
// error box on every frame.
TEST_F(Close, AFailedHandOffIsNotRepeatedByThePauseKey) {
  SandboxedLevel run(Level1Config());
  std::filesystem::remove(Temp(run, "buft.dat"));
  Finish(run, 3, 30, 30);
  run.state().DistanceLeft = 0;
  run.form.finish1->X = -run.form.finish1->Width - 5;
  run.Step();
  ASSERT_EQ(run.errors.Messages().size(), 1u);
  ASSERT_FALSE(run.form.DXTimer.Enabled());
  for (int i = 0; i < 3; ++i) {
    run.host.PushChar('p');
    run.Step();
  }
  EXPECT_FALSE(run.form.DXTimer.Enabled());
  EXPECT_EQ(run.errors.Messages().size(), 1u);
  run.host.PushChar(27);
  EXPECT_FALSE(run.host.Step());
  EXPECT_EQ(run.starts.started, std::vector<std::string>{sys::ProgramPath("game.exe")});
}

// The second level's hand-over folder cannot be written.
TEST_F(Close, SecondLevelWithATempFolderThatCannotBeWritten) {
  SandboxedLevel run(Level2Config());
  run.state().PlayerName = "n";
  Finish(run, 3, 30, 30);
  const std::string temp = run.home.TempDir();
  std::filesystem::remove_all(temp);
  WriteBytes(temp, "a file where the folder was");
  run.form.Close();
  EXPECT_EQ(run.errors.Messages().size(), 1u);
  EXPECT_FALSE(run.form.Closed());
  EXPECT_TRUE(run.starts.started.empty());
  std::filesystem::remove(temp);
}

// After a failed hand-off the list is already released; neither a second
// close nor Esc releases it again.
TEST_F(Close, ThePictureListIsReleasedOnce) {
  SandboxedLevel run(Level1Config());
  std::filesystem::remove(Temp(run, "buft.dat"));
  Finish(run, 3, 30, 30);
  run.form.Close();
  ASSERT_FALSE(run.form.Closed());
  ASSERT_TRUE(run.PicturesReleased());
  // Whatever the list holds now was not there at the release.
  std::vector<std::uint8_t> pixel = {1, 2, 3, 255};
  run.form.DXImageList1.Find("Moto").LoadFromRgba(1, 1, pixel);
  run.form.Close();
  run.Type(27);
  EXPECT_TRUE(run.form.Terminated());
  EXPECT_EQ(run.form.DXImageList1.Find("Moto").PictureWidth(), 1);
}

}  // namespace
}  // namespace trassa::levels::hudtest
