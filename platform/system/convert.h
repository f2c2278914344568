// Decimal number conversion as the game's files need it.
#pragma once

#include <string>
#include <string_view>

namespace trassa::sys {

// Accepts only a non-empty run of decimal digits (leading zeros allowed)
// whose value fits an int; anything else (empty, signs, spaces, other
// characters, overflow) raises RunError("'<text>' is not a valid integer
// value").
int StrToInt(std::string_view text);

// Plain decimal, no leading zeros; a minus sign for negative values.
std::string IntToStr(long long value);

}  // namespace trassa::sys
