// SPDX-License-Identifier: GPL-3.0-or-later
// The player-visible texts the game adds to its windows' own (the pictures,
// the forms' captions and the HUD keep theirs): window titles, messages,
// folder names.  One place, so they are found and translated together.
// UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace trassa::shared {

// The game's name: the launcher's window title, and the folder its
// screenshots go to inside the desktop's pictures folder.
inline constexpr std::string_view kGameName = "Трасса";

// The title of a level's window: the game's name and the level's number,
// "Трасса — 2".
std::string LevelWindowTitle(int level);

// The error box's text when a race is started while one is running.
inline constexpr std::string_view kRaceRunningText = "Гонка уже идёт. Новую гонку можно начать, когда закончится эта.";

// The error box's text when a race program can run neither from Temp (why:
// `fromTemp`) nor from the game folder (why: `fromGameFolder`).
std::string NoRaceProgramText(std::string_view fromTemp, std::string_view fromGameFolder);

}  // namespace trassa::shared
