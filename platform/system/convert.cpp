#include "platform/system/convert.h"

#include <limits>

#include "platform/system/run_error.h"

namespace trassa::sys {

int StrToInt(std::string_view text) {
  const auto fail = [&]() -> int {
    throw RunError("'" + std::string(text) + "' is not a valid integer value");
  };
  if (text.empty()) return fail();
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return fail();
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) return fail();
  }
  return static_cast<int>(value);
}

std::string IntToStr(long long value) { return std::to_string(value); }

}  // namespace trassa::sys
