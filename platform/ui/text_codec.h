// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolkit's boundary between the program's Windows-1251 texts and the
// UTF-8 of the screen and the keyboard.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/types.h"

namespace trassa::ui {

std::string ToScreenText(Text1251View text);
// One typed or pasted character as its Windows-1251 byte; nullopt for a
// character outside the code page or below 32.
std::optional<char> TypedChar(char32_t codePoint);

}  // namespace trassa::ui
