// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of the program chain, in the spelling of each program that
// names it: the one place that holds them.  A literal is joined directly to
// a folder, the per-user folder that stands for the Windows directory
// (sys::WindowsDir) or the launcher's folder, with nothing inserted or
// removed at the joint; "\\" and "/" separate alike and names match without
// regard to case ("Level_2.exe" names the copy "level_2.exe").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace trassa::shared {

// The launcher, started again by the levels by this bare name, so in the
// folder the whole chain works in.
inline constexpr std::string_view kLauncherProgram = "game.exe";

// A copy the race start makes: the launcher's folder + `from` to the
// per-user folder + `to`.
struct ChainCopy {
  std::string_view from;
  std::string_view to;
};

// ---- The launcher --------------------------------------------------------

// Start-up clean-up: kCleanUpFolder + each name, in this order.
inline constexpr std::string_view kCleanUpFolder = "\\Temp\\";
inline constexpr std::array<std::string_view, 7> kTempFileNames = {
    "buft.dat", "curd.dat", "level_1.exe", "level_2.exe", "level_3.exe", "resna.dat", "ressc.dat"};
// The scrambling's scratch copies of the plain pair in Temp: a race killed
// while they exist leaves them, and the clean-up removes them too.
inline constexpr std::array<std::string_view, 2> kTempWorkingNames = {"resna.dattemp", "ressc.dattemp"};

// ---- Replays (the game's own files beside the chain's) -------------------

// In Temp, joined to the per-user folder.  A race whose replay is watched
// has this file, a copy of the replay; its levels play it and write nothing
// of the records.  A race started without it is raced by the player.
inline constexpr std::string_view kWatchFile = "/Temp/watch.dat";
// A copy of the best run's replay, which the levels of a race race against.
inline constexpr std::string_view kGhostFile = "/Temp/ghost.dat";
// Each level but the last leaves its part of the race's replay in Temp for
// the last one: "/Temp/replay_<level>.dat".
inline std::string ReplayPartFile(int level) { return "/Temp/replay_" + std::to_string(level) + ".dat"; }
// The replay files the launcher's clean-up removes from Temp with the
// chain's (kCleanUpFolder + each): the watch and ghost copies and the parts
// of levels 1 to 9.
inline std::vector<std::string> ReplayTempNames() {
  std::vector<std::string> names = {"watch.dat", "ghost.dat"};
  for (int level = 1; level <= 9; ++level) names.push_back("replay_" + std::to_string(level) + ".dat");
  return names;
}

// The race start (the name card's start button).
struct RaceStartFiles {
  std::array<ChainCopy, 3> programs;  // the level programs, installed into Temp
  std::string_view handOver;          // the player's name
  std::string_view launcherFolder;    // the launcher's folder
  std::array<ChainCopy, 2> records;   // the scrambled pair, unscrambled there
  std::string_view firstLevel;        // started last
  // The game folder's own first level, started instead where Temp does not
  // allow programs to run (chain_start.h); joined to the launcher's folder.
  std::string_view firstLevelInGameFolder;
};
inline constexpr RaceStartFiles kRaceStart = {
    {{{"/level_1.dat", "/Temp/level_1.exe"},
      {"/level_2.dat", "/Temp/level_2.exe"},
      {"/level_3.dat", "/Temp/level_3.exe"}}},
    "/Temp/buft.dat",
    "/Temp/curd.dat",
    {{{"/ressc.dat", "/Temp/ressc.dat"}, {"/resna.dat", "/Temp/resna.dat"}}},
    "/Temp/Level_1.exe",
    "/level_1.dat",
};

// The mark the install puts into a system game folder (one installed for
// every account): its records live in each player's own folder, root's
// too (shared::RecordsDir).
inline constexpr std::string_view kSystemFolderMark = "system-folder";

// The records pair by its bare names (scores, names): as the game ships it
// beside the launcher, and as the records view names it in the folder that
// keeps it.
inline constexpr std::array<std::string_view, 2> kRecordsPairNames = {"ressc.dat", "resna.dat"};

// ---- The levels ----------------------------------------------------------

// A level's files, joined to the per-user folder.  Empty: the level has no
// such file.
struct LevelFiles {
  // At the start: the predecessor's program copy, looked for by its bare
  // name (the current folder), then in searchFolder; what is opened, closed
  // and deleted is previousCopy.
  std::string_view previousCopyName = {};
  std::string_view searchFolder = {};
  std::string_view previousCopy = {};
  // The hand-over file: read at the start, appended to or rewritten at the
  // finish.
  std::string_view handOver = {};
  // The finish of the last level: the plain records pair and the file that
  // names the launcher's folder.
  std::string_view scores = {};
  std::string_view names = {};
  std::string_view launcherFolder = {};
  // Started after the finish; the launcher (started by its bare name) ends
  // the race, a level is started from Temp.
  std::string_view nextProgram = {};
  bool nextIsLauncher = false;
  // The game folder's own next level, joined to the current folder: started
  // instead where Temp does not allow programs to run (chain_start.h).
  std::string_view nextInGameFolder = {};
};

inline constexpr LevelFiles kLevel1Files = {
    .handOver = "/Temp/buft.dat",
    .nextProgram = "/Temp/Level_2.exe",
    .nextInGameFolder = "/level_2.dat",
};

inline constexpr LevelFiles kLevel2Files = {
    .previousCopyName = "level_1.exe",
    .searchFolder = "\\Temp\\",
    .previousCopy = "\\Temp\\level_1.exe",
    .handOver = "\\Temp\\buft.dat",
    .nextProgram = "\\Temp\\Level_3.exe",
    .nextInGameFolder = "/level_3.dat",
};

inline constexpr LevelFiles kLevel3Files = {
    .previousCopy = "\\Temp\\level_2.exe",
    .handOver = "\\Temp\\buft.dat",
    .scores = "\\Temp\\ressc.dat",
    .names = "\\Temp\\resna.dat",
    .launcherFolder = "\\Temp\\curd.dat",
    .nextProgram = kLauncherProgram,
    .nextIsLauncher = true,
};

// ---- The records pair beside the launcher --------------------------------

// Joined to the pair's folder (the launcher's): each file of the pair, and
// the complete scrambled replacement built beside it before the commit.
struct PairFile {
  std::string_view name;
  std::string_view newName;
};
inline constexpr std::array<PairFile, 2> kPairFiles = {{
    {"\\ressc.dat", "\\ressc.datnew"},
    {"\\resna.dat", "\\resna.datnew"},
}};
// The journal whose existence commits a replacement of the pair.
inline constexpr std::string_view kPairJournal = "\\records.commit";
// The lock file of the pair's folder, by its bare name (sys::FolderLock):
// only the accounts that may write the pair can open it.
inline constexpr std::string_view kPairLock = "records.lock";

// ScrambleFile and UnscrambleFile work through path + this.
inline constexpr std::string_view kScrambleScratch = "temp";

}  // namespace trassa::shared
