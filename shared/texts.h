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
inline constexpr const char* kHelpText = N_(
    "Usage: trassa [--help | --version] -- starts the motorcycle racing game «Трасса» (see man 6 trassa).\n"
    "Launcher: arrows or Tab move, Return or Space press, Return in the name starts the race, Esc closes a panel;\n"
    "  controller: d-pad or left stick move, A presses, B or Back closes, Start opens the name card and starts.\n"
    "Race: Up/Down steer, Right throttle, Space fire (third level), P pause, Esc give up, Ctrl+F frame rate;\n"
    "  controller: stick or d-pad steer, A or right trigger throttle, X fire, Start pause, Back give up.\n"
    "Everywhere: F2 mute, F3/F4 volume down/up, F12 screenshot; Alt+Enter full screen or window (race).\n"
    "Licence: the code GPL-3.0-or-later, the pictures and sounds CC-BY-SA-4.0; there is NO WARRANTY.");

// The error box's text when a race is started while one is running.
inline constexpr const char* kRaceRunningText = N_("Гонка уже идёт. Новую гонку можно начать, когда закончится эта.");

// The error box's text when a race program can run neither from Temp (why:
// `fromTemp`) nor from the game folder (why: `fromGameFolder`), in the
// player's language.
std::string NoRaceProgramText(std::string_view fromTemp, std::string_view fromGameFolder);

}  // namespace trassa::shared
