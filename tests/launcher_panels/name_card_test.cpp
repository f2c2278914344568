// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/bbut.h"
#include "launcher/main_form.h"
#include "panels_fixture.h"
#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/locks.h"
#include "platform/system/program_start.h"
#include "platform/system/settings.h"
#include "platform/ui/edit.h"
#include "shared/race_lock.h"
#include "shared/records.h"
#include "shared/replay_file.h"
#include "shared/replays.h"
#include "tests/support/noexec_mount.h"

namespace trassa::launcher::test {
namespace {

class NameCardTest : public PanelsTest {
 protected:
  void PutLevels() {
    for (int n = 1; n <= 3; ++n)
      WriteBytes(gameDir / ("level_" + std::to_string(n) + ".dat"), "program of level " + std::to_string(n));
  }
  static ui::Edit& Edit1(TForm1& form) { return *ChildrenOf<ui::Edit>(form.Panel1).at(0); }
  // BBut10 (start) and BBut11 (cancel), bottom to top.
  static TBBut& CardButton(TForm1& form, int i) { return *ChildrenOf<TBBut>(form.Panel1).at(i); }

  void OpenCardAndType(TForm1& form, const char* utf8Name) {
    ClickCentre(form, form.BBut4);
    if (*utf8Name) form.InjectTextInput(utf8Name);
  }

  static int Mode(const fs::path& p) {
    struct stat st{};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return static_cast<int>(st.st_mode & 07777);
  }

  // Whether this process still holds a descriptor on the file.
  static bool HeldOpen(const fs::path& p) {
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const fs::path target = fs::read_symlink(fd.path(), ec);
      if (!ec && fs::equivalent(target, p, ec)) return true;
    }
    return false;
  }
};

TEST_F(NameCardTest, OpensCentredWithTheFocusInTheEdit) {
  TForm1 form;
  ClickCentre(form, form.BBut4);
  EXPECT_TRUE(form.Panel1.Visible());
  EXPECT_EQ(form.Panel1.BoundsRect(), (ui::Rect{172, 89, 172 + 218, 89 + 275}));
  EXPECT_EQ(form.FocusedControl(), &Edit1(form));
  // Typing goes straight into the name (Return starts the race: keys_test).
  form.InjectTextInput("Ivan");
  EXPECT_EQ(Edit1(form).Text(), "Ivan");
  EXPECT_EQ(Edit1(form).BoundsRect(), (ui::Rect{40, 64, 40 + 137, 64 + 27}));
  EXPECT_EQ(Edit1(form).GetFont(), (ui::Font{"Tahoma", 16, true, false, false, ui::kClWindowText}));
}

TEST_F(NameCardTest, TheNameStaysAfterCancelAndReopen) {
  TForm1 form;
  OpenCardAndType(form, "Пётр");
  ClickCentre(form, CardButton(form, 1));
  EXPECT_FALSE(form.Panel1.Visible());
  ClickCentre(form, form.BBut4);
  EXPECT_TRUE(form.Panel1.Visible());
  EXPECT_EQ(Edit1(form).Text(), Cp("Пётр"));
  EXPECT_EQ(form.FocusedControl(), &Edit1(form));
  EXPECT_TRUE(started.empty());
}

// The card opens with the last race's name, selected, so typing replaces
// it; the race started keeps its name for the next launcher.
TEST_F(NameCardTest, TheCardOpensWithTheLastRacesNameSelected) {
  ASSERT_TRUE(sys::SaveSettings(sys::Settings{.lastName = "Анна Lee"}));
  PutLevels();
  PutRecords({}, {});
  {
    TForm1 form;
    ClickCentre(form, form.BBut4);
    ui::Edit& edit = Edit1(form);
    EXPECT_EQ(edit.Text(), Cp("Анна Lee"));
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_EQ(edit.SelLength(), static_cast<int>(edit.Text().size()));
    form.InjectTextInput("Пётр");
    EXPECT_EQ(edit.Text(), Cp("Пётр"));
    sys::ErrorBoxCapture box;
    ClickCentre(form, CardButton(form, 0));
    EXPECT_TRUE(box.Messages().empty());
    ASSERT_EQ(started.size(), 1u);
  }
  EXPECT_EQ(sys::LoadSettings().lastName, "Пётр");
  TForm1 next;
  ClickCentre(next, next.BBut4);
  EXPECT_EQ(Edit1(next).Text(), Cp("Пётр"));
}

// The race starts with both a Latin and a Cyrillic run in the name, and with
// no name at all.
struct StartCase {
  const char* label;
  const char* typedUtf8;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.label; }

class StartRace : public NameCardTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartRace, InstallsTheLevelsWritesTheHandOverAndStartsLevel1) {
  PutLevels();
  PutRecords({"261015", "301212"}, {Cp("Иван"), "Ann"});
  const std::optional<std::string> scrambledScores = ReadBytes(gameDir / "ressc.dat");
  const std::optional<std::string> scrambledNames = ReadBytes(gameDir / "resna.dat");
  // Copies of an earlier race that the start-up clean-up could not remove
  // are replaced.
  TForm1 form;
  WriteBytes(TempDir() / "level_1.exe", "old program");
  fs::permissions(TempDir() / "level_1.exe", fs::perms::owner_read | fs::perms::owner_write);
  WriteBytes(TempDir() / "buft.dat", "old\r\n1\r\n2\r\n3");
  OpenCardAndType(form, GetParam().typedUtf8);
  const bool terminatedBefore = ui::App().Terminated();

  // What level_1 finds when it starts: everything written and closed.
  bool terminateRequestedFirst = false;
  std::vector<std::string> openAtStart;
  sys::SetStartHook([&](const std::string& path) {
    started.push_back(path);
    terminateRequestedFirst = ui::App().Terminated();
    for (const char* n : {"level_1.exe", "level_2.exe", "level_3.exe", "buft.dat", "curd.dat", "ressc.dat",
                          "resna.dat"})
      if (!fs::exists(TempDir() / n) || HeldOpen(TempDir() / n)) openAtStart.push_back(n);
  });
  sys::ErrorBoxCapture box;
  ClickCentre(form, CardButton(form, 0));

  EXPECT_TRUE(box.Messages().empty());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(fs::equivalent(started[0], TempDir() / "level_1.exe"));
  EXPECT_TRUE(openAtStart.empty()) << "missing or open: " << ::testing::PrintToString(openAtStart);
  if (terminatedBefore) {
    std::printf("the terminate request was made by an earlier test of this process; its order is not checked\n");
  } else {
    EXPECT_TRUE(terminateRequestedFirst);
  }
  EXPECT_TRUE(ui::App().Terminated());

  for (int n = 1; n <= 3; ++n) {
    const fs::path copy = TempDir() / ("level_" + std::to_string(n) + ".exe");
    EXPECT_EQ(ReadBytes(copy), "program of level " + std::to_string(n));
    EXPECT_EQ(Mode(copy), 0700) << copy;
  }
  EXPECT_EQ(ReadBytes(TempDir() / "buft.dat"), Cp(GetParam().typedUtf8) + "\r\n");
  EXPECT_EQ(ReadBytes(TempDir() / "curd.dat"), gameDir.string() + "\r\n");
  EXPECT_EQ(ReadBytes(TempDir() / "ressc.dat"), Lines({"261015", "301212"}));
  EXPECT_EQ(ReadBytes(TempDir() / "resna.dat"), Lines({Cp("Иван"), "Ann"}));
  // The pair beside the launcher stays scrambled and untouched.
  EXPECT_EQ(ReadBytes(gameDir / "ressc.dat"), scrambledScores);
  EXPECT_EQ(ReadBytes(gameDir / "resna.dat"), scrambledNames);
}

INSTANTIATE_TEST_SUITE_P(Names, StartRace,
                         ::testing::Values(StartCase{"LatinAndCyrillic", "Ivan Петров"}, StartCase{"Empty", ""}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.label); });

// The race is raced against the best recorded race of its name, else the
// table's best: a copy of its replay in Temp.  Without one, none.
TEST_F(NameCardTest, TheRaceGetsTheBestRunOfItsNameElseTheTablesBest) {
  PutLevels();
  PutRecords({"261015", "301212", "450059"}, {"Ann", "Bob", "Bob"});
  const std::vector<shared::RecordEntry> entries = {{261015, "Ann"}, {301212, "Bob"}, {450059, "Bob"}};
  const auto store = [&](std::size_t row) {
    shared::Replay replay = shared::NewReplay();
    replay.value = entries[row].value;
    replay.name = entries[row].name;
    replay.levels = {{1, {}, {}, "tape of row " + std::to_string(row)}};
    shared::StoreReplay(gameDir.string(), replay, entries);
    return *shared::ReadReplayFile(shared::ReplaysOfRows(gameDir.string(), entries)[row]);
  };
  const auto ghostOfARaceBy = [&](const char* name) {
    TForm1 form;
    OpenCardAndType(form, name);
    sys::ErrorBoxCapture box;
    ClickCentre(form, CardButton(form, 0));
    EXPECT_TRUE(box.Messages().empty());
    const std::optional<std::string> bytes = ReadBytes(TempDir() / "ghost.dat");
    return bytes ? shared::DecodeReplay(*bytes) : std::nullopt;
  };
  EXPECT_EQ(ghostOfARaceBy("Bob"), std::nullopt);
  const shared::Replay best = store(0);
  const shared::Replay bobsWorse = store(2);
  EXPECT_EQ(ghostOfARaceBy("Bob"), bobsWorse);
  const shared::Replay bobsBest = store(1);
  EXPECT_EQ(ghostOfARaceBy("Bob"), bobsBest);
  EXPECT_EQ(ghostOfARaceBy("Cid"), best);
  EXPECT_EQ(ghostOfARaceBy(""), best);
}

TEST_F(NameCardTest, AnEmptyShippedPairIsEnoughToStart) {
  PutLevels();
  WriteBytes(gameDir / "ressc.dat", "");
  WriteBytes(gameDir / "resna.dat", "");
  TForm1 form;
  OpenCardAndType(form, "Ann");
  sys::ErrorBoxCapture box;
  ClickCentre(form, CardButton(form, 0));
  EXPECT_TRUE(box.Messages().empty());
  EXPECT_EQ(started.size(), 1u);
  EXPECT_EQ(ReadBytes(TempDir() / "ressc.dat"), "");
  EXPECT_EQ(ReadBytes(TempDir() / "resna.dat"), "");
}

// A records file missing beside the launcher: the error box, no level, and
// the launcher ends all the same; what was written before the failure stays.
class MissingRecords : public NameCardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingRecords, ReportsTheMissingFileAndStartsNoLevel) {
  PutLevels();
  PutRecords({"261015"}, {"Ann"});
  fs::remove(gameDir / GetParam());
  TForm1 form;
  OpenCardAndType(form, "Ann");
  sys::ErrorBoxCapture box;
  ClickCentre(form, CardButton(form, 0));
  EXPECT_EQ(box.Messages(), std::vector<std::string>{"File not found"});
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(ui::App().Terminated());
  EXPECT_EQ(ReadBytes(TempDir() / "buft.dat"), "Ann\r\n");
  EXPECT_EQ(ReadBytes(TempDir() / "curd.dat"), gameDir.string() + "\r\n");
  EXPECT_TRUE(fs::exists(TempDir() / "level_1.exe"));
}

INSTANTIATE_TEST_SUITE_P(EitherFile, MissingRecords, ::testing::Values("ressc.dat", "resna.dat"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 5);
                         });

// A program copy that fails is reported, takes back the copies made before
// it, starts nothing and leaves the launcher open for another try.
TEST_F(NameCardTest, AFailedProgramCopyIsReportedAndTheLauncherStaysOpen) {
  const struct {
    const char* label;
    std::string missing;  // a level file taken away, or ""
    int injected;         // an error injected into the third copy's writes, or 0
    const char* message;
  } cases[] = {
      {"missing first program", "level_1.dat", 0, "File not found"},
      {"missing last program", "level_3.dat", 0, "File not found"},
      {"disk full", "", ENOSPC, "Disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PutLevels();
    if (!c.missing.empty()) fs::remove(gameDir / c.missing);
    PutRecords({}, {});
    TForm1 form;
    ASSERT_TRUE(fs::is_empty(TempDir()));
    OpenCardAndType(form, "Ann");
    if (c.injected != 0) {
      sys::SetFaultHook([&c](sys::FileStep step, const std::string& path) {
        return step == sys::FileStep::Write && path.find(".level_3.exe.") != std::string::npos ? c.injected : 0;
      });
    }
    sys::ErrorBoxCapture box;
    ClickCentre(form, CardButton(form, 0));
    sys::SetFaultHook({});
    EXPECT_EQ(box.Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(fs::is_empty(TempDir()));
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(ui::App().Terminated());
  }
  // Mended, the same card starts the race.
  TForm1 form;
  OpenCardAndType(form, "Ann");
  PutLevels();
  ClickCentre(form, CardButton(form, 0));
  EXPECT_EQ(started.size(), 1u);
  EXPECT_TRUE(ui::App().Terminated());
}

// A level_1 that cannot run takes only this attempt with it: the error box
// says why, the launcher stays open with the card and the name, the race
// lock is free again and Temp holds nothing of the attempt.  A game folder's
// program that others could change is refused by the race start before
// anything is copied; one that became so after that check is still not
// started in place of the noexec Temp's copy.
TEST_F(NameCardTest, ALevelThatCannotRunIsReportedAndTheLauncherStaysOpen) {
  const std::string temp = TempDir().string(), game = gameDir.string();
  const std::string unsafe = "Unsafe program " + game + "/level_1.dat: other accounts can write to it";
  enum class Spoil { kBothNoExec, kUnsafeBeforeTheStart, kUnsafeAfterTheCopies };
  const struct {
    const char* label;
    Spoil spoil;
    std::string message;  // how the error box's message begins
  } cases[] = {
      {"both folders noexec", Spoil::kBothNoExec, "Гонку нельзя начать. The folder " + temp + " does not allow"},
      {"game folder's program not safe", Spoil::kUnsafeBeforeTheStart, unsafe},
      {"game folder's program made unsafe after the check", Spoil::kUnsafeAfterTheCopies,
       "Гонку нельзя начать. The folder " + temp +
           " does not allow programs to run (mounted noexec). Из папки игры тоже нельзя: " + unsafe + "."},
  };
  const auto openToOthers = [&] {
    fs::permissions(gameDir / "level_1.dat", fs::perms::others_write, fs::perm_options::add);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PutLevels();
    PutRecords({"261015"}, {"Ann"});
    sys::SetNoExecHook([&](const std::string& f) { return f == temp || (c.spoil == Spoil::kBothNoExec && f == game); });
    if (c.spoil == Spoil::kUnsafeBeforeTheStart) openToOthers();
    TForm1 form;
    OpenCardAndType(form, "Ann");
    // The race start writes the launcher's folder's hand-over after every
    // copy.
    if (c.spoil == Spoil::kUnsafeAfterTheCopies) {
      sys::SetFaultHook([&](sys::FileStep, const std::string& path) {
        if (path.ends_with("/curd.dat")) openToOthers();
        return 0;
      });
    }
    sys::ErrorBoxCapture box;
    ClickCentre(form, CardButton(form, 0));
    sys::SetFaultHook({});
    ASSERT_EQ(box.Messages().size(), 1u);
    EXPECT_EQ(box.Messages()[0].rfind(c.message, 0), 0u) << box.Messages()[0];
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(ui::App().Terminated());
    EXPECT_FALSE(shared::HoldsRaceLock());
    EXPECT_TRUE(fs::is_empty(TempDir())) << ::testing::PrintToString(trassa::testing::FolderNames(temp));
    EXPECT_TRUE(form.Panel1.Visible());
    EXPECT_EQ(Edit1(form).Text(), "Ann");
    sys::SetNoExecHook({});
    fs::permissions(gameDir / "level_1.dat", fs::perms::others_write, fs::perm_options::remove);
  }
  // Mended, the same card starts the race.
  TForm1 form;
  OpenCardAndType(form, "Ann");
  ClickCentre(form, CardButton(form, 0));
  EXPECT_EQ(started.size(), 1u);
  EXPECT_TRUE(ui::App().Terminated());
}

// Temp on a file system mounted noexec (a real mount, where the test may
// make one): level_1 runs from the game folder, in the game folder, with
// the race lock, and the copies and hand-over files stay in Temp.
TEST_F(NameCardTest, ATempFolderMountedNoExecRunsTheRaceFromTheGameFolder) {
  const std::string temp = TempDir().string();
  const trassa::testing::NoExecMount noexec(temp);
  if (!noexec.Mounted()) GTEST_SKIP() << noexec.WhyNot();
  PutLevels();
  PutRecords({}, {});
  // level_1 says where it runs and what its descriptor 3 is.
  WriteBytes(gameDir / "level_1.dat",
             "#!/bin/sh\n"
             "{ pwd; readlink /proc/$$/fd/3; } > ran.tmp\n"
             "mv ran.tmp ran.txt\n");
  fs::permissions(gameDir / "level_1.dat", fs::perms::owner_all);
  sys::SetStartHook({});
  TForm1 form;
  OpenCardAndType(form, "Ann");
  sys::ErrorBoxCapture box;
  ClickCentre(form, CardButton(form, 0));
  EXPECT_TRUE(box.Messages().empty()) << box.Messages().front();
  EXPECT_TRUE(ui::App().Terminated());
  std::optional<std::string> ran;
  for (int i = 0; i < 1000 && !(ran = ReadBytes(gameDir / "ran.txt")); ++i) ::usleep(10'000);
  EXPECT_EQ(ran, gameDir.string() + "\n" + sys::WindowsDir() + "/race.lock\n");
  for (const char* name : {"level_1.exe", "level_2.exe", "level_3.exe", "buft.dat", "curd.dat"})
    EXPECT_TRUE(fs::exists(TempDir() / name)) << name;
}

}  // namespace
}  // namespace trassa::launcher::test
