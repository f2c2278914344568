// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace trassa::sys {
namespace {

struct Pair {
  const char* utf8;
  const char* cp1251;
};

TEST(CodePage, KnownTextsBothWays) {
  const Pair cases[] = {
      {"", ""},
      {"Trassa 1:2", "Trassa 1:2"},
      {"Конец игры", "\xCA\xEE\xED\xE5\xF6 \xE8\xE3\xF0\xFB"},
      {"нажмите ESC", "\xED\xE0\xE6\xEC\xE8\xF2\xE5 ESC"},
      {"Ёлка ёж", "\xA8\xEB\xEA\xE0 \xB8\xE6"},
      {"Финиш №1 «да» — €", "\xD4\xE8\xED\xE8\xF8 \xB9\x31 \xAB\xE4\xE0\xBB \x97 \x88"},
      {"АЯая", "\xC0\xDF\xE0\xFF"},
      {"Ґґ Її Єє Іі Ўў", "\xA5\xB4 \xAF\xBF \xAA\xBA \xB2\xB3 \xA1\xA2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
    const auto bytes = Utf8ToCp1251(c.utf8);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, c.cp1251);
  }
}

TEST(CodePage, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const auto back = Utf8ToCp1251(Cp1251ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(CodePointToCp1251(Cp1251ToCodePoint(byte)), byte) << b;
  }
}

// The table agrees with the system's converter on every assigned byte.
TEST(CodePage, AgreesWithIconv) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned in the code page
    char in = static_cast<char>(b);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof(out);
    ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1)) << b;
    EXPECT_EQ(Cp1251ToUtf8(std::string(1, in)), std::string(out, outPtr)) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(CodePage, RefusesWhatItCannotCarry) {
  const char* refused[] = {
      "caf\xC3\xA9",         // é is not in the code page
      "\xE4\xB8\xAD",        // a CJK character
      "\xF0\x9F\x98\x80",    // an emoji outside the basic plane
      "\x80",                // a lone continuation byte
      "\xD0",                // a sequence cut short
      "\xC0\x80",            // an overlong NUL
      "\xED\xA0\x80",        // a surrogate
      "\xF4\x90\x80\x80",    // above U+10FFFF
      "\xCA\xEE\xED\xE5\xF6",  // code-page bytes passed as if they were UTF-8
  };
  for (const char* text : refused) {
    EXPECT_FALSE(Utf8ToCp1251(text).has_value()) << text;
  }
  // The refusal covers the whole text: nothing is dropped to make the rest fit.
  EXPECT_FALSE(Utf8ToCp1251("Привет é мир").has_value());
}

TEST(CodePage, SingleCharacters) {
  EXPECT_EQ(CodePointToCp1251(U'Ж'), static_cast<unsigned char>(0xC6));
  EXPECT_EQ(CodePointToCp1251(U'№'), static_cast<unsigned char>(0xB9));
  EXPECT_EQ(CodePointToCp1251(U'A'), static_cast<unsigned char>('A'));
  EXPECT_EQ(CodePointToCp1251(0x0098), static_cast<unsigned char>(0x98));
  EXPECT_FALSE(CodePointToCp1251(U'é').has_value());
  EXPECT_FALSE(CodePointToCp1251(0x0450).has_value());  // ѐ, next to the block
  EXPECT_FALSE(CodePointToCp1251(0x110000).has_value());
  EXPECT_EQ(Cp1251ToCodePoint(0xFF), U'я');
  EXPECT_EQ(Cp1251ToCodePoint(0x9A), U'љ');
}

}  // namespace
}  // namespace trassa::sys
