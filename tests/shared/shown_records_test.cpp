// SPDX-License-Identifier: GPL-3.0-or-later
// The records view's rows, read straight from the scrambled pair: the lines
// an unscrambled copy would read, no more than the rows shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "shared/line_format.h"
#include "shared/scramble.h"
#include "shared/shown_records.h"
#include "tests/shared/shared_fixture.h"

namespace trassa::shared::testing {
namespace {

using Rows = std::vector<std::string>;

struct ShownCase {
  const char* label;
  std::string scrambled;  // the file's bytes
  std::size_t limit;
  Rows rows;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.label; }

std::string Twelve() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) lines.push_back("e" + std::to_string(i));
  return ScrambledLines(lines);
}

class ShownLines : public SharedFiles, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownLines, AreTheUnscrambledCopysFirstLines) {
  const ShownCase& c = GetParam();
  WriteBytes(launcherDir + "/resna.dat", c.scrambled);
  EXPECT_EQ(ReadShownLines(launcherDir + "/resna.dat", 10, c.limit), c.rows);
  EXPECT_EQ(ReadBytes(launcherDir + "/resna.dat"), c.scrambled);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShownLines,
    ::testing::Values(
        ShownCase{"Empty", "", 100, {}},
        ShownCase{"ThreeEntries", ScrambledLines({"Ann", "\xC1\xEE\xF0", ""}), 100, {"Ann", "\xC1\xEE\xF0", ""}},
        ShownCase{"TwelveGiveTen", Twelve(), 100, {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10"}},
        ShownCase{"LastLineWithoutEnd", ScrambledLines({"Ann"}) + "\x49\x76\x69", 100, {"Ann", "Bob"}},
        ShownCase{"CutAtTheLimit", ScrambledLines({"261015extra", "30"}), 6, {"261015", "30"}},
        // Reading stops after ten rows' allowance (limit, line end and the
        // run-on of a bounded line read each): rows behind are not there.
        ShownCase{
            "ALongRowLeavesTheNextRead", ScrambledLines({std::string(sys::kLineRunOn, 'n'), "b"}), 6, {"nnnnnn", "b"}},
        ShownCase{"NoRowBehindTheAllowance",
                  ScrambledLines({std::string(10 * (6 + 2 + sys::kLineRunOn), 'n'), "b"}),
                  6,
                  {"nnnnnn"}},
        // Bytes that unscramble onto a line feed or a carriage return split or
        // cut a line, and onto the end-of-file mark end the copy, as in a copy
        // unscrambled on disk.
        ShownCase{"UnscramblesToALineFeed",
                  ScrambledLines({"a"}) + "b\x11"
                                          "c\r\n",
                  100,
                  {"a", "[", "\\"}},
        ShownCase{"UnscramblesToACarriageReturn",
                  "b\x14"
                  "c\r\nd\r\n",
                  100,
                  {"[", "]"}},
        ShownCase{"UnscramblesToTheEndMark",
                  ScrambledLines({"a"}) + "\x21"
                                          "b\r\nc\r\n",
                  100,
                  {"a"}},
        ShownCase{"EndMarkInTheScrambledFile", ScrambledLines({"a"}) + "\x1A" + ScrambledLines({"b"}), 100, {"a"}}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.label); });

// A sparse file of 50 GiB costs the rows' allowance and no more reading.
TEST_F(SharedFiles, ShownLinesOfAHugeFileReadAFixedAmount) {
  constexpr std::uintmax_t kFiftyGiB = std::uintmax_t{50} << 30;
  trassa::testing::WriteSparse(launcherDir + "/resna.dat", ScrambledLines({"Ann"}), kFiftyGiB);
  const std::uint64_t before = trassa::testing::BytesReadSoFar();
  const Rows rows = ReadShownLines(launcherDir + "/resna.dat", 10, kNameLimit);
  EXPECT_LT(trassa::testing::BytesReadSoFar() - before, 10 * (kNameLimit + 2 + sys::kLineRunOn) + 2 * sys::kLineRunOn);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Ann");
  EXPECT_EQ(rows[1], ShiftLine(std::string(kNameLimit, '\0'), 256 - kScrambleOffset)) << "the zeros, unscrambled";
}

TEST_F(SharedFiles, ShownLinesOfAMissingFileRaise) {
  try {
    ReadShownLines(launcherDir + "/resna.dat", 10, 100);
    ADD_FAILURE() << "no error";
  } catch (const sys::RunError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
}

}  // namespace
}  // namespace trassa::shared::testing
