// SPDX-License-Identifier: GPL-3.0-or-later
// The player-visible texts the game adds to its windows' own (the pictures,
// the forms' captions and the HUD keep theirs): window titles, messages,
// folder names.  One place, so they are found and translated together.
// UTF-8, in Russian as marked for the catalogue; each is shown through
// sys::Tr (or sys::TrCp1251 for the launcher's toolkit).
#pragma once

#include <string>
#include <string_view>

#include "platform/system/translation.h"

namespace trassa::shared {

// The game's name: the launcher's window title, and the folder its
// screenshots go to inside the desktop's pictures folder.
inline constexpr const char* kGameName = N_("Трасса");

// The title of a level's window: the game's name and the level's number,
// "Трасса — 2", in the player's language.
std::string LevelWindowTitle(int level);

// What `trassa --help` prints: how to start the game, the keys and buttons
// of the launcher and the race, and the licence (for a terminal, in
// English like the rest of the command line).  Lines end with LF; none
// after the last.
inline constexpr const char* kHelpText =
    N_("Usage: trassa [--help | --version | --check-replay FILE] -- starts the motorcycle racing game «Трасса»\n"
       "  (see man 6 trassa); --check-replay plays a race's replay without a window and compares its time.\n"
       "Launcher: arrows or Tab move, Return or Space press, Return in the name starts the race, Esc closes a panel;\n"
       "  controller: d-pad or left stick move, A presses, B or Back closes, Start opens the name card and starts.\n"
       "Race: Up/Down steer, Right throttle, Space fire (third level), P pause, Esc give up, Ctrl+F frame rate;\n"
       "  controller: stick or d-pad steer, A or right trigger throttle, X fire, Start pause, Back give up.\n"
       "Everywhere: F2 mute, F3/F4 volume down/up, F12 screenshot; Alt+Enter full screen or window (race).\n"
       "Records: a row with a replay is watched by a click or Return; in a race G shows or hides your best run.\n"
       "Licence: the code GPL-3.0-or-later, the pictures and sounds CC-BY-SA-4.0; there is NO WARRANTY.");

// The error box's text when a race is started while one is running.
inline constexpr const char* kRaceRunningText = N_("Гонка уже идёт. Новую гонку можно начать, когда закончится эта.");

// ---- Replays ---------------------------------------------------------------

// The mark in the corner of a watched race: whose race it is (the name in
// UTF-8), and while the watcher holds it, that it stands; in the player's
// language.
std::string ReplayMarkText(std::string_view nameUtf8, bool held);
// The error box's texts when a row's replay cannot be watched.
inline constexpr const char* kReplayOtherVersionText =
    N_("Этот повтор записан другой версией игры и в этой не воспроизводится.");
inline constexpr const char* kReplayUnreadableText = N_("Повтор этой гонки не читается.");

// What `trassa --check-replay FILE` prints (for a terminal, in English like
// the rest of the command line): the times as the records table shows them.
std::string CheckReplayTimesText(std::string_view reproduced, std::string_view recorded);
inline constexpr std::string_view kCheckReplayNotFinished = "none: the race does not finish";
std::string CheckReplayRefusedText(std::string_view file, bool otherVersion);
inline constexpr std::string_view kCheckReplayUsage = "Usage: trassa --check-replay FILE";

// The error box's text when a race program can run neither from Temp (why:
// `fromTemp`) nor from the game folder (why: `fromGameFolder`), in the
// player's language.
std::string NoRaceProgramText(std::string_view fromTemp, std::string_view fromGameFolder);

}  // namespace trassa::shared
