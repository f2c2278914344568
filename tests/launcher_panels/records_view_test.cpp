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
#include "platform/ui/application.h"
#include "platform/ui/string_grid.h"
#include "shared/records.h"
#include "shared/replay_file.h"
#include "shared/replays.h"
#include "shared/texts.h"

namespace trassa::launcher::test {
namespace {

// Drives the launcher's records panel as a player would. A test writes the scrambled scores and
// names pair into gameDir, builds a TForm1, clicks BBut5 to open Panel2 and reads the string
// grid's cells back. RecordsViewTest holds the grid helpers that the later fixtures inherit;
// WatchTest adds level programs and stored replays, and follows a click or Return through to the
// files in Temp and the `started` list. Files have to be in place before the step that reads them,
// be it the click or the form's construction. The time text is also checked alone, without a form.
TEST(TimeCellText, ShowsTheFirstSixCharactersInPairsAndNeverMore) {
  // A colon goes in only when more characters follow: "12345" splits into 12, 34 and 5, while
  // "1234" ends without one. "12345678" loses its 78, and an empty line still gives the five
  // leading blanks.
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

  // Reads every row of the grid, not just the filled ones, so an expected column needs its empty
  // cells too; Padded adds them.
  static std::vector<std::string> Column(TForm1& form, int col) {
    std::vector<std::string> cells;
    for (int row = 0; row < Grid(form).RowCount(); ++row) cells.push_back(Grid(form).Cell(col, row));
    return cells;
  }
  // The lead is four blanks whatever the number's width, so rank 10 is one character longer than
  // rank 9 and not aligned to it.
  static std::vector<std::string> Ranks() {
    std::vector<std::string> r;
    for (int n = 1; n <= 10; ++n) r.push_back("    " + std::to_string(n));
    return r;
  }
  // Ten cells: the given texts, then empty ones.
  static std::vector<std::string> Padded(std::vector<std::string> cells) {
    // resize also cuts a longer list down to ten, so an expected column should be given with ten
    // texts at most.
    cells.resize(10);
    return cells;
  }
};

TEST_F(RecordsViewTest, TheGridHasTenRowsOfRankNameAndTimeWithoutHeader) {
  TForm1 form;
  const ui::StringGrid& g = Grid(form);
  EXPECT_EQ(g.BoundsRect(), (ui::Rect{8, 64, 8 + 305, 64 + 213}));
  // An assertion rather than an expectation, since the width checks below ask for columns 0 to 2.
  // The widths add up to 42 + 155 + 102 = 299, within the grid's 305.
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

// `scores` and `names` are the plain lines that go into the two files; `nameColumn` and
// `timeColumn` are the cells expected from them, without the empty ones at the end.
struct TableCase {
  const char* label;
  std::vector<std::string> scores;
  std::vector<std::string> names;
  std::vector<std::string> nameColumn;
  std::vector<std::string> timeColumn;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of TableCase; a
// failure then prints the label and not the bytes of the struct.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

class RecordsTable : public RecordsViewTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(RecordsTable, FillsTheGridFromTheScrambledPairAndLeavesNoWorkingCopy) {
  const TableCase& c = GetParam();
  PutRecords(c.scores, c.names);
  // Read after PutRecords has scrambled the pair, so the comparison at the end also proves that
  // opening the panel did not leave the files unscrambled.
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
// Six digits per line with the middle pair counting up: i = 1 gives 261115 and i = 12 gives
// 262215. ShownTimes builds the matching cells with the same 10 + i, so the two must change
// together.
std::vector<std::string> Scores(int count) {
  std::vector<std::string> v;
  for (int i = 1; i <= count; ++i) v.push_back("26" + std::to_string(10 + i) + "15");
  return v;
}
// Stops at the shorter of `count` and the list, so twelve names with a count of 10 give the first
// ten.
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

// The two columns fill independently: with three names and one score, Bob and Cid are shown beside
// empty time cells. A score line that is present but empty differs from a missing one, as it shows
// five blanks; an empty name likewise shows its single leading blank. The labels become test
// names, so they hold letters only.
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
  // CellRect is relative to the grid and the click takes form coordinates, hence FormX and FormY;
  // the 5 pixels put the click inside the cell and off its edge.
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
  // A first opening with both files present fills the grid, so that the failed opening below has
  // earlier texts to keep. On an empty grid, keeping and clearing would look the same.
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
  // A separate capture, because `box` already holds the message of the failed opening.
  sys::ErrorBoxCapture again;
  // The failed opening left the panel up, so it is closed before BBut5 is clicked again.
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
  // Samples every second pixel in both directions, a quarter of the window. It does not paint
  // first, so it shows what the last paint left, which is the very thing under test.
  auto picture = [&] {
    std::vector<ui::Color> pixels;
    for (int y = 0; y < form.Height(); y += 2)
      for (int x = 0; x < form.Width(); x += 2) pixels.push_back(form.PixelAt(x, y));
    return pixels;
  };
  const std::vector<ui::Color> menu = picture();
  std::vector<std::vector<ui::Color>> behindTheBox;
  // The picture has to be taken inside the hook, while the error is being reported; after the
  // click returns it would be too late. Each call adds one picture, so the size of the list also
  // counts the error boxes.
  sys::SetErrorBoxHook([&](const std::string&) { behindTheBox.push_back(picture()); });
  ClickCentre(form, form.BBut5);
  // The hook refers to locals of this test and must be gone before they are.
  sys::SetErrorBoxHook(nullptr);

  ASSERT_EQ(behindTheBox.size(), 1u);
  ASSERT_TRUE(form.Panel2.Visible());
  form.PaintNow();
  // Guards the next check: if menu and panel looked alike, a stale menu behind the box would pass
  // as the panel.
  EXPECT_NE(picture(), menu) << "the panel covers the menu";
  EXPECT_EQ(behindTheBox[0], picture()) << "the box covers the panel, painted as the click left it";
}

INSTANTIATE_TEST_SUITE_P(EitherFile, MissingPairFile, ::testing::Values("ressc.dat", "resna.dat"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Drops ".dat", since a dot is not allowed in a GoogleTest name:
                           // "ressc.dat" becomes "ressc".
                           return std::string(info.param).substr(0, 5);
                         });

// Watching a row's race: the rows with a replay are marked; a click on one
// (or Return on it with the focus) starts the race's levels on a copy of the
// replay in Temp, under the race's name, with nothing of a race of the
// player's (no best run to race against) and the records untouched.
class WatchTest : public RecordsViewTest {
 protected:
  void SetUp() override {
    RecordsViewTest::SetUp();
    for (int n = 1; n <= 3; ++n)
      WriteBytes(gameDir / ("level_" + std::to_string(n) + ".dat"), "program of level " + std::to_string(n));
    PutRecords({"261015", "301212", "450059"}, {"Ann", Cp("Борис"), "Cid"});
    // The same three records as the pair just written, in the same order, with the scores as
    // numbers. Replays are stored and looked up by these entries, so a change to one list needs
    // the same change in the other.
    entries = {{261015, "Ann"}, {301212, Cp("Борис")}, {450059, "Cid"}};
  }
  // Stores a replay for the entry `row` of the pair, as the last level does.
  shared::Replay StoreFor(std::size_t row, bool otherBuild = false) {
    // Value and name are taken from the entry, which ties the replay to that row.
    shared::Replay replay = shared::NewReplay();
    replay.value = entries[row].value;
    replay.name = entries[row].name;
    // Keeps the fingerprint's length and changes only its content, so the file still reads as a
    // whole replay and is refused for its build, not as unreadable.
    if (otherBuild) replay.fingerprint = std::string(replay.fingerprint.size(), '0');
    replay.levels = {{1, {0, 0, 0}, {9, 10, 10}, "tape one"}};
    shared::StoreReplay(gameDir.string(), replay, entries);
    const std::vector<std::string> paths = shared::ReplaysOfRows(gameDir.string(), entries);
    // ReplaysOfRows gives a path for each row, empty where the row has no replay.
    EXPECT_FALSE(paths[row].empty());
    // Returns what was read back from disk, so later comparisons are against the stored file and
    // not the object built here.
    return *shared::ReadReplayFile(paths[row]);
  }
  static std::vector<bool> Marks(TForm1& form) {
    std::vector<bool> marks;
    for (int row = 0; row < Grid(form).RowCount(); ++row) marks.push_back(Grid(form).RowMarked(row));
    return marks;
  }
  void ClickRow(TForm1& form, int row) {
    const ui::StringGrid& g = Grid(form);
    const ui::Rect cell = g.CellRect(1, row);
    ClickAt(form, g.FormX() + cell.left + 5, g.FormY() + cell.top + 5);
  }
  // The zero byte marks where one file ends, so bytes moved from one file to the other would still
  // show as a difference. A file that vanished gives nullopt, which differs from the bytes read
  // earlier.
  std::optional<std::string> PairBytes() {
    const auto scores = ReadBytes(gameDir / "ressc.dat");
    const auto names = ReadBytes(gameDir / "resna.dat");
    if (!scores || !names) return std::nullopt;
    return *scores + '\0' + *names;
  }

  std::vector<shared::RecordEntry> entries;
};

TEST_F(WatchTest, AClickOnAMarkedRowWatchesItsRaceAndOnAnotherDoesNothing) {
  const shared::Replay replay = StoreFor(1);
  const std::optional<std::string> pair = PairBytes();
  TForm1 form;
  // A best run left in Temp by an earlier start is not this chain's.
  WriteBytes(TempDir() / "ghost.dat", "an earlier race's best run");
  ClickCentre(form, form.BBut5);
  std::vector<bool> marked(10, false);
  marked[1] = true;
  EXPECT_EQ(Marks(form), marked);

  sys::ErrorBoxCapture box;
  // The unmarked row comes first, because watching a race ends the launcher. The click still
  // selects the row; it just starts nothing.
  ClickRow(form, 2);
  EXPECT_EQ(Grid(form).Row(), 2);
  EXPECT_TRUE(started.empty());
  ClickRow(form, 1);
  EXPECT_TRUE(box.Messages().empty());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(fs::equivalent(started[0], TempDir() / "level_1.exe"));
  EXPECT_TRUE(ui::App().Terminated());
  const std::optional<std::string> watched = ReadBytes(TempDir() / "watch.dat");
  ASSERT_TRUE(watched.has_value());
  EXPECT_EQ(shared::DecodeReplay(*watched), replay);
  EXPECT_EQ(ReadBytes(TempDir() / "buft.dat"), Cp("Борис") + "\r\n");
  // The planted ghost.dat must be gone, and the other three, which a player's own race does put in
  // Temp, must not appear.
  for (const char* notThere : {"ghost.dat", "curd.dat", "ressc.dat", "resna.dat"})
    EXPECT_FALSE(fs::exists(TempDir() / notThere)) << notThere;
  EXPECT_EQ(PairBytes(), pair);
}

TEST_F(WatchTest, ReturnOnTheFocusedRowWatchesIt) {
  StoreFor(2);
  TForm1 form;
  form.InjectActivate(true);
  const auto press = [&form](ui::Key key) {
    form.InjectKey(key);
    form.InjectKeyUp(key);
  };
  press(ui::Key::Down);
  press(ui::Key::Down);  // BBut5
  press(ui::Key::Enter);
  ASSERT_TRUE(form.Panel2.Visible());
  press(ui::Key::Tab);
  ASSERT_EQ(form.FocusedControl(), &Grid(form));
  // The arrows move the row within the grid; Return on a row without a
  // replay does nothing.
  press(ui::Key::Down);
  press(ui::Key::Enter);
  EXPECT_EQ(Grid(form).Row(), 1);
  EXPECT_TRUE(started.empty());
  // From row 1 this goes to 2, to 3 and back to 2. Row 3 has no record, yet can be chosen because
  // the grid keeps its ten rows.
  press(ui::Key::Down);
  press(ui::Key::Down);
  press(ui::Key::Up);
  ASSERT_EQ(Grid(form).Row(), 2);
  sys::ErrorBoxCapture box;
  press(ui::Key::Enter);
  EXPECT_TRUE(box.Messages().empty());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(ReadBytes(TempDir() / "buft.dat"), "Cid\r\n");
  EXPECT_TRUE(fs::exists(TempDir() / "watch.dat"));
}

// A replay that cannot be played is refused in the error box and nothing
// starts: the launcher stays open.
TEST_F(WatchTest, AReplayOfAnotherBuildOrABrokenOneIsRefused) {
  StoreFor(0, true);
  StoreFor(1);
  // The path is fetched while the replay is still whole, as it is needed below to overwrite the
  // file once the panel is open.
  const std::string broken = shared::ReplaysOfRows(gameDir.string(), entries)[1];
  // The application object is shared by all tests of the process, so an earlier test may already
  // have asked it to terminate; the check below then proves nothing and is left out.
  const bool terminatedBefore = ui::App().Terminated();
  TForm1 form;
  ClickCentre(form, form.BBut5);
  // Broken after the panel found it: the click reads it afresh.
  WriteBytes(broken, "TRSREPLY, but no more");
  const struct {
    int row;
    std::string_view text;
  } cases[] = {{0, shared::kReplayOtherVersionText}, {1, shared::kReplayUnreadableText}};
  for (const auto& c : cases) {
    // A new capture for each row, so each refusal is checked as exactly one message of its own.
    sys::ErrorBoxCapture box;
    ClickRow(form, c.row);
    EXPECT_EQ(box.Messages(), std::vector<std::string>{std::string(c.text)}) << c.row;
  }
  EXPECT_TRUE(started.empty());
  if (!terminatedBefore) {
    EXPECT_FALSE(ui::App().Terminated());
  }
  EXPECT_FALSE(fs::exists(TempDir() / "watch.dat"));
  EXPECT_FALSE(fs::exists(TempDir() / "level_1.exe"));
}

// The launcher that a watched race starts again opens on the records panel
// and clears the watch file away, so the next race is the player's.
TEST_F(WatchTest, TheLauncherAfterAWatchedRaceOpensTheRecordsPanel) {
  {
    // The counterpart without watch.dat: the panel stays closed. The block destroys this form
    // before the next one is built.
    TForm1 plain;
    EXPECT_FALSE(plain.Panel2.Visible());
  }
  // StoreFor also leaves the replay in gameDir, which is why row 0 is marked below. Both files
  // must exist before the form is built, as no click follows: construction alone opens the panel
  // and removes watch.dat.
  WriteBytes(TempDir() / "watch.dat", shared::EncodeReplay(StoreFor(0)));
  TForm1 form;
  EXPECT_TRUE(form.Panel2.Visible());
  EXPECT_EQ(Grid(form).Cell(1, 0), " Ann");
  EXPECT_TRUE(Grid(form).RowMarked(0));
  EXPECT_FALSE(fs::exists(TempDir() / "watch.dat"));
}

}  // namespace
}  // namespace trassa::launcher::test
