// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's game among hostile files, on the one launcher fixture: a
// launcher folder with the level programs and a records pair, a per-user
// folder, files of the player's and of another account's outside the game,
// and the four programs of the chain run in this process (the launcher's
// form, the three level forms) with every program start recorded instead of
// made.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "launcher/main_form.h"
#include "levels/level_config.h"
#include "tests/support/launcher_fixture.h"

namespace trassa::hostile {

// What a step showed the player in the error box (UTF-8).
using Messages = std::vector<std::string>;

// The records pair as a table: score lines and name lines.
struct Table {
  std::vector<std::string> scores;
  std::vector<std::string> names;
  bool operator==(const Table&) const = default;
};
void PrintTo(const Table& table, std::ostream* os);

// The player's records after the whole race of WholeRace("Eve").
extern const Table kAfterRace;

// The helpers are public: the attacks of a table drive them.
class HostileFiles : public ::trassa::testing::LauncherTest {
 public:
  HostileFiles() : LauncherTest("trassa-hostile") {}
  void SetUp() override;
  void TearDown() override;

  // Paths.
  std::string Temp(const std::string& name = "") const;     // per-user Temp folder
  std::string Game(const std::string& name = "") const;     // the launcher's folder
  // Files that are not the game's: "victim.txt", a FIFO "pipe".
  std::string Outside(const std::string& name = "") const;

  // The player's records before any race: two entries.
  static Table OldTable();
  // The records beside the launcher, unscrambled.
  Table LauncherTable() const;

  // Everything outside the game's own files, byte for byte, with modes and
  // kinds: compare before and after an attack.
  std::map<std::string, std::string> OutsideSnapshot() const;

  // One program each: every error box it raises is returned.
  Messages LauncherStart();  // a fresh launcher window: its start-up clean-up
  Messages StartRace(const std::string& name);  // the name card's start button on that window
  Messages OpenRecords();  // the records panel on that window
  std::vector<std::string> GridColumn(int column) const;
  Messages FinishLevel(const levels::LevelConfig& config, int minutes, int seconds, int ticks);
  Messages StartLevel(const levels::LevelConfig& config);
  // A whole race from a fresh launcher to the finish of the last level.
  Messages WholeRace(const std::string& name);

  std::string xdg = home.Path() + "/home";  // XDG_DATA_HOME
  std::string windowsDir;
  // Every program start, with what its file was at that moment.
  std::vector<::trassa::testing::StartedProgram>& starts = recorder.programs;
  std::unique_ptr<launcher::TForm1> launcher;
};

}  // namespace trassa::hostile
