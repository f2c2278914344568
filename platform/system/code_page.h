// SPDX-License-Identifier: GPL-3.0-or-later
// The game's 8-bit code page (Windows-1251) and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trassa::sys {

// Every byte has a character (0x98, unassigned in the code page, stands for
// U+0098), so this always succeeds.
std::string Cp1251ToUtf8(std::string_view bytes);

// Empty when the text is not valid UTF-8 or holds a character outside the
// code page; nothing is ever dropped silently.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

// Splits UTF-8 into code points, the one place the game does so (the
// keyboard's text input, the edit's typing and pasting, messages).  Each
// byte of a malformed sequence (a stray continuation byte, a cut sequence,
// an overlong form, a surrogate, anything above U+10FFFF) becomes U+FFFD,
// and the next character starts right after it.
std::u32string DecodeUtf8(std::string_view utf8);
// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// One character each way.
char32_t Cp1251ToCodePoint(unsigned char byte);
std::optional<unsigned char> CodePointToCp1251(char32_t codePoint);

}  // namespace trassa::sys
