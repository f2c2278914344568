// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/convert.h"

#include <gtest/gtest.h>

#include "platform/system/run_error.h"

namespace trassa::sys {
namespace {

// Pins down the conversions between text and int: digits alone are accepted, up to 2147483647, and
// other text raises a RunError whose message quotes it. Both StrToInt tests are tables, so a
// further rule needs just one more row. The bounded form has to refuse in the same words as the
// unbounded one, and the last test feeds IntToStr's output back into StrToInt.
TEST(StrToInt, AcceptsDecimalWholeNumbers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},       {"7", 7},           {"10", 10},           {"261010", 261010},
      {"007", 7},     {"000", 0},         {"0261015", 261015},  {"2147483647", 2147483647},
      {"00000000000000000042", 42},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
}

TEST(StrToInt, RefusesEverythingElseNamingTheText) {
  const struct {
    // A std::string, because one row holds a NUL byte: as a C string it would end after "1" and be
    // accepted.
    std::string text;
    std::string quoted;  // as the message shows it
  } cases[] = {
      {"", ""},         {" 5", " 5"},   {"5 ", "5 "},       {"-5", "-5"},
      {"+5", "+5"},     {"1.5", "1.5"}, {"1e3", "1e3"},     {"0x1A", "0x1A"},
      {"$1A", "$1A"},   {"12a", "12a"}, {"a", "a"},         {"2147483648", "2147483648"},
      {"99999999999999999999", "99999999999999999999"},     {"\xCF\xF0\xE8", "\xCF\xF0\xE8"},
      // Control bytes are shown as '?', so the message stays one printable line.
      {"\t1", "?1"},    {"1\r", "1?"},   {"\x1A", "?"},      {std::string("1\0" "2", 3), "1?2"},
      {"\x7F", "?"},
      // A long text is quoted by its first 40 bytes and "…".
      {std::string(41, '7'), std::string(40, '7') + "\x85"},
      {std::string(1'000'000, 'x'), std::string(40, 'x') + "\x85"},
  };
  for (const auto& c : cases) {
    try {
      StrToInt(c.text);
      ADD_FAILURE() << "accepted '" << c.text.substr(0, 50) << "'";
    } catch (const RunError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + c.quoted + "' is not a valid integer value");
      EXPECT_EQ(error.Errno(), 0);
    }
  }
  // Exactly 40 bytes are still quoted whole; the row of 41 sevens loses one byte and gains the
  // mark.
  EXPECT_EQ(QuotedValue(std::string(40, 'x')), std::string(40, 'x'));
}

TEST(StrToIntAtMost, RefusesWhatTheBoundCannotHold) {
  EXPECT_EQ(StrToIntAtMost("59", 59), 59);
  EXPECT_EQ(StrToIntAtMost("00059", 59), 59);
  // 60 is one past the bound, 2147483647 fits an int but not the bound, and 99999999999 fits
  // neither.
  for (const char* text : {"60", "2147483647", "99999999999"}) {
    try {
      StrToIntAtMost(text, 59);
      ADD_FAILURE() << "accepted " << text;
    } catch (const RunError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(IntToStr, PlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(10), "10");
  EXPECT_EQ(IntToStr(261010), "261010");
  EXPECT_EQ(IntToStr(-3), "-3");
  EXPECT_EQ(StrToInt(IntToStr(2147483647)), 2147483647);
}

}  // namespace
}  // namespace trassa::sys
