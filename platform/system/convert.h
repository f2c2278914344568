// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal number conversion as the game's files need it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trassa::sys {

// Accepts only a non-empty run of decimal digits (leading zeros allowed)
// whose value fits an int; anything else (empty, signs, spaces, other
// characters, overflow) raises RunError("'<text>' is not a valid integer
// value"), the text quoted as QuotedValue gives it.
int StrToInt(std::string_view text);
// The same, also refusing a value above `max` with that error.
int StrToIntAtMost(std::string_view text, int max);
// The conversion's error for `text`.
[[noreturn]] void RaiseNotAnInteger(std::string_view text);

// A value as an error message quotes it, so that any message fits on the
// screen: at most kQuotedBytes bytes, every control byte (below 32, 127)
// shown as '?', and "…" after a value that was cut.  Code page bytes.
inline constexpr std::size_t kQuotedBytes = 40;
std::string QuotedValue(std::string_view text);

// Plain decimal, no leading zeros; a minus sign for negative values.
std::string IntToStr(long long value);

}  // namespace trassa::sys
