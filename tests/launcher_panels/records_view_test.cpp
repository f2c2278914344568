// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/records_view.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "launcher/bbut.h"
#include "launcher/main_form.h"
#include "panels_fixture.h"
#include "platform/system/error_box.h"
#include "platform/ui/string_grid.h"

namespace trassa::launcher::test {
namespace {

TEST(TimeCellText, ShowsTheFirstSixCharactersInPairsAndNeverMore) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"261015", "     26:10:15"}, {"12345678", "     12:34:56"}, {"12345", "     12:34:5"},
      {"1234", "     12:34"},     {"123", "     12:3"},          {"1", "     1"},
      {"", "     "},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(TimeCellText(line), shown) << '"' << line << '"';
}

class RecordsViewTest : public PanelsTest {
 protected:
  static ui::StringGrid& Grid(TForm1& form) { return *ChildrenOf<ui::StringGrid>(form.Panel2).at(0); }
  static TBBut& Cancel(TForm1& form) { return *ChildrenOf<TBBut>(form.Panel2).at(0); }

  static std::vector<std::string> Column(TForm1& form, int col) {
    std::vector<std::string> cells;
    for (int row = 0; row < Grid(form).RowCount(); ++row) cells.push_back(Grid(form).Cell(col, row));
    return cells;
  }
  static std::vector<std::string> Ranks() {
    std::vector<std::string> r;
    for (int n = 1; n <= 10; ++n) r.push_back("    " + std::to_string(n));
    return r;
  }
  // Ten cells: the given texts, then empty ones.
  static std::vector<std::string> Padded(std::vector<std::string> cells) {
    cells.resize(10);
    return cells;
  }
};

TEST_F(RecordsViewTest, TheGridHasTenRowsOfRankNameAndTimeWithoutHeader) {
  TForm1 form;
  const ui::StringGrid& g = Grid(form);
  EXPECT_EQ(g.BoundsRect(), (ui::Rect{8, 64, 8 + 305, 64 + 213}));
  ASSERT_EQ(g.ColCount(), 3);
  EXPECT_EQ(g.ColWidth(0), 42);
  EXPECT_EQ(g.ColWidth(1), 155);
  EXPECT_EQ(g.ColWidth(2), 102);
  ASSERT_EQ(g.RowCount(), 10);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(g.RowHeight(r), 20);
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_EQ(g.FixedCols(), 0);
  EXPECT_TRUE(g.RowSelect());
  EXPECT_EQ(g.Row(), 0);
  EXPECT_EQ(g.GetFont(), (ui::Font{"Tahoma", 13, false, false, false, ui::kClWindowText}));
  EXPECT_EQ(Cancel(form).BoundsRect(), (ui::Rect{112, 288, 112 + 106, 288 + 38}));
}

struct TableCase {
  const char* label;
  std::vector<std::string> scores;
  std::vector<std::string> names;
  std::vector<std::string> nameColumn;
  std::vector<std::string> timeColumn;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

class RecordsTable : public RecordsViewTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(RecordsTable, FillsTheGridFromTheScrambledPairAndLeavesNoWorkingCopy) {
  const TableCase& c = GetParam();
  PutRecords(c.scores, c.names);
  const std::optional<std::string> scoresBefore = ReadBytes(gameDir / "ressc.dat");
  const std::optional<std::string> namesBefore = ReadBytes(gameDir / "resna.dat");
  TForm1 form;
  sys::ErrorBoxCapture box;
  ClickCentre(form, form.BBut5);
  EXPECT_TRUE(box.Messages().empty());
  EXPECT_TRUE(form.Panel2.Visible());
  EXPECT_EQ(form.Panel2.BoundsRect(), (ui::Rect{117, 56, 117 + 328, 56 + 340}));
  EXPECT_EQ(Column(form, 0), Ranks());
  EXPECT_EQ(Column(form, 1), Padded(c.nameColumn));
  EXPECT_EQ(Column(form, 2), Padded(c.timeColumn));
  EXPECT_FALSE(fs::exists(gameDir / "ressc.tmp"));
  EXPECT_FALSE(fs::exists(gameDir / "resna.tmp"));
  EXPECT_FALSE(fs::exists(gameDir / "ressc.tmptemp"));
  EXPECT_FALSE(fs::exists(gameDir / "resna.tmptemp"));
  EXPECT_EQ(ReadBytes(gameDir / "ressc.dat"), scoresBefore);
  EXPECT_EQ(ReadBytes(gameDir / "resna.dat"), namesBefore);
}

std::vector<std::string> Numbered(const char* prefix, int count) {
  std::vector<std::string> v;
  for (int i = 1; i <= count; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}
std::vector<std::string> Scores(int count) {
  std::vector<std::string> v;
  for (int i = 1; i <= count; ++i) v.push_back("26" + std::to_string(10 + i) + "15");
  return v;
}
std::vector<std::string> Shown(const std::vector<std::string>& v, const char* lead, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count && i < v.size(); ++i) out.push_back(lead + v[i]);
  return out;
}
std::vector<std::string> ShownTimes(std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= count; ++i) out.push_back("     26:" + std::to_string(10 + i) + ":15");
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, RecordsTable,
    ::testing::Values(
        TableCase{"Empty", {}, {}, {}, {}},
        TableCase{"ThreeEntries",
                  {"261015", "301212", "450059"},
                  {Cp("Иван Петров"), "Ann", ""},
                  {Cp(" Иван Петров"), " Ann", " "},
                  {"     26:10:15", "     30:12:12", "     45:00:59"}},
        TableCase{"TwelveEntriesShowTheFirstTen", Scores(12), Numbered("rider ", 12),
                  Shown(Numbered("rider ", 12), " ", 10), ShownTimes(10)},
        TableCase{"MoreNamesThanScores", {"261015"}, {"Ann", "Bob", "Cid"}, {" Ann", " Bob", " Cid"},
                  {"     26:10:15"}},
        TableCase{"ShortLongAndEmptyScoreLines",
                  {"12345678", "123", "", "261015"},
                  {"long", "short", "empty", "whole"},
                  {" long", " short", " empty", " whole"},
                  {"     12:34:56", "     12:3", "     ", "     26:10:15"}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.label); });

TEST_F(RecordsViewTest, ReopeningRebuildsTheSameTableAndKeepsTheChosenRow) {
  PutRecords({"261015", "301212", "450059"}, {"Ann", "Bob", "Cid"});
  TForm1 form;
  ClickCentre(form, form.BBut5);
  ui::StringGrid& g = Grid(form);
  const ui::Rect row2 = g.CellRect(1, 2);
  ClickAt(form, g.FormX() + row2.left + 5, g.FormY() + row2.top + 5);
  ASSERT_EQ(g.Row(), 2);
  const std::vector<std::string> names = Column(form, 1), times = Column(form, 2);

  ClickCentre(form, Cancel(form));
  EXPECT_FALSE(form.Panel2.Visible());
  EXPECT_EQ(Column(form, 1), names);  // hidden, the texts stay

  sys::ErrorBoxCapture box;
  ClickCentre(form, form.BBut5);
  EXPECT_TRUE(box.Messages().empty());
  EXPECT_TRUE(form.Panel2.Visible());
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(Column(form, 1), names);
  EXPECT_EQ(Column(form, 2), times);
}

// A records file missing beside the launcher: the ranks are in, the error
// box reports the file, and the panel stays open with what it had.
class MissingPairFile : public RecordsViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingPairFile, ShowsTheRanksAndReportsTheFile) {
  PutRecords({"261015"}, {"Ann"});
  TForm1 form;
  ClickCentre(form, form.BBut5);
  ASSERT_EQ(Grid(form).Cell(1, 0), " Ann");
  ClickCentre(form, Cancel(form));

  fs::remove(gameDir / GetParam());
  sys::ErrorBoxCapture box;
  ClickCentre(form, form.BBut5);
  EXPECT_EQ(box.Messages(), std::vector<std::string>{"File not found"});
  EXPECT_TRUE(form.Panel2.Visible());
  EXPECT_EQ(Column(form, 0), Ranks());
  // Nothing was read: the texts of the earlier opening stay.
  EXPECT_EQ(Grid(form).Cell(1, 0), " Ann");
  EXPECT_EQ(Grid(form).Cell(2, 0), "     26:10:15");

  // Once the file is back, the next opening works and cleans up.
  PutRecords({"301212"}, {"Bob"});
  sys::ErrorBoxCapture again;
  ClickCentre(form, Cancel(form));
  ClickCentre(form, form.BBut5);
  EXPECT_TRUE(again.Messages().empty());
  EXPECT_EQ(Grid(form).Cell(1, 0), " Bob");
  EXPECT_FALSE(fs::exists(gameDir / "ressc.tmp"));
  EXPECT_FALSE(fs::exists(gameDir / "resna.tmp"));
}

// The error box is modal and nothing paints while it is up: what lies behind
// it must already be the records panel that the click opened, not the menu
// from before the click.
TEST_P(MissingPairFile, TheWindowBehindTheErrorBoxShowsTheOpenedPanel) {
  fs::remove(gameDir / GetParam());
  TForm1 form;
  form.PaintNow();
  auto picture = [&] {
    std::vector<ui::Color> pixels;
    for (int y = 0; y < form.Height(); y += 2)
      for (int x = 0; x < form.Width(); x += 2) pixels.push_back(form.PixelAt(x, y));
    return pixels;
  };
  const std::vector<ui::Color> menu = picture();
  std::vector<std::vector<ui::Color>> behindTheBox;
  sys::SetErrorBoxHook([&](const std::string&) { behindTheBox.push_back(picture()); });
  ClickCentre(form, form.BBut5);
  sys::SetErrorBoxHook(nullptr);

  ASSERT_EQ(behindTheBox.size(), 1u);
  ASSERT_TRUE(form.Panel2.Visible());
  form.PaintNow();
  EXPECT_NE(picture(), menu) << "the panel covers the menu";
  EXPECT_EQ(behindTheBox[0], picture()) << "the box covers the panel, painted as the click left it";
}

INSTANTIATE_TEST_SUITE_P(EitherFile, MissingPairFile, ::testing::Values("ressc.dat", "resna.dat"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 5);
                         });

}  // namespace
}  // namespace trassa::launcher::test
