// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/hostile/hostile_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "launcher/bbut.h"
#include "levels/level_form.h"
#include "platform/game/clock.h"
#include "platform/system/code_page.h"
#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/string_grid.h"
#include "shared/race_lock.h"
#include "shared/scramble.h"
#include "tests/support/byte_files.h"

namespace trassa::hostile {
namespace {

namespace fs = std::filesystem;
using ::trassa::testing::ReadBytes;
using ::trassa::testing::WriteBytes;

// Only the text of each line is shifted; the "\r\n" after it is appended as is, so
// UnscrambledLines can split on line ends before it undoes the shift.
std::string Scrambled(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += shared::ShiftLine(line, shared::kScrambleOffset) + "\r\n";
  return bytes;
}

// Inverse of Scrambled. A missing file gives the single entry "(missing)", while an empty one
// gives no entries, so the two stay distinct in a comparison. A final "\r\n" adds no empty line,
// and text after the last one is kept: "ab\r\ncd" gives two entries.
std::vector<std::string> UnscrambledLines(const std::optional<std::string>& bytes) {
  std::vector<std::string> lines;
  if (!bytes) return {"(missing)"};
  std::size_t pos = 0;
  while (pos < bytes->size()) {
    const std::size_t end = bytes->find("\r\n", pos);
    const std::string line = bytes->substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // The two shifts add up to 256, a full turn of a byte, which brings back the original text.
    lines.push_back(shared::ShiftLine(line, 256 - shared::kScrambleOffset));
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  return lines;
}

using ::trassa::testing::ChildrenOf;
using ::trassa::testing::ClickCentre;

// A level program in this process: its form without a display.
struct LevelProgram {
  explicit LevelProgram(const levels::LevelConfig& config) : form(config, Options(clock)) {}
  static levels::FormOptions Options(game::ManualClock& clock) {
    levels::FormOptions options;
    options.level.displayMode = game::TDXDraw::Mode::kHeadless;
    options.level.clock = &clock;
    options.seed = 7;
    return options;
  }
  // Must stay declared before form: the options carry a pointer to this clock, so it has to be
  // built first and destroyed last.
  game::ManualClock clock;
  levels::TForm1 form;
};

}  // namespace

// GoogleTest calls this to show a Table in a failed expectation. The columns may differ in length,
// and "-" fills the shorter: two scores with one name print as {261015 Ann, 301010 -}.
void PrintTo(const Table& table, std::ostream* os) {
  *os << "{";
  for (std::size_t i = 0; i < std::max(table.scores.size(), table.names.size()); ++i) {
    *os << (i ? ", " : "") << (i < table.scores.size() ? table.scores[i] : "-") << " "
        << sys::Cp1251ToUtf8(i < table.names.size() ? table.names[i] : "-");
  }
  *os << "}";
}

void HostileFiles::SetUp() {
  LauncherTest::SetUp();
  fs::create_directories(Outside());
  for (int n = 1; n <= 3; ++n) {
    WriteBytes(Game("level_" + std::to_string(n) + ".dat"), "program of level " + std::to_string(n));
  }
  WriteBytes(Game("game"), "the launcher");
  const Table old = OldTable();
  WriteBytes(Game("ressc.dat"), Scrambled(old.scores));
  WriteBytes(Game("resna.dat"), Scrambled(old.names));
  WriteBytes(Outside("victim.txt"), "a file of the player's that the game must never touch\n");
  // A FIFO of the player's: opened by mistake, a read would wait for ever.
  ASSERT_EQ(::mkfifo(Outside("pipe").c_str(), 0600), 0);
  windowsDir = sys::WindowsDir();
}

// The form is destroyed while the base fixture's set-up still stands, and only then is that taken
// down.
void HostileFiles::TearDown() {
  launcher.reset();
  LauncherTest::TearDown();
}

std::string HostileFiles::Temp(const std::string& name) const {
  return xdg + "/trassa/Temp" + (name.empty() ? "" : "/" + name);
}
std::string HostileFiles::Game(const std::string& name) const {
  return home.LauncherDir() + (name.empty() ? "" : "/" + name);
}
std::string HostileFiles::Outside(const std::string& name) const {
  return home.Path() + "/outside" + (name.empty() ? "" : "/" + name);
}

// OldTable with one row inserted in ascending order of score. 281244 is the level 3 clock of
// WholeRace: 28 minutes, 12 seconds, 44 ticks. Names are kept as code page 1251 bytes.
const Table kAfterRace{{"261015", "281244", "301010"}, {"Ann", "Eve", "\xC1\xEE\xF0\xE8\xF1"}};

Table HostileFiles::OldTable() { return {{"261015", "301010"}, {"Ann", "\xC1\xEE\xF0\xE8\xF1"}}; }

Table HostileFiles::LauncherTable() const {
  return {UnscrambledLines(ReadBytes(Game("ressc.dat"))), UnscrambledLines(ReadBytes(Game("resna.dat")))};
}

// Maps each path to its mode, owner and, for regular files, contents, so comparing snapshots taken
// before and after a run shows files added, removed, altered or replaced by a link.
std::map<std::string, std::string> HostileFiles::OutsideSnapshot() const {
  std::map<std::string, std::string> snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(Outside())) {
    // lstat describes a link itself, not its target. The S_ISREG test below also keeps the FIFO
    // from being opened, which would block.
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " ";
    if (S_ISREG(info.st_mode)) what += ReadBytes(entry.path()).value_or("(unreadable)");
    snapshot[entry.path().string()] = what;
  }
  // The root folder and the folders a program might take for a launcher's.
  for (const char* name : {"/ressc.dat", "/resna.dat", "/records.commit", "/ressc.datnew", "/resna.datnew"}) {
    // symlink_status does not follow links, so even a dangling link counts as there.
    snapshot[name] = fs::exists(fs::symlink_status(name)) ? "there" : "absent";
  }
  return snapshot;
}

Messages HostileFiles::LauncherStart() {
  sys::ErrorBoxCapture box;
  // Without this the old form would live until the new one was fully built, since make_unique runs
  // before the assignment.
  launcher.reset();
  launcher = std::make_unique<launcher::TForm1>();
  return box.Messages();
}

// Needs a form from LauncherStart, as does OpenRecords. The name goes into the first edit of
// Panel1 before that panel's first button is clicked; at(0) throws if either control is absent.
Messages HostileFiles::StartRace(const std::string& name) {
  sys::ErrorBoxCapture box;
  ClickCentre(*launcher, launcher->BBut4);
  ui::Edit& edit = *ChildrenOf<ui::Edit>(launcher->Panel1).at(0);
  edit.SetText(name);
  ClickCentre(*launcher, *ChildrenOf<launcher::TBBut>(launcher->Panel1).at(0));
  return box.Messages();
}

Messages HostileFiles::OpenRecords() {
  sys::ErrorBoxCapture box;
  ClickCentre(*launcher, launcher->BBut5);
  return box.Messages();
}

std::vector<std::string> HostileFiles::GridColumn(int column) const {
  const ui::StringGrid& grid = *ChildrenOf<ui::StringGrid>(launcher->Panel2).at(0);
  std::vector<std::string> cells;
  for (int row = 0; row < 10; ++row) cells.push_back(grid.Cell(column, row));
  return cells;
}

// Runs creation only, never FormClose. The messages are read before the program is destroyed.
Messages HostileFiles::StartLevel(const levels::LevelConfig& config) {
  sys::ErrorBoxCapture box;
  LevelProgram program(config);
  sys::RunHandler([&] { program.form.FormCreate(); });
  return box.Messages();
}

Messages HostileFiles::FinishLevel(const levels::LevelConfig& config, int minutes, int seconds, int ticks) {
  sys::ErrorBoxCapture box;
  LevelProgram program(config);
  sys::RunHandler([&] { program.form.FormCreate(); });
  // The result is written straight into the state, with no play simulated. It has to happen before
  // FormClose, the last handler run here.
  program.form.state.Finished = true;
  program.form.state.ClockMinutes = minutes;
  program.form.state.ClockSeconds = seconds;
  program.form.state.ClockTicks = ticks;
  sys::RunHandler([&] { program.form.FormClose(); });
  return box.Messages();
}

Messages HostileFiles::WholeRace(const std::string& name) {
  Messages all = LauncherStart();
  // A braced list is evaluated left to right, so the race starts before level 1 and the levels
  // finish in order. All steps are done before the loop body first runs.
  for (const Messages& step : {StartRace(name), FinishLevel(levels::Level1Config(), 9, 4, 7),
                               FinishLevel(levels::Level2Config(), 18, 59, 3),
                               FinishLevel(levels::Level3Config(), 28, 12, 44)}) {
    all.insert(all.end(), step.begin(), step.end());
  }
  return all;
}

}  // namespace trassa::hostile
