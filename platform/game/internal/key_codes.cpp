// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/key_codes.h"

#include <SDL.h>

#include "platform/system/code_page.h"

namespace trassa::game::internal {

// Turns SDL key events into the virtual-key codes and Windows-1251 characters the level works
// with, using stateless functions. Held keys go by scancode, the key's physical position.
// Characters come from two sources that complement each other: CharsFromKeyDown gives the control
// characters, CharsFromText the characters of entered text, and ModsSuppressText tells when the
// modifiers rule text out.
std::uint32_t VirtualKeyFromScancode(int sdlScancode) {
  const auto code = static_cast<SDL_Scancode>(sdlScancode);
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<std::uint32_t>('A' + (code - SDL_SCANCODE_A));
  // SDL places 0 after 9, so 0 is left to the switch; in this range it would come out as '1' + 9,
  // a colon.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<std::uint32_t>('1' + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<std::uint32_t>(112 + (code - SDL_SCANCODE_F1));
  // The keypad's 0 also follows its 9: counted here it would give 0x6A, the code of the keypad's
  // multiply key.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return static_cast<std::uint32_t>(0x61 + (code - SDL_SCANCODE_KP_1));
  switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return 0x60;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return 16;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 17;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 18;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
    case SDL_SCANCODE_KP_PLUS: return 0x6B;
    case SDL_SCANCODE_KP_MINUS: return 0x6D;
    case SDL_SCANCODE_KP_PERIOD: return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
    // The key map uses 0 for no key, so an unlisted key matches no assignment.
    default: return 0;
  }
}

std::string CharsFromKeyDown(int sdlScancode, unsigned sdlMods) {
  const auto code = static_cast<SDL_Scancode>(sdlScancode);
  const bool ctrl = (sdlMods & KMOD_CTRL) != 0;
  const bool alt = (sdlMods & KMOD_ALT) != 0;
  // Ctrl+A gives 1, Ctrl+C 3 and Ctrl+Z 26, whatever the keyboard layout. Ctrl with Alt is left
  // out because AltGr can arrive as that pair.
  if (ctrl && !alt && code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>(1 + (code - SDL_SCANCODE_A)));
  // Modifiers are not looked at from here on, so Alt+Enter gives 13 as well; a caller that wants
  // it only as the window toggle has to ask IsWindowModeToggle first.
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return std::string(1, '\x1b');
    case SDL_SCANCODE_BACKSPACE: return std::string(1, '\x08');
    case SDL_SCANCODE_TAB: return std::string(1, '\x09');
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return std::string(1, '\x0d');
    default: return {};
  }
}

std::string CharsFromText(std::string_view utf8) {
  std::string out;
  // Character by character, so one character the code page lacks (or a
  // malformed byte) costs only itself.
  for (const char32_t codePoint : sys::DecodeUtf8(utf8)) {
    // Each character becomes a single byte: U+0416, two bytes in UTF-8, comes out as 0xC6.
    if (const auto byte = sys::CodePointToCp1251(codePoint)) out.push_back(static_cast<char>(*byte));
  }
  return out;
}

bool IsWindowModeToggle(int sdlScancode, unsigned sdlMods) {
  const auto code = static_cast<SDL_Scancode>(sdlScancode);
  // Ctrl must be up, so AltGr+Enter arriving as Ctrl+Alt does not switch the window.
  return (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (sdlMods & KMOD_ALT) != 0 &&
         (sdlMods & KMOD_CTRL) == 0;
}

bool ModsSuppressText(unsigned sdlMods) {
  // Ctrl alone or Alt alone gives true; both together or neither gives false. Shift plays no part.
  const bool ctrl = (sdlMods & KMOD_CTRL) != 0;
  const bool alt = (sdlMods & KMOD_ALT) != 0;
  // AltGr (Ctrl+Alt on some layouts) still types characters.
  return ctrl != alt;
}

}  // namespace trassa::game::internal
