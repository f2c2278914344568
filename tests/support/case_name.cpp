// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/case_name.h"

namespace trassa::testing {

// Works byte by byte, so "a-b" and "a b" both give "a_b", and a two-byte UTF-8 letter gives "__".
std::string TestName(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!allowed) c = '_';
  }
  return name;
}

}  // namespace trassa::testing
