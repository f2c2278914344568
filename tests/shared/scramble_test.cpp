// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/run_error.h"
#include "shared/scramble.h"
#include "tests/shared/shared_fixture.h"

namespace trassa::shared::testing {
namespace {

struct ScrambleCase {
  const char* label;
  std::string plain;               // the file before scrambling
  std::vector<std::string> lines;  // the lines a reader takes from it
};
void PrintTo(const ScrambleCase& c, std::ostream* os) { *os << c.label; }


class ScrambleRoundTrip : public SharedFiles,
                          public ::testing::WithParamInterface<ScrambleCase> {};

TEST_P(ScrambleRoundTrip, ShiftsEveryLineAndComesBack) {
  const ScrambleCase& c = GetParam();
  const std::string path = launcherDir + "/resna.dat";
  WriteBytes(path, c.plain);

  ScrambleFile(path);
  EXPECT_EQ(ReadBytes(path), ScrambledLines(c.lines));
  EXPECT_FALSE(ReadBytes(path + "temp").has_value()) << "scratch file left behind";

  UnscrambleFile(path);
  EXPECT_EQ(ReadBytes(path), Lines(c.lines));
  EXPECT_EQ(FolderNames(launcherDir), std::set<std::string>{"resna.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScrambleRoundTrip,
    ::testing::Values(
        ScrambleCase{"cyrillic", "\xC8\xE2\xE0\xED\r\n\xCF\xE5\xF2\xF0\r\n",
                     {"\xC8\xE2\xE0\xED", "\xCF\xE5\xF2\xF0"}},
        // The last Cyrillic letters wrap round to the lowest codes and back.
        ScrambleCase{"top_of_code_page", "\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8\r\n",
                     {"\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8"}},
        ScrambleCase{"score_lines", "261010\r\n345959\r\n", {"261010", "345959"}},
        ScrambleCase{"last_line_without_end", "261010\r\n345959", {"261010", "345959"}},
        ScrambleCase{"empty_lines_stay", "\r\nx\r\n\r\n", {"", "x", ""}},
        ScrambleCase{"lone_line_feeds", "a\nb\n", {"a", "b"}},
        ScrambleCase{"end_of_file_mark", "a\r\n\x1A" "b\r\n", {"a"}},
        ScrambleCase{"empty_file", "", {}}),
    [](const ::testing::TestParamInfo<ScrambleCase>& info) { return std::string(info.param.label); });

TEST_F(SharedFiles, ScrambledTopOfCodePageHoldsLowControlCodes) {
  // What the wrap-around means on disk: no scrambled byte is a line end or
  // the end-of-file mark, even where the codes passed 255.
  const std::string path = launcherDir + "/ressc.dat";
  std::string everyCode;
  for (int code = 32; code <= 255; ++code) {
    everyCode.push_back(static_cast<char>(code));
  }
  WriteBytes(path, everyCode + "\r\n");
  ScrambleFile(path);
  const std::string scrambled = ReadBytes(path).value();
  ASSERT_EQ(scrambled.size(), everyCode.size() + 2);
  const std::string body = scrambled.substr(0, everyCode.size());
  EXPECT_EQ(body.find_first_of(std::string("\r\n\x1A", 3)), std::string::npos);
  EXPECT_LT(static_cast<unsigned char>(body.back()), 32) << "code 255 must wrap round";
  UnscrambleFile(path);
  EXPECT_EQ(ReadBytes(path), everyCode + "\r\n");
}

TEST_F(SharedFiles, ScramblingAMissingFileChangesNothing) {
  for (auto routine : {&ScrambleFile, &UnscrambleFile}) {
    try {
      routine(launcherDir + "/ressc.dat");
      ADD_FAILURE() << "no error for a missing file";
    } catch (const sys::RunError& error) {
      EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_TRUE(FolderNames(launcherDir).empty());
  }
}

TEST_F(SharedFiles, SurvivesScramblingTellsWhichLinesComeBackThroughTheFiles) {
  // The name rule and the fuzz target rely on this predicate; tie it to what
  // the files really do with every code below 32 (all higher codes survive).
  const std::string path = launcherDir + "/resna.dat";
  for (int code = 0; code < 32; ++code) {
    const std::string line = std::string("a") + static_cast<char>(code) + "b";
    WriteBytes(path, line + "\r\n");
    ScrambleFile(path);
    UnscrambleFile(path);
    const bool cameBack = ReadBytes(path) == line + "\r\n";
    EXPECT_EQ(SurvivesScrambling(line), cameBack) << "code " << code;
  }
  for (int code = 32; code <= 255; ++code) {
    EXPECT_TRUE(SurvivesScrambling(std::string(1, static_cast<char>(code)))) << "code " << code;
  }
}

}  // namespace
}  // namespace trassa::shared::testing
