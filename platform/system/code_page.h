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

// One character each way.
char32_t Cp1251ToCodePoint(unsigned char byte);
std::optional<unsigned char> CodePointToCp1251(char32_t codePoint);

}  // namespace trassa::sys
