#include "platform/system/code_page.h"

#include <gtest/gtest.h>

namespace trassa::sys {
namespace {

TEST(CodePage, CyrillicRoundTrip) {
  const std::string utf8 = "Конец игры";
  const auto bytes = Utf8ToCp1251(utf8);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, "\xCA\xEE\xED\xE5\xF6 \xE8\xE3\xF0\xFB");
  EXPECT_EQ(Cp1251ToUtf8(*bytes), utf8);
}

}  // namespace
}  // namespace trassa::sys
