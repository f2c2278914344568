// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/image_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/game/display.h"
#include "platform/system/run_error.h"

namespace trassa::game {
namespace {

// A picture whose every pixel tells where it came from: red = 10 * x,
// green = 20 * y, blue = 255.
std::vector<std::uint8_t> CoordinatePicture(int width, int height) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      rgba.push_back(static_cast<std::uint8_t>(10 * x));
      rgba.push_back(static_cast<std::uint8_t>(20 * y));
      rgba.push_back(255);
      rgba.push_back(255);
    }
  return rgba;
}

std::uint16_t SourcePixel(int x, int y) {
  return ToRgb565({static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(20 * y), 255});
}

TEST(PictureItemTest, ItemSizeAndPatternCount) {
  struct Case {
    int pictureW, pictureH, patternW, patternH;
    int wantW, wantH, wantCount;
  };
  const Case cases[] = {
      {528, 58, 88, 58, 88, 58, 6},      // six across
      {3096, 43, 129, 43, 129, 43, 24},  // 24 across
      {30, 9, 30, 3, 30, 3, 3},          // three stacked
      {850, 132, 0, 0, 850, 132, 1},     // whole picture
      {10, 7, 3, 2, 3, 2, 9},            // partial right column and bottom row belong to nothing
      {10, 7, 4, 0, 4, 7, 2},            // only a pattern width
      {10, 7, 11, 0, 11, 7, 0},          // pattern wider than the picture
  };
  for (const Case& c : cases) {
    TPictureCollectionItem item;
    item.LoadFromRgba(c.pictureW, c.pictureH, CoordinatePicture(c.pictureW, c.pictureH));
    item.PatternWidth = c.patternW;
    item.PatternHeight = c.patternH;
    EXPECT_EQ(item.Width(), c.wantW) << c.pictureW << "x" << c.pictureH;
    EXPECT_EQ(item.Height(), c.wantH) << c.pictureW << "x" << c.pictureH;
    EXPECT_EQ(item.PatternCount(), c.wantCount) << c.pictureW << "x" << c.pictureH;
  }
}

// Pattern i is the cell at column i mod columns and row i div columns,
// counted left to right and then top to bottom; drawing it copies exactly
// that cell and touches nothing outside the pattern's rectangle.
TEST(PictureItemTest, DrawsTheGridCellOfEachPattern) {
  TPictureCollectionItem item;
  item.LoadFromRgba(10, 7, CoordinatePicture(10, 7));
  item.PatternWidth = 3;
  item.PatternHeight = 2;
  for (int pattern = 0; pattern < 9; ++pattern) {
    Surface565 screen(40, 40);
    item.Draw(screen, 20, 30, pattern);
    const int left = (pattern % 3) * 3;
    const int top = (pattern / 3) * 2;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= 20 && x < 23 && y >= 30 && y < 32;
        const std::uint16_t want = inside ? SourcePixel(left + x - 20, top + y - 30) : 0;
        ASSERT_EQ(screen.Pixel(x, y), want) << "pattern " << pattern << " at " << x << "," << y;
      }
  }
}

TEST(PictureItemTest, PatternOutsideTheRangeDrawsNothing) {
  TPictureCollectionItem item;
  item.LoadFromRgba(10, 7, CoordinatePicture(10, 7));
  item.PatternWidth = 3;
  item.PatternHeight = 2;
  for (int pattern : {-1, 9, 10, 1000}) {
    Surface565 screen(20, 20);
    item.Draw(screen, 0, 0, pattern);
    for (std::uint16_t p : screen.Pixels()) ASSERT_EQ(p, 0) << "pattern " << pattern;
  }
}

TEST(PictureItemTest, DrawIsCutAtTheSurfaceEdges) {
  TPictureCollectionItem item;
  item.LoadFromRgba(4, 4, CoordinatePicture(4, 4));
  for (bool keyed : {false, true}) {
    item.Transparent = keyed;
    item.TransparentColor = clBlack;
    item.Convert();
    Surface565 screen(5, 5);
    item.Draw(screen, -2, 3, 0);  // only picture columns 2..3 and rows 0..1 land
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool inside = x < 2 && y >= 3;
        ASSERT_EQ(screen.Pixel(x, y), inside ? SourcePixel(x + 2, y - 3) : 0) << keyed << " " << x << "," << y;
      }
  }
}

// The key is compared after both the picture and the key colour are in 16
// bits, so pixels that reduce to the key vanish too.
TEST(PictureItemTest, ColourKeyIsComparedAfterConversion) {
  struct Case {
    TColor key;
    TColor pixel;
    bool drawn;
  };
  const Case cases[] = {
      {clBlack, {0, 0, 0}, false},
      {clBlack, {7, 3, 7}, false},      // near black: 565 of it is 0
      {clBlack, {4, 4, 4}, true},       // green keeps one bit: (0, 1, 0)
      {clBlack, {8, 0, 0}, true},
      {clBlue, {0, 0, 255}, false},
      {clBlue, {5, 2, 250}, false},     // near blue
      {clBlue, {8, 0, 255}, true},
      {clBlue, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    TPictureCollectionItem item;
    const std::uint8_t rgba[] = {c.pixel.r, c.pixel.g, c.pixel.b, 255};
    item.LoadFromRgba(1, 1, rgba);
    item.Transparent = true;
    item.TransparentColor = c.key;
    Surface565 screen(1, 1);
    const std::uint16_t background = 0xFFFF;
    screen.Fill(background);
    item.Draw(screen, 0, 0, 0);
    const std::uint16_t want = c.drawn ? ToRgb565(c.pixel) : background;
    EXPECT_EQ(screen.Pixel(0, 0), want) << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b);
  }
}

TEST(PictureItemTest, OpaqueItemDrawsKeyColouredPixelsToo) {
  TPictureCollectionItem item;
  const std::uint8_t rgba[] = {0, 0, 255, 255, 0, 0, 0, 255};
  item.LoadFromRgba(2, 1, rgba);
  item.Transparent = false;
  item.TransparentColor = clBlue;
  Surface565 screen(2, 1);
  screen.Fill(0x1234);
  item.Draw(screen, 0, 0, 0);
  EXPECT_EQ(screen.Pixel(0, 0), ToRgb565(clBlue));
  EXPECT_EQ(screen.Pixel(1, 0), 0);
}

TEST(PictureItemTest, KeyedPatternKeepsHolesAndNeighboursApart) {
  // Two 3x1 patterns: [A key A] [B B key]; drawing pattern 1 must not pick
  // up pattern 0's run or leak past its own right edge.
  const std::uint8_t rgba[] = {200, 0, 0, 255, 0, 0, 0, 255, 200, 0, 0, 255,
                               0, 200, 0, 255, 0, 200, 0, 255, 0, 0, 0, 255};
  TPictureCollectionItem item;
  item.LoadFromRgba(6, 1, rgba);
  item.PatternWidth = 3;
  item.Transparent = true;
  Surface565 screen(4, 1);
  screen.Fill(0x0001);
  item.Draw(screen, 0, 0, 0);
  EXPECT_EQ(screen.Pixel(0, 0), ToRgb565({200, 0, 0}));
  EXPECT_EQ(screen.Pixel(1, 0), 0x0001);
  EXPECT_EQ(screen.Pixel(2, 0), ToRgb565({200, 0, 0}));
  EXPECT_EQ(screen.Pixel(3, 0), 0x0001);
  screen.Fill(0x0001);
  item.Draw(screen, 1, 0, 1);
  EXPECT_EQ(screen.Pixel(0, 0), 0x0001);
  EXPECT_EQ(screen.Pixel(1, 0), ToRgb565({0, 200, 0}));
  EXPECT_EQ(screen.Pixel(2, 0), ToRgb565({0, 200, 0}));
  EXPECT_EQ(screen.Pixel(3, 0), 0x0001);
}

TEST(PictureItemTest, SettingsChangedAfterConversionTakeEffect) {
  TPictureCollectionItem item;
  const std::uint8_t rgba[] = {0, 0, 0, 255, 200, 0, 0, 255};
  item.LoadFromRgba(2, 1, rgba);
  item.Convert();
  item.Transparent = true;
  item.PatternWidth = 1;
  Surface565 screen(2, 1);
  screen.Fill(0x0001);
  item.Draw(screen, 0, 0, 1);
  EXPECT_EQ(screen.Pixel(0, 0), ToRgb565({200, 0, 0}));
  EXPECT_EQ(screen.Pixel(1, 0), 0x0001);
  item.Draw(screen, 1, 0, 0);  // key black: nothing
  EXPECT_EQ(screen.Pixel(1, 0), 0x0001);
  item.TransparentColor = clRed;
  item.Draw(screen, 1, 0, 0);
  EXPECT_EQ(screen.Pixel(1, 0), 0);
}

TEST(ImageListTest, FindByExactNameOrRunError) {
  TDXImageList list;
  list.Add().Name = "Moto";
  list.Add().Name = "Road";
  EXPECT_EQ(&list.Find("Road"), &list[1]);
  EXPECT_EQ(&list.Find("Moto"), &list[0]);
  try {
    list.Find("moto");
    FAIL() << "a name of other case was found";
  } catch (const sys::RunError& error) {
    EXPECT_STREQ(error.what(), "Image 'moto' not found");
  }
  EXPECT_THROW(list.Find(""), sys::RunError);
}

TEST(ImageListTest, LoadsPngBytes) {
  // A 2x1 RGB PNG: red, then blue.
  const std::uint8_t png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8,
      0xdd, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x04,
      0xff, 0x01, 0x07, 0x00, 0x01, 0xff, 0xe2, 0x23, 0x9e, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
      0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  TPictureCollectionItem item;
  item.LoadFromFile(png);
  ASSERT_EQ(item.PictureWidth(), 2);
  ASSERT_EQ(item.PictureHeight(), 1);
  Surface565 screen(2, 1);
  item.Draw(screen, 0, 0, 0);
  EXPECT_EQ(screen.Pixel(0, 0), ToRgb565(clRed));
  EXPECT_EQ(screen.Pixel(1, 0), ToRgb565(clBlue));
}

TEST(ImageListTest, FreeReleasesPicturesAndLeavesItemsDrawingNothing) {
  TDXImageList list;
  auto& item = list.Add();
  item.Name = "Sky";
  item.LoadFromRgba(2, 2, CoordinatePicture(2, 2));
  list.Free();
  EXPECT_EQ(item.PictureWidth(), 0);
  EXPECT_EQ(item.PatternCount(), 0);
  Surface565 screen(2, 2);
  item.Draw(screen, 0, 0, 0);
  for (std::uint16_t p : screen.Pixels()) EXPECT_EQ(p, 0);
  EXPECT_EQ(&list.Find("Sky"), &item);
}

}  // namespace
}  // namespace trassa::game
