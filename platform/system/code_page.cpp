// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/code_page.h"

#include <array>

namespace trassa::sys {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in
// order, 0x00..0x7F are ASCII.
constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Appends one code point as one to three bytes; U+0416, for example, becomes D0 96.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // Every character of the code page lies in the basic plane.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at `pos`; strict (no overlong forms, no
// surrogates, nothing above U+10FFFF). Returns false on malformed input.
bool DecodeOne(std::string_view text, std::size_t& pos, char32_t& cp) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
  // comparisons below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The caller guarantees that pos is inside the text.
  const unsigned char lead = byte(pos);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
    // The smallest code point that needs this length; the check at the end uses it to refuse
    // overlong forms, such as C0 80 for U+0000.
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
    min = 0x10000;
  } else {
    // A continuation byte (0x80..0xBF) or 0xF8 and above cannot start a sequence.
    return false;
  }
  // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
  if (pos + length > text.size()) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: D0 96 starts with 0x10, and 0x10 << 6 | 0x16 is 0x416.
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  // pos moves only on success; after a failure it still stands at the lead byte, which DecodeUtf8
  // relies on to step over a single byte.
  pos += length;
  return true;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  // Each code point, U+FFFD included, uses up at least one byte, so this room is enough.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    if (DecodeOne(utf8, pos, cp)) {
      out.push_back(cp);
    } else {
      out.push_back(U'\uFFFD');
      // The rest of the bad sequence is tried again byte by byte: a cut E2 82 gives two U+FFFD.
      ++pos;
    }
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < text.size()) {
    // Success moves pos by at least one byte, so the loop ends; an empty text counts as valid.
    if (!DecodeOne(text, pos, cp)) return false;
  }
  return true;
}

char32_t Cp1251ToCodePoint(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kHigh[byte - 0x80];
}

std::optional<unsigned char> CodePointToCp1251(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  if (codePoint >= 0x0410 && codePoint <= 0x044F) {
    return static_cast<unsigned char>(0xC0 + (codePoint - 0x0410));
  }
  // The reverse of the table lookup in Cp1251ToCodePoint. No value occurs twice in the table, so a
  // byte survives the round trip: U+2116 is found at index 0x39 and gives 0xB9.
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Two bytes each suit the Cyrillic letters; characters such as U+20AC take three, and the string
  // then grows if it must.
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) AppendUtf8(out, Cp1251ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    // One bad sequence or unmappable character gives up the whole result, including what was
    // already converted.
    if (!DecodeOne(utf8, pos, cp)) return std::nullopt;
    const auto byte = CodePointToCp1251(cp);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

}  // namespace trassa::sys
