// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/text_codec.h"

#include "platform/system/code_page.h"

namespace trassa::ui {

std::string ToScreenText(Text1251View text) { return sys::Cp1251ToUtf8(text); }

std::optional<char> TypedChar(char32_t codePoint) {
  if (codePoint < 32) return std::nullopt;
  std::optional<unsigned char> b = sys::CodePointToCp1251(codePoint);
  // DEL (127) passes the first test, being above 31, so the byte is checked again: a pasted U+007F
  // gives nullopt, not a control character.
  if (!b || *b < 32 || *b == 127) return std::nullopt;
  return static_cast<char>(*b);
}

}  // namespace trassa::ui
