// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/run_error.h"
#include "shared/records.h"
#include "tests/shared/shared_fixture.h"

namespace trassa::shared::testing {
namespace {

// Runs SortRecords on score and name files written byte by byte into the Temp folder and checks
// what it leaves there. Line n of one file belongs to line n of the other, so the checks follow
// names as well as numbers. One suite compares the exact bytes after sorting, one fills tables
// around the limit and reads them back through ReadRecords, and one feeds broken or missing files
// and expects both left as they were.
struct SortCase {
  const char* label;
  // Raw bytes, so that a case can leave out the last line end; the expected sides are lists of
  // lines that the test joins with Lines().
  std::string scoresBefore;
  std::string namesBefore;
  std::vector<std::string> scoresAfter;
  std::vector<std::string> namesAfter;
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.label; }


class SortRecordsFiles : public SharedFiles, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortRecordsFiles, RewritesThePairInOrder) {
  const SortCase& c = GetParam();
  WriteBytes(tempDir + "/ressc.dat", c.scoresBefore);
  WriteBytes(tempDir + "/resna.dat", c.namesBefore);
  SortRecords(tempDir + "/ressc.dat", tempDir + "/resna.dat");
  EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), Lines(c.scoresAfter));
  EXPECT_EQ(ReadBytes(tempDir + "/resna.dat"), Lines(c.namesAfter));
  // Neither a scratch nor a lock file may remain beside the pair.
  EXPECT_EQ(FolderNames(tempDir), (std::set<std::string>{"ressc.dat", "resna.dat"}));
}

// Lower numbers come first and equal ones keep their file order. In equal_pair_behind_a_better_one
// a plain exchange of lines one and three would put newer before older. In name_file_shorter the
// only name belongs to 351010, which sorts last, so the two better entries get empty names;
// surplus names are dropped with no score to hold them.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SortRecordsFiles,
    ::testing::Values(
        SortCase{"three_and_a_better_one", "261015\r\n301010\r\n351010\r\n251010\r\n",
                 "Ann\r\nBob\r\nCid\r\nDan\r\n",
                 {"251010", "261015", "301010", "351010"},
                 {"Dan", "Ann", "Bob", "Cid"}},
        SortCase{"equal_totals_keep_their_order", "301010\r\n261015\r\n301010\r\n301010\r\n",
                 "older\r\nbest\r\nnewer\r\nnewest\r\n",
                 {"261015", "301010", "301010", "301010"},
                 {"best", "older", "newer", "newest"}},
        SortCase{"equal_pair_stays", "301010\r\n301010\r\n", "older\r\nnewer\r\n",
                 {"301010", "301010"},
                 {"older", "newer"}},
        SortCase{"equal_pair_behind_a_better_one", "301010\r\n301010\r\n251010\r\n",
                 "older\r\nnewer\r\nbest\r\n",
                 {"251010", "301010", "301010"},
                 {"best", "older", "newer"}},
        SortCase{"name_file_shorter", "351010\r\n251010\r\n301010\r\n", "first\r\n",
                 {"251010", "301010", "351010"},
                 {"", "", "first"}},
        SortCase{"name_file_longer", "301010\r\n", "one\r\ntwo\r\nthree\r\n",
                 {"301010"},
                 {"one"}},
        SortCase{"leading_zeros_dropped", "0261010\r\n00301010\r\n", "a\r\nb\r\n",
                 {"261010", "301010"},
                 {"a", "b"}},
        SortCase{"last_lines_without_end", "301010\r\n251010", "late\r\nearly",
                 {"251010", "301010"},
                 {"early", "late"}},
        SortCase{"cyrillic_and_empty_names", "301010\r\n261010\r\n", "\r\n\xC8\xE2\xE0\xED\r\n",
                 {"261010", "301010"},
                 {"\xC8\xE2\xE0\xED", ""}},
        SortCase{"empty_pair", "", "", {}, {}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.label); });

// A full table of `count` entries, 300000 + i for entry i, named "e<i>", and
// then the new entry appended at the end as level_3 does.
struct FullTable {
  std::string scores;
  std::string names;
};
FullTable TableOf(int count, int newValue) {
  FullTable table;
  for (int i = 1; i <= count; ++i) {
    table.scores += std::to_string(300000 + i) + "\r\n";
    table.names += "e" + std::to_string(i) + "\r\n";
  }
  table.scores += std::to_string(newValue) + "\r\n";
  table.names += "new\r\n";
  return table;
}

struct LimitCase {
  const char* label;
  int entriesBefore;
  int newValue;
  int newPosition;  // 1-based place of "new" afterwards, 0 when dropped
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }


class RecordsLimit : public SharedFiles, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RecordsLimit, KeepsTheBestHundred) {
  const LimitCase& c = GetParam();
  const FullTable table = TableOf(c.entriesBefore, c.newValue);
  WriteBytes(tempDir + "/ressc.dat", table.scores);
  WriteBytes(tempDir + "/resna.dat", table.names);
  SortRecords(tempDir + "/ressc.dat", tempDir + "/resna.dat");

  std::vector<RecordEntry> kept = ReadRecords(tempDir + "/ressc.dat", tempDir + "/resna.dat");
  // With 99 entries before, the appended one makes exactly 100 and nothing is dropped; with 150
  // the table of 151 is cut to 100.
  ASSERT_EQ(kept.size(), std::min<std::size_t>(c.entriesBefore + 1, kRecordsLimit));
  int position = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) {
      // Not strictly less: a new 300050 stands beside e50, which has the same value.
      EXPECT_LE(kept[i - 1].value, kept[i].value) << "at " << i;
    }
    if (kept[i].name == "new") {
      position = static_cast<int>(i) + 1;
    }
  }
  EXPECT_EQ(position, c.newPosition);
  // The names stay with their scores.
  for (const RecordEntry& entry : kept) {
    // The new entry is left out because its value follows no such rule: 300050 would ask for the
    // name e50.
    if (entry.name != "new") {
      EXPECT_EQ("e" + std::to_string(entry.value - 300000), entry.name);
    }
  }
}

// A tie goes to the entry already there. Against 100 entries, 300050 lands behind e50 at place 51
// and pushes e100 out, while 300100 lands behind e100 at place 101 and is dropped. In the table of
// 150, 300120 would be place 121, beyond the cut.
INSTANTIATE_TEST_SUITE_P(
    Tables, RecordsLimit,
    ::testing::Values(LimitCase{"ninety_nine_take_a_slow_race", 99, 999999, 100},
                      LimitCase{"better_than_the_hundredth_goes_in", 100, 300050, 51},
                      LimitCase{"best_of_all_goes_first", 100, 100000, 1},
                      LimitCase{"equal_to_the_hundredth_stays_out", 100, 300100, 0},
                      LimitCase{"slower_than_all_stays_out", 100, 999999, 0},
                      LimitCase{"oversized_table_is_cut", 150, 300120, 0},
                      LimitCase{"oversized_table_takes_a_good_race", 150, 300001, 2}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.label); });

struct FailureCase {
  const char* label;
  std::optional<std::string> scores;  // nullopt: file missing
  std::optional<std::string> names;
  std::string message;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }


class SortRecordsFailure : public SharedFiles,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SortRecordsFailure, StopsBeforeRewritingAnything) {
  const FailureCase& c = GetParam();
  if (c.scores) WriteBytes(tempDir + "/ressc.dat", *c.scores);
  if (c.names) WriteBytes(tempDir + "/resna.dat", *c.names);
  try {
    SortRecords(tempDir + "/ressc.dat", tempDir + "/resna.dat");
    ADD_FAILURE() << "no error";
  } catch (const sys::RunError& error) {
    EXPECT_EQ(error.what(), c.message);
  }
  // Both sides are optional, so a file the case left missing must still be missing: nullopt
  // matches only nullopt.
  EXPECT_EQ(ReadBytes(tempDir + "/ressc.dat"), c.scores);
  EXPECT_EQ(ReadBytes(tempDir + "/resna.dat"), c.names);
}

// The bad score stands between 351010 and 251010, which are out of order, so even a partial sort
// written back would change the bytes. An empty score line is an error, though an empty name is a
// valid one.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SortRecordsFailure,
    ::testing::Values(
        FailureCase{"score_not_a_number", "351010\r\n26x010\r\n251010\r\n", "a\r\nb\r\nc\r\n",
                    "'26x010' is not a valid integer value"},
        FailureCase{"empty_score_line", "351010\r\n\r\n251010\r\n", "a\r\nb\r\nc\r\n",
                    "'' is not a valid integer value"},
        FailureCase{"score_file_missing", std::nullopt, "a\r\n", "File not found"},
        FailureCase{"name_file_missing", "351010\r\n", std::nullopt, "File not found"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace trassa::shared::testing
