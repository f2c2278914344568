// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <ostream>
#include <string>
#include <thread>

#include "platform/system/code_page.h"
#include "platform/system/file_faults.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/system/text_file.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

}  // namespace

// Failures name the values, not the bytes.
void PrintTo(const Settings& settings, std::ostream* out) { *out << FormatSettings(settings); }

namespace {

TEST(SettingsText, RoundTripsEveryValue) {
  for (const Settings& settings :
       {Settings{}, Settings{true, 0, WindowMode::kWindow},
        Settings{
            false, kMaxVolume, WindowMode::kFullScreen, kMaxLauncherScale, "Иван Petrov", false, {"colour=red"}, "en"},
        Settings{.language = "ru"}}) {
    EXPECT_EQ(ParseSettings(FormatSettings(settings)), settings) << FormatSettings(settings);
  }
}

struct TextCase {
  const char* name;
  std::string text;
  std::optional<Settings> expected;
};
// ctest lists the case by its name, not by a dump of its bytes.
void PrintTo(const TextCase& textCase, std::ostream* out) { *out << textCase.name; }

class SettingsParse : public ::testing::TestWithParam<TextCase> {};

TEST_P(SettingsParse, ReadsOursAndRefusesTheRest) {
  EXPECT_EQ(ParseSettings(GetParam().text), GetParam().expected) << GetParam().text.substr(0, 80);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsParse,
    ::testing::Values(
        TextCase{"Empty", "", Settings{}}, TextCase{"CommentsAndBlanks", "# x\n\n   \n", Settings{}},
        TextCase{"MissingKeysDefault", "volume=35\n", Settings{false, 35, WindowMode::kFullScreen}},
        TextCase{"CrLfAndSpaces", " mute = 1 \r\nwindow= window\r\n", Settings{true, 80, WindowMode::kWindow}},
        TextCase{"NoFinalLineEnd", "mute=1", Settings{true, 80, WindowMode::kFullScreen}},
        TextCase{"UnknownKeyKept", "colour=red\nvolume=100\n",
                 Settings{false, 100, WindowMode::kFullScreen, 0, "", true, {"colour=red"}}},
        TextCase{"UnknownKeyWithAControlCharacterIgnored",
                 "k=a\x01"
                 "b\n",
                 Settings{}},
        TextCase{"LauncherScale", "launcher_scale=2\n", Settings{false, 80, WindowMode::kFullScreen, 2}},
        TextCase{"LauncherScaleTooLarge", "launcher_scale=9\n", std::nullopt},
        TextCase{"Language", "language=en\n", Settings{.language = "en"}},
        TextCase{"LanguageWithTerritoryAndVariant", "language=sr_RS@latin\n", Settings{.language = "sr_RS@latin"}},
        TextCase{"LanguageNamingAPath", "language=../en\n", std::nullopt},
        TextCase{"LanguageEmpty", "language=\n", std::nullopt},
        TextCase{"LastName", "last_name= Анна Lee\n", Settings{false, 80, WindowMode::kFullScreen, 0, "Анна Lee"}},
        TextCase{"LastNameNotUtf8", "last_name=\xC0\xE0\n", std::nullopt},
        TextCase{"GhostOff", "ghost=off\n", Settings{false, 80, WindowMode::kFullScreen, 0, "", false}},
        TextCase{"GhostNeitherOnNorOff", "ghost=1\n", std::nullopt},
        TextCase{"LastNameWithAControlCharacter",
                 "last_name=a\x01"
                 "b\n",
                 std::nullopt},
        TextCase{"LaterLineWins", "volume=10\nvolume=20\n", Settings{false, 20, WindowMode::kFullScreen}},
        TextCase{"LeadingZeros", "mute=01\nvolume=007\n", Settings{true, 7, WindowMode::kFullScreen}},
        TextCase{"LineWithoutEquals", "mute\n", std::nullopt}, TextCase{"VolumeTooHigh", "volume=101\n", std::nullopt},
        TextCase{"VolumeNegative", "volume=-1\n", std::nullopt},
        TextCase{"VolumeNotANumber", "volume=loud\n", std::nullopt}, TextCase{"VolumeEmpty", "volume=\n", std::nullopt},
        TextCase{"MuteNotAFlag", "mute=2\n", std::nullopt},
        TextCase{"UnknownWindowMode", "window=maximised\n", std::nullopt},
        TextCase{"LineTooLong", "#" + std::string(300, 'x') + "\n", std::nullopt},
        TextCase{"TooManyLines", std::string(100, '\n'), std::nullopt},
        TextCase{"BinaryGarbage", std::string("\x01\xff\x00zz", 5), std::nullopt}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

class SettingsFile : public testing::ScratchFolder {
 protected:
  std::string File() { return WindowsDir() + "/settings.ini"; }
};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndWritesNothing) {
  EXPECT_EQ(LoadSettings(), Settings{});
  EXPECT_FALSE(ReadBytes(File()).has_value());
}

// The first start writes every key with its default, each after a comment
// line that says what it does; later starts leave the file alone.
TEST_F(SettingsFile, TheFirstStartWritesEveryKeyWithItsDefaultAndAComment) {
  WriteSettingsIfMissing();
  const std::optional<std::string> text = ReadBytes(File());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, FormatSettings(Settings{}));
  const std::vector<std::string> keys = {"mute=0",     "volume=80", "window=fullscreen", "launcher_scale=0",
                                         "last_name=", "ghost=on",  "language=auto"};
  std::vector<std::string> lines, found;
  for (std::size_t at = 0; at < text->size();) {
    const std::size_t end = text->find('\n', at);
    lines.push_back(text->substr(at, end - at));
    at = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] == '#') continue;
    found.push_back(lines[i]);
    ASSERT_GT(i, 0u);
    EXPECT_EQ(lines[i - 1].rfind("# ", 0), 0u) << lines[i] << " has no comment";
    EXPECT_GT(lines[i - 1].size(), 20u) << lines[i - 1];
  }
  EXPECT_EQ(found, keys);
  ASSERT_TRUE(SaveSettings(Settings{true, 30, WindowMode::kWindow}));
  WriteSettingsIfMissing();
  EXPECT_EQ(LoadSettings(), (Settings{true, 30, WindowMode::kWindow}));
}

// A rewrite writes the template's comments anew (the player's own go) and
// keeps keys it does not know, after its own.
TEST_F(SettingsFile, ARewriteKeepsUnknownKeysAndWritesTheTemplatesComments) {
  WriteBytes(File(), "# mine\nvolume=30\nfuture_key=some value\nmute=1\n");
  const Settings after = UpdateSettings([](Settings& s) { s.volume = 40; });
  EXPECT_EQ(after, (Settings{true, 40, WindowMode::kFullScreen, 0, "", true, {"future_key=some value"}}));
  const std::string text = ReadBytes(File()).value_or("");
  EXPECT_EQ(text, FormatSettings(after));
  EXPECT_EQ(text.find("# mine"), std::string::npos);
  EXPECT_NE(text.find("# The volume, 0 to 100 per cent."), std::string::npos);
  EXPECT_NE(text.find("\nfuture_key=some value\n"), std::string::npos);
  EXPECT_EQ(LoadSettings(), after);
}

// A name longer than the file keeps is cut at a whole character.
TEST_F(SettingsFile, ALongNameIsKeptToItsLimitInWholeCharacters) {
  std::string cyrillic;
  for (int i = 0; i < 40; ++i) cyrillic += "ж";  // two bytes each
  const std::string name = std::string(kMaxNameBytes - 9, 'x') + cyrillic;
  ASSERT_TRUE(SaveSettings(Settings{false, 80, WindowMode::kFullScreen, 0, name}));
  // 151 bytes of x, then as many whole letters as fit in the 9 left: four.
  EXPECT_EQ(LoadSettings().lastName, std::string(kMaxNameBytes - 9, 'x') + "жжжж");
}

TEST_F(SettingsFile, SavedSettingsComeBack) {
  const Settings chosen{true, 42, WindowMode::kWindow};
  ASSERT_TRUE(SaveSettings(chosen));
  EXPECT_EQ(LoadSettings(), chosen);
  EXPECT_EQ(ReadBytes(File()), FormatSettings(chosen));
  // The rewrite went through a scratch file that is gone afterwards.
  EXPECT_EQ(testing::FolderNames(WindowsDir()), (std::set<std::string>{"Temp", "settings.ini", "settings.lock"}));
  EXPECT_EQ(testing::ModeOf(WindowsDir() + "/settings.lock"), 0600u);
}

TEST_F(SettingsFile, BrokenFileMeansDefaultsAndIsRewritten) {
  for (const std::string& broken : {std::string("volume=999\n"), std::string(100000, 'z')}) {
    WriteBytes(File(), broken);
    EXPECT_EQ(LoadSettings(), Settings{});
    EXPECT_EQ(ReadBytes(File()), FormatSettings(Settings{}));
  }
}

// A sparse file of 50 GiB (one endless line, or a line whose CR is
// followed by nothing but zero bytes) is read only as far as the reader's
// cap, a fixed number of bytes, then means the defaults and is rewritten.
TEST_F(SettingsFile, AHugeFileIsReadOnlyToTheCap) {
  constexpr std::uintmax_t kFiftyGiB = std::uintmax_t{50} << 30;
  for (const std::string start : {"", "mute=1\r"}) {
    SCOPED_TRACE(start);
    trassa::testing::WriteSparse(File(), start, kFiftyGiB);
    const std::uint64_t before = trassa::testing::BytesReadSoFar();
    EXPECT_EQ(LoadSettings(), Settings{});
    EXPECT_LT(trassa::testing::BytesReadSoFar() - before, 8 * kLineRunOn);
    EXPECT_EQ(ReadBytes(File()), FormatSettings(Settings{}));
  }
}

TEST_F(SettingsFile, UpdateKeepsWhatOthersSavedAndWritesOnlyChanges) {
  ASSERT_TRUE(SaveSettings(Settings{false, 30, WindowMode::kWindow}));
  const Settings after = UpdateSettings([](Settings& s) { s.muted = true; });
  EXPECT_EQ(after, (Settings{true, 30, WindowMode::kWindow}));
  EXPECT_EQ(LoadSettings(), after);

  WriteBytes(File(), "# hand-written\nmute=1\nvolume=30\nwindow=window\n");
  UpdateSettings([](Settings&) {});
  EXPECT_EQ(ReadBytes(File()), "# hand-written\nmute=1\nvolume=30\nwindow=window\n");
}

// Changes never get lost: two programs change the settings from two threads
// each, as fast as they can, one program through its settings writer and
// one without (each change then made on the thread that asks).  Every change
// adds one to the volume, so a change lost shows as a missing step, and one
// thread of each program also sets a key of its own; the last value set
// must be the one in the file.
constexpr int kHammerSteps = 25;  // four threads of 25 bring the volume to 100

// One program's part: one thread hands its changes over and goes on, the
// other waits for each.
void HammerSettings(int program) {
  std::optional<SettingsWriter> writer;
  if (program == 0) writer.emplace();
  std::thread ownKey([program] {
    for (int i = 0; i < kHammerSteps; ++i) {
      ChangeSettings([program, i](Settings& s) {
        ++s.volume;
        if (program == 0) {
          s.muted = i % 2 == 0;
        } else {
          s.windowMode = i % 2 == 0 ? WindowMode::kWindow : WindowMode::kFullScreen;
        }
      });
    }
  });
  std::thread volumeOnly([] {
    for (int i = 0; i < kHammerSteps; ++i) UpdateSettings([](Settings& s) { ++s.volume; });
  });
  ownKey.join();
  volumeOnly.join();
}  // the writer's end makes what still waits

TEST_F(SettingsFile, ChangesFromTwoThreadsOfTwoProgramsAllLand) {
  ASSERT_TRUE(SaveSettings(Settings{false, 0, WindowMode::kFullScreen}));
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t programs[2];
  for (int program = 0; program < 2; ++program) {
    programs[program] = ::fork();
    if (programs[program] == 0) {
      ::close(start[1]);
      char go = 0;
      if (::read(start[0], &go, 1) != 0) ::_exit(2);  // both start together, when the pipe closes
      HammerSettings(program);
      ::_exit(0);
    }
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t pid : programs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(LoadSettings(), (Settings{true, 4 * kHammerSteps, WindowMode::kWindow})) << *ReadBytes(File());
}

// A program started right after a change finds it in the file, however
// slow the disk: the start waits for the settings writer.
TEST_F(SettingsFile, AStartedProgramFindsTheChangesMade) {
  SetFaultHook([](FileStep step, const std::string& path) {
    if (step == FileStep::Rename && path.ends_with("/settings.ini")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return 0;
  });
  std::optional<std::string> found;
  SetStartHook([&](const std::string&) { found = ReadBytes(File()); });
  WriteBytes(Path("level_2.exe"), "#!/bin/sh\n");  // a start needs a program there
  {
    const SettingsWriter writer;
    ChangeSettings([](Settings& s) { s.volume = 12; });
    StartProgram(Path("level_2.exe"));
  }
  EXPECT_EQ(found, FormatSettings(Settings{false, 12, WindowMode::kFullScreen}));
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFile) {
  const Settings kept{true, 5, WindowMode::kFullScreen};
  ASSERT_TRUE(SaveSettings(kept));
  for (const FileStep step : {FileStep::OpenWrite, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    SetFaultHook([step](FileStep at, const std::string&) { return at == step ? ENOSPC : 0; });
    EXPECT_FALSE(SaveSettings(Settings{})) << static_cast<int>(step);
    SetFaultHook(nullptr);
    EXPECT_EQ(LoadSettings(), kept) << static_cast<int>(step);
  }
}

TEST_F(SettingsFile, UnreadableFileMeansDefaults) {
  ASSERT_TRUE(SaveSettings(Settings{true, 5, WindowMode::kWindow}));
  SetFaultHook([](FileStep at, const std::string&) { return at == FileStep::Read ? EIO : 0; });
  EXPECT_EQ(LoadSettings(), Settings{});
}

}  // namespace
}  // namespace trassa::sys
