// SPDX-License-Identifier: GPL-3.0-or-later
// Path names as the game spells them, mapped onto the Linux file system.
#pragma once

#include <string>
#include <string_view>

namespace trassa::sys {

// "\\" and "/" both separate components; the result uses "/". Each
// component that has no exact match is looked up in its folder without
// regard to ASCII case (bytes >= 128, the Cyrillic letters, compare as they
// are); among several case-insensitive matches the bytewise smallest name
// wins. A component that matches nothing is kept as written, so the path
// can name a file about to be created. Empty components are dropped; a
// leading separator keeps the path absolute, a trailing one is kept.
std::string ResolvePath(std::string_view path);

}  // namespace trassa::sys
