// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/convert.h"

#include <limits>

#include "platform/system/run_error.h"

namespace trassa::sys {
namespace {

// Turns strict decimal text into an int and numbers back into text, and builds the error for text
// that is refused. StrToInt is StrToIntAtMost with the largest int as its limit, and both refuse
// through RaiseNotAnInteger, which quotes the text by QuotedValue.
constexpr char kEllipsis = '\x85';  // "…" in the code page

}  // namespace

std::string QuotedValue(std::string_view text) {
  std::string quoted;
  for (const char c : text.substr(0, kQuotedBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    quoted.push_back(byte < 32 || byte == 127 ? '?' : c);
  }
  // The mark comes on top of the limit: 41 bytes of text give 40 and the mark.
  if (text.size() > kQuotedBytes) quoted.push_back(kEllipsis);
  return quoted;
}

void RaiseNotAnInteger(std::string_view text) {
  throw RunError("'" + QuotedValue(text) + "' is not a valid integer value");
}

int StrToIntAtMost(std::string_view text, int max) {
  if (text.empty()) RaiseNotAnInteger(text);
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') RaiseNotAnInteger(text);
    value = value * 10 + (c - '0');
    // Checked after each digit, so value is at most max before the next multiplication and long
    // long cannot overflow, however long the text.
    if (value > max) RaiseNotAnInteger(text);
  }
  return static_cast<int>(value);
}

int StrToInt(std::string_view text) { return StrToIntAtMost(text, std::numeric_limits<int>::max()); }

std::string IntToStr(long long value) { return std::to_string(value); }

}  // namespace trassa::sys
