// SPDX-License-Identifier: GPL-3.0-or-later
// Who the game is to the desktop: one reverse-DNS id for the menu entry, the
// icons, the metadata and the windows' class, and the version.
#pragma once

#include <string>

struct SDL_Window;

namespace trassa::sys {

// "org.example.trassa": the name of the desktop file (without ".desktop"),
// of the icon and of the metadata, and the class of every window.
const char* AppId();
// The game's version, "1.0".
const char* AppVersion();

// Makes the windows this process opens carry AppId() as their class (the
// X11 WM_CLASS and the Wayland app id), so the desktop ties them to the menu
// entry and its icon.  Call before the video subsystem starts; the setting
// passes on to the programs this one starts.
void UseAppIdForWindows();

// Gives the window its title for the task bar, the window list and a window
// manager's frame (UTF-8).  On X11 both of the window's names carry it as
// UTF-8 text: SDL writes the old one, WM_NAME, as Latin-1 text, which shows
// a Cyrillic title as mojibake.
void SetWindowTitle(SDL_Window* window, const std::string& utf8);

}  // namespace trassa::sys
