// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/game/display.h"

namespace trassa::game {
namespace {

using Points = std::set<std::pair<int, int>>;

// Gives each test its own headless display to draw on through a canvas; the result is then read
// back pixel by pixel, so no window or video driver takes part in the comparison.
class CanvasTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test draws on a display that
  // did not initialize.
  void SetUp() override { ASSERT_TRUE(display.Initialize()); }

  // Every pixel that is not black, as (x, y).
  Points Painted() {
    // Black counts as unpainted, so a test that relies on this set has to draw in another colour
    // on a black surface.
    Points points;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (display.Pixel(x, y) != 0) points.insert({x, y});
    return points;
  }

  TDXDraw display{TDXDraw::Mode::kHeadless};
};

TEST_F(CanvasTest, FreshCanvasHasTheDefaults) {
  TCanvas canvas = display.Canvas();
  canvas.Font.Size = 20;
  canvas.Pen.Color = clRed;
  // The first canvas is given back with its settings changed, so the checks below show that the
  // next one does not inherit the font size or the pen colour.
  canvas.Release();
  TCanvas next = display.Canvas();
  EXPECT_EQ(next.Font.Name, "MS Sans Serif");
  EXPECT_EQ(next.Font.Size, 8);
  EXPECT_EQ(next.Font.Color, clBlack);
  EXPECT_EQ(next.Font.Style, 0u);
  EXPECT_EQ(next.Pen.Color, clBlack);
  EXPECT_EQ(next.Brush.Style, TBrushStyle::bsSolid);
}

// A line includes its start point and excludes its end point.
TEST_F(CanvasTest, LinesFollowTheRasterRule) {
  struct Case {
    int x1, y1, x2, y2;
    Points want;
  };
  // The shallow line from (0, 0) to (6, 2) rises a third of a pixel per column: at x = 2 it is at
  // 0.67 and rounds to row 1, at x = 5 it is at 1.67 and rounds to row 2, and (6, 2) is left out
  // as the end point. A line from a point to itself therefore paints nothing.
  const std::vector<Case> cases = {
      {11, 450, 11, 455, {{11, 450}, {11, 451}, {11, 452}, {11, 453}, {11, 454}}},
      {516, 439, 520, 439, {{516, 439}, {517, 439}, {518, 439}, {519, 439}}},
      {20, 5, 17, 5, {{20, 5}, {19, 5}, {18, 5}}},
      {7, 9, 7, 6, {{7, 9}, {7, 8}, {7, 7}}},
      {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {5, 5, 5, 5, {}},
      {638, 10, 642, 10, {{638, 10}, {639, 10}}},  // cut at the surface edge
  };
  for (const Case& c : cases) {
    // The cases share one display, so the line of the case before has to be wiped or it would turn
    // up in this one's set.
    display.Fill(0);
    TCanvas canvas = display.Canvas();
    canvas.Pen.Color = clWhite;
    canvas.MoveTo(c.x1, c.y1);
    canvas.LineTo(c.x2, c.y2);
    EXPECT_EQ(Painted(), c.want) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    // The pen moves to the end point although that pixel is not painted, and even when it lies off
    // the surface, as 642 does; a further LineTo would start from there.
    EXPECT_EQ(canvas.PenX(), c.x2);
    EXPECT_EQ(canvas.PenY(), c.y2);
  }
}

TEST_F(CanvasTest, LineHasThePenColourIn16Bits) {
  TCanvas canvas = display.Canvas();
  canvas.Pen.Color = Rgb(156, 1, 0);
  canvas.MoveTo(11, 450);
  canvas.LineTo(11, 465);
  EXPECT_EQ(display.Pixel(11, 450), ToRgb565({156, 1, 0}));
  EXPECT_EQ(display.Pixel(11, 464), ToRgb565({156, 1, 0}));
  // The line runs from 450 to 465 and its end point is excluded, so 464 is the last row painted.
  EXPECT_EQ(display.Pixel(11, 465), 0);
}

// The outline from (x1, y1) to (x2, y2) covers x1..x2-1 and y1..y2-1; with a
// clear brush the inside stays as it was.
TEST_F(CanvasTest, RectangleOutlineCoversUpToOneShortOfTheEnd) {
  TCanvas canvas = display.Canvas();
  canvas.Pen.Color = clRed;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Rectangle(11, 450, 110, 465);
  Points want;
  // The comma joins both inserts into one loop body. The corners are inserted again by the next
  // loop, which a set ignores.
  for (int x = 11; x <= 109; ++x) want.insert({x, 450}), want.insert({x, 464});
  for (int y = 450; y <= 464; ++y) want.insert({11, y}), want.insert({109, y});
  // Comparing the whole set also proves that the clear brush left the inside unpainted and that
  // nothing spilled outside the outline.
  EXPECT_EQ(Painted(), want);
  EXPECT_EQ(display.Pixel(11, 450), ToRgb565(clRed));
}

TEST_F(CanvasTest, RectangleWithSolidBrushIsFilled) {
  TCanvas canvas = display.Canvas();
  canvas.Pen.Color = clRed;
  canvas.Brush.Color = clWhite;
  // Covers columns 10 to 13 and rows 10 to 12. With a border one pixel wide, the white inside is
  // just (11, 11) and (12, 11).
  canvas.Rectangle(10, 10, 14, 13);
  EXPECT_EQ(display.Pixel(10, 10), ToRgb565(clRed));
  EXPECT_EQ(display.Pixel(12, 11), ToRgb565(clWhite));
  EXPECT_EQ(display.Pixel(13, 12), ToRgb565(clRed));
  EXPECT_EQ(display.Pixel(14, 12), 0);
  EXPECT_EQ(display.Pixel(13, 13), 0);
}

struct TextCase {
  const char* text;
  int size;
  TFontStyles style;
  TColor colour;
};

// Every text pixel is exactly the font colour, the text lies right of and
// below its top-left corner and inside its reported line box, and a clear
// brush leaves the background alone.
TEST_F(CanvasTest, TextPixelsHaveExactlyTheFontColour) {
  const TextCase cases[] = {
      {"Жизни:", 8, 0, clYellow},
      {"Осталось проехать:", 8, 0, clYellow},
      {"1200 m", 9, fsBold, clYellow},
      {"ПРОБЕЛ  - Огонь", 9, fsBold, clWhite},
      {"0:5:37", 9, fsBold | fsItalic | fsUnderline, Rgb(255, 0, 0)},
  };
  for (const TextCase& c : cases) {
    display.Fill(0);
    TCanvas canvas = display.Canvas();
    // The default solid brush would paint a white box behind the text, and Painted() would count
    // its pixels as ink.
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = c.colour;
    canvas.Font.Size = c.size;
    canvas.Font.Style = c.style;
    canvas.TextOut(230, 435, c.text);
    // Measured on the same canvas after the font is set, since the size and style decide the width
    // and height.
    const int width = canvas.TextWidth(c.text);
    const int height = canvas.TextHeight(c.text);
    const Points painted = Painted();
    ASSERT_FALSE(painted.empty()) << c.text;
    for (auto [x, y] : painted) {
      // An exact match rules out smoothed edges, whose blended shades would differ from the font
      // colour.
      ASSERT_EQ(display.Pixel(x, y), ToRgb565(c.colour)) << c.text << " at " << x << "," << y;
      ASSERT_GE(x, 230) << c.text;
      ASSERT_GE(y, 435) << c.text;
      ASSERT_LT(x, 230 + width) << c.text;
      ASSERT_LT(y, 435 + height + height / 4) << c.text;  // a descender may reach below the line
    }
    // The ink sits near the corner, not somewhere inside a larger box.
    int minX = kScreenWidth, minY = kScreenHeight;
    for (auto [x, y] : painted) minX = std::min(minX, x), minY = std::min(minY, y);
    // Two columns of slack allow for the blank margin that a glyph may have on its left.
    EXPECT_LE(minX, 232) << c.text;
    // Letters may start well below the top of the line box, so the vertical limit is looser: half
    // the line height.
    EXPECT_LE(minY, 435 + height / 2) << c.text;
  }
}

TEST_F(CanvasTest, BiggerAndBoldTextIsLarger) {
  TCanvas canvas = display.Canvas();
  const int regular8 = canvas.TextWidth("Время:");
  canvas.Font.Size = 9;
  const int regular9 = canvas.TextWidth("Время:");
  // The size stays 9 here, so the growth from regular9 to bold9 comes from the weight alone.
  canvas.Font.Style = fsBold;
  const int bold9 = canvas.TextWidth("Время:");
  EXPECT_GT(regular8, 0);
  EXPECT_GT(regular9, regular8);
  EXPECT_GT(bold9, regular9);
  // The height belongs to the font's line and not to the glyphs: a short "x" reports as much as a
  // word with capitals.
  EXPECT_EQ(canvas.TextHeight("Время:"), canvas.TextHeight("x"));
}

// Texts drawn at the same y share their baseline, whatever their glyphs.
TEST_F(CanvasTest, TextsAtTheSameYShareTheBaseline) {
  // Returns the lowest row that has ink, or -1 if nothing was painted. The strings passed to it
  // have no descenders, so that row is the one the baseline sets; a letter such as "p" would reach
  // lower and break the comparison.
  auto lowestInk = [&](std::string_view text) {
    display.Fill(0);
    TCanvas canvas = display.Canvas();
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clWhite;
    canvas.Font.Size = 9;
    canvas.TextOut(100, 200, text);
    int lowest = -1;
    for (auto [x, y] : Painted()) lowest = std::max(lowest, y);
    return lowest;
  };
  const int digits = lowestInk("0:5:37");
  // Also rejects the -1 of an empty drawing, which would otherwise let the comparisons below pass
  // with no text at all.
  EXPECT_GT(digits, 200);
  EXPECT_EQ(lowestInk("x"), digits);
  EXPECT_EQ(lowestInk("ЙЖ"), digits);
  EXPECT_EQ(lowestInk("1200 m"), digits);
}

TEST_F(CanvasTest, SolidBrushPaintsTheTextBackground) {
  // Blue is neither the text colour nor the brush colour, so a pixel that the background missed
  // shows up.
  display.Fill(ToRgb565(clBlue));
  TCanvas canvas = display.Canvas();
  canvas.Font.Color = clBlack;  // the default brush is solid white
  canvas.TextOut(0, 0, "Hi");
  const int width = canvas.TextWidth("Hi");
  const int height = canvas.TextHeight("Hi");
  int white = 0, black = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint16_t p = display.Pixel(x, y);
      ASSERT_TRUE(p == ToRgb565(clWhite) || p == ToRgb565(clBlack)) << x << "," << y;
      (p == 0 ? black : white)++;
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(black, 0);
  // The first column and the first row past the measured box must still be blue: the background
  // ends exactly where TextWidth and TextHeight say.
  EXPECT_EQ(display.Pixel(width, 0), ToRgb565(clBlue));
  EXPECT_EQ(display.Pixel(0, height), ToRgb565(clBlue));
}

TEST_F(CanvasTest, ReleasedCanvasDrawsNothing) {
  TCanvas canvas = display.Canvas();
  // White, so that a line or outline drawn in spite of the release would be seen by Painted().
  canvas.Pen.Color = clWhite;
  canvas.Release();
  canvas.MoveTo(0, 0);
  canvas.LineTo(10, 0);
  canvas.Rectangle(0, 0, 5, 5);
  canvas.TextOut(0, 0, "x");
  EXPECT_TRUE(Painted().empty());
}

}  // namespace
}  // namespace trassa::game
