// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard translation at the window boundary (platform code only).
#include <cstdint>
#include <string>
#include <string_view>

namespace trassa::game::internal {

// The virtual-key code of a key given by its SDL scancode (the key's place
// on the keyboard, so the layout does not matter); 0 for keys the game has no
// code for.
std::uint32_t VirtualKeyFromScancode(int sdlScancode);

// Typed characters as Windows-1251 bytes.  A key press gives the control
// characters: Esc 27, Backspace 8, Tab 9, Enter 13, Ctrl+letter 1..26 (as the
// letter's place in the alphabet, whatever the layout); other keys give
// nothing here and arrive as text.  `sdlMods` are SDL's modifier bits.
std::string CharsFromKeyDown(int sdlScancode, unsigned sdlMods);
// Text input (UTF-8) as Windows-1251 bytes; characters outside the code page
// are dropped with nothing typed for them, since no byte stands for them.
std::string CharsFromText(std::string_view utf8);
// Alt+Enter (either Enter key, either Alt, no Ctrl): the window switch.
bool IsWindowModeToggle(int sdlScancode, unsigned sdlMods);
// Whether text input should be ignored while these modifiers are held (Ctrl
// and Alt chords are handled as key presses only).
bool ModsSuppressText(unsigned sdlMods);

}  // namespace trassa::game::internal
