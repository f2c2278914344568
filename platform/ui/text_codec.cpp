#include "platform/ui/text_codec.h"

#include "platform/system/code_page.h"

namespace trassa::ui {

std::string ToScreenText(std::string_view text1251) { return sys::Cp1251ToUtf8(text1251); }

std::optional<char> TypedChar(char32_t codePoint) {
  if (codePoint < 32) return std::nullopt;
  std::optional<unsigned char> b = sys::CodePointToCp1251(codePoint);
  if (!b || *b < 32 || *b == 127) return std::nullopt;
  return static_cast<char>(*b);
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace trassa::ui
