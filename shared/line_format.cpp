// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/line_format.h"

#include "platform/system/convert.h"

namespace trassa::shared {

std::string CleanName(std::string_view name) {
  std::string clean;
  for (const char c : name) {
    // Counts kept bytes only, so dropped codes do not use up the limit.
    if (clean.size() == kNameLimit) break;
    // Without the cast, a signed char would make letters from 128 up negative and drop them.
    if (static_cast<unsigned char>(c) >= 32) clean.push_back(c);
  }
  return clean;
}

std::string ReadNameLine(sys::TextFile& file) { return file.ReadLn(kNameLimit); }

int ReadNumberLine(sys::TextFile& file, int max) {
  const std::string line = file.ReadLn(kNumberLineLimit);
  // Checked before converting, or the first 255 bytes could pass as a complete number.
  if (file.LineCut()) sys::RaiseNotAnInteger(line);  // quoted cut short, with "…"
  return sys::StrToIntAtMost(line, max);
}

}  // namespace trassa::shared
