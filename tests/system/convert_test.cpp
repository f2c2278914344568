#include "platform/system/convert.h"

#include <gtest/gtest.h>

#include "platform/system/run_error.h"

namespace trassa::sys {
namespace {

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
  const std::string cases[] = {
      "",     " 5",  "5 ",  "-5",         "+5",       "1.5",  "1e3", "0x1A",
      "$1A",  "12a", "a",   "2147483648", "99999999999999999999",
      "\xCF\xF0\xE8", "\t1", "1\r", "\x1A",
  };
  for (const auto& text : cases) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const RunError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
      EXPECT_EQ(error.Errno(), 0);
    }
  }
}

TEST(StrToInt, RefusesAnEmbeddedNul) {
  EXPECT_THROW(StrToInt(std::string_view("1\0" "2", 3)), RunError);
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
