// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/string_grid.h"
#include "test_support.h"

namespace trassa::ui {
namespace {

// Checks where a string grid puts its cells, lines, text and selection, how a text is broken into
// lines for a width, and how labels size and paint themselves. The grid tests change the grid,
// paint the form, then read pixels, with cell rectangles moved into the form's coordinates.
// Wrapping is tested on plain strings without a form, and a wrapped label shows the resulting line
// count as its height. Text widths are measured with this font, so those cases do not depend on
// its exact metrics.
const Font kFont{"Tahoma", 13};

// The records table's layout: 3 columns of 42, 155, 102; 10 rows of 20.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().Initialize();
    form.SetClientSize(400, 300);
    // The size is exact: 2 of border, 42 + 1 + 155 + 1 + 102 and 2 again make 305, and ten rows of
    // 20 with nine lines between them make 213 likewise, so the cells fit without scrolling.
    grid.SetBounds(8, 64, 305, 213);
    grid.SetColCount(3);
    grid.SetRowCount(10);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetDefaultRowHeight(20);
    grid.SetColWidth(0, 42);
    grid.SetColWidth(1, 155);
    grid.SetColWidth(2, 102);
    grid.SetRowSelect(true);
    grid.SetFont(kFont);
  }
  // The bounding box of pixels inside `r` that are neither `background` nor
  // a grid line.
  Rect Ink(Rect r, Color background) {
    // Starts inside out, so the first pixel found sets all four edges; a right edge of -1
    // afterwards means that nothing was found.
    Rect box{1 << 20, 1 << 20, -1, -1};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (form.PixelAt(x, y) != background && form.PixelAt(x, y) != kClGridLine) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }
  Rect OnForm(int col, int row) { return grid.CellRect(col, row).Offset(grid.Left(), grid.Top()); }

  Form form;
  StringGrid grid{&form};
};

TEST_F(GridTest, CellsSitSideBySideWithOnePixelLines) {
  EXPECT_EQ(grid.CellRect(0, 0), (Rect{2, 2, 44, 22}));
  EXPECT_EQ(grid.CellRect(1, 0), (Rect{45, 2, 200, 22}));
  EXPECT_EQ(grid.CellRect(2, 3), (Rect{201, 65, 303, 85}));
  int col = -1, row = -1;
  ASSERT_TRUE(grid.CellAt(100, 30, col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(grid.CellAt(1, 1, col, row));  // the border
  form.PaintNow();
  EXPECT_EQ(form.PixelAt(8 + 44, 64 + 10), kClGridLine);  // vertical line after column 0
  EXPECT_EQ(form.PixelAt(8 + 20, 64 + 22), kClGridLine);  // horizontal line after row 0
}

TEST_F(GridTest, ClickSelectsTheWholeRowAndTheRowIsHighlighted) {
  EXPECT_EQ(grid.Row(), 0);
  const Rect row3 = OnForm(1, 3);
  form.InjectMouseMove(row3.left + 5, row3.top + 5);
  form.InjectMouseDown(MouseButton::Left, row3.left + 5, row3.top + 5);
  form.InjectMouseUp(MouseButton::Left, row3.left + 5, row3.top + 5);
  EXPECT_EQ(grid.Row(), 3);
  form.PaintNow();
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(form.PixelAt(OnForm(col, 3).left + 1, OnForm(col, 3).bottom - 1), kClHighlight) << col;
    EXPECT_EQ(form.PixelAt(OnForm(col, 0).left + 1, OnForm(col, 0).bottom - 1), kClWindow) << col;
  }
  // Outside the grid's cells nothing changes.
  form.InjectMouseDown(MouseButton::Left, 9, 65);
  form.InjectMouseUp(MouseButton::Left, 9, 65);
  EXPECT_EQ(grid.Row(), 3);
}

TEST_F(GridTest, TextStartsTwoPixelsInsideItsCellAndIsClippedToIt) {
  // Row 0 is selected from the start and painted highlighted, so the text goes into other rows,
  // where the background is kClWindow.
  grid.SetCell(0, 1, std::string(40, 'W'));  // far wider than 42 pixels
  grid.SetCell(2, 5, test::Cp("12:34:56"));
  form.PaintNow();
  const Rect first = OnForm(0, 1);
  // Measures on into the next cell, so that text running over the edge would be found.
  const Rect ink = Ink(Rect{first.left, first.top, OnForm(1, 1).right, first.bottom}, kClWindow);
  EXPECT_GE(ink.left, first.left + 2);
  EXPECT_LE(ink.left, first.left + 4);
  EXPECT_GE(ink.top, first.top + 2);
  // Nothing spills into the line or the next cell.
  EXPECT_LE(ink.right, first.right);
  const Rect time = OnForm(2, 5);
  const Rect timeInk = Ink(time, kClWindow);
  EXPECT_GE(timeInk.left, time.left + 2);
  EXPECT_GE(timeInk.top, time.top + 2);
  EXPECT_LE(timeInk.bottom, time.bottom);
  EXPECT_EQ(Ink(OnForm(1, 5), kClWindow).right, -1);  // the empty neighbour stays blank
}

TEST_F(GridTest, CellsOutsideTheGridAreIgnored) {
  grid.SetCell(1, 12, "x");
  EXPECT_EQ(grid.Cell(1, 12), "");
  grid.SetCell(1, 9, "y");
  EXPECT_EQ(grid.Cell(1, 9), "y");
  // Rows count from 0, so ten rows end at 9, and row 11 can be written only once there are twelve.
  // Growing keeps the cells already filled.
  grid.SetRowCount(12);
  EXPECT_EQ(grid.Cell(1, 9), "y");
  grid.SetCell(1, 11, "z");
  EXPECT_EQ(grid.Cell(1, 11), "z");
}

struct WrapCase {
  const char* name;
  const char* text;
  const char* fitsOnALine;  // the width is that of this text
  std::vector<std::string> lines;
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksBeforeTheWordThatWouldPassTheEdge) {
  const WrapCase& c = GetParam();
  const int width = Canvas::TextWidth(kFont, c.fitsOnALine);
  EXPECT_EQ(WrapText(kFont, c.text, width), c.lines);
}

// The third field sets the width. At that of aaa bb, the word bbb moves down whole. Spaces at a
// break vanish, even when they alone overfill the line; a word wider than the line stays in one
// piece on its own, and a carriage return with its line feed counts as one break.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(WrapCase{"Fits", "aaa bbb", "aaa bbb", {"aaa bbb"}},
                      WrapCase{"TwoLines", "aaa bbb", "aaa bb", {"aaa", "bbb"}},
                      WrapCase{"SpacesAtTheBreakDropped", "ab      cd ef", "ab      c", {"ab", "cd ef"}},
                      WrapCase{"RunOfSpacesForcesTheBreak", "ab          cd", "ab  cd  ", {"ab", "cd"}},
                      WrapCase{"LeadingSpacesKept", "   ab cd", "   ab", {"   ab", "cd"}},
                      WrapCase{"LongWordAlone", "a verylongword b", "a very", {"a", "verylongword", "b"}},
                      WrapCase{"LineBreaks", "ab\r\ncd\nef", "abcdef", {"ab", "cd", "ef"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(LabelTest, AutoSizeFollowsTheTextAndWrapKeepsTheWidth) {
  App().Initialize();
  Form form;
  Label sized(&form);
  sized.SetFont(kFont);
  sized.SetCaption("abc def");
  EXPECT_EQ(sized.Width(), Canvas::TextWidth(kFont, "abc def"));
  EXPECT_EQ(sized.Height(), Canvas::TextHeight(kFont));
  Label wrapped(&form);
  wrapped.SetFont(kFont);
  wrapped.SetWordWrap(true);
  wrapped.SetWidth(Canvas::TextWidth(kFont, "abc d"));
  wrapped.SetCaption("abc def ghi");
  EXPECT_EQ(wrapped.Width(), Canvas::TextWidth(kFont, "abc d"));
  // The width of abc d is too narrow for two words, so each of the three gets a line; at the width
  // of abc def only the last stands alone, and SetWidth brings the height down to two.
  EXPECT_EQ(wrapped.Height(), 3 * Canvas::TextHeight(kFont));
  wrapped.SetWidth(Canvas::TextWidth(kFont, "abc def"));
  EXPECT_EQ(wrapped.Height(), 2 * Canvas::TextHeight(kFont));
  Label fixed(&form);
  fixed.SetAutoSize(false);
  fixed.SetBounds(0, 0, 285, 159);
  fixed.SetCaption("abc");
  EXPECT_EQ(fixed.Width(), 285);
  EXPECT_EQ(fixed.Height(), 159);
}

TEST(LabelTest, TransparentLabelShowsWhatLiesBeneath) {
  App().Initialize();
  Form form;
  form.SetClientSize(100, 40);
  form.SetColor(Color{0, 0, 90});
  Label opaque(&form), clear(&form);
  for (Label* l : {&opaque, &clear}) {
    l->SetFont(Font{"Tahoma", 13, false, false, false, kClYellow});
    l->SetCaption("Ж");
  }
  opaque.SetColor(Color{0, 90, 0});
  clear.SetTransparent(true);
  clear.SetLeft(50);
  form.PaintNow();
  // The top right corner is free of the letter, so it shows the background: the label's own green,
  // or the form's blue through the clear one.
  EXPECT_EQ(form.PixelAt(opaque.Width() - 1, 0), (Color{0, 90, 0}));
  EXPECT_EQ(form.PixelAt(50 + clear.Width() - 1, 0), (Color{0, 0, 90}));
  bool yellow = false;
  for (int y = 0; y < clear.Height(); ++y)
    for (int x = 50; x < 50 + clear.Width(); ++x) yellow = yellow || form.PixelAt(x, y) == kClYellow;
  EXPECT_TRUE(yellow);
}

}  // namespace
}  // namespace trassa::ui
