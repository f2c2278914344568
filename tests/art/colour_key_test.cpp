// SPDX-License-Identifier: GPL-3.0-or-later
// Preparing renderings for the 16-bit display: the key must take exactly the
// pixels meant to be transparent and nothing meant to be seen.
#include "tools/art/colour_key.h"

#include <gtest/gtest.h>

namespace trassa::art {
namespace {

// Each test runs one step of the picture preparation on literal colours or a small image built in
// memory, then reads the bytes back; no files are involved. The steps that work on an image change
// it in place, so a test fills the image first, makes one call and checks what is left. Results
// are judged by their 16-bit value from ToRgb565, since two colours with equal values cannot be
// told apart once converted. The expected numbers are worked out by hand from the 5, 6 and 5 bits
// of red, green and blue.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// The key comparison of a display that rounds instead of truncating; the
// lifted colours must stay off the key there too.
std::uint16_t ToRgb565Rounded(Rgb c) {
  // Adding 127 before the division rounds to the nearest level: 5 gives (155 + 127) / 255 = 1,
  // where dropping the low bits gives 0.
  auto round = [](int v, int max) { return (v * max + 127) / 255; };
  return static_cast<std::uint16_t>((round(c.r, 31) << 11) | (round(c.g, 63) << 5) | round(c.b, 31));
}

TEST(ColourKey, Rgb565DropsTheLowBits) {
  EXPECT_EQ(ToRgb565(0, 0, 0), 0x0000);
  EXPECT_EQ(ToRgb565(255, 255, 255), 0xFFFF);
  // 7, 3 and 7 are the largest values still on level 0: red and blue lose three bits, green two.
  // The next three lines go one step past that or to the top blue level.
  EXPECT_EQ(ToRgb565(7, 3, 7), 0x0000);
  EXPECT_EQ(ToRgb565(8, 0, 0), 0x0800);
  EXPECT_EQ(ToRgb565(0, 4, 0), 0x0020);
  EXPECT_EQ(ToRgb565(0, 0, 248), 0x001F);
  EXPECT_EQ(FromRgb565(0x001F), (Rgb{0, 0, 255}));
  EXPECT_EQ(FromRgb565(0xF800), (Rgb{255, 0, 0}));
  // Going back fills the whole 0..255 range instead of only shifting: red 132 is level 16 and
  // returns as 132, not 128; green 66 is level 16 and returns as 65.
  EXPECT_EQ(FromRgb565(ToRgb565(132, 66, 20)), (Rgb{132, 65, 16}));
}

struct LiftCase {
  Rgb colour;
  Rgb key;
  // True just where the colour has the key's 16-bit value, as 7,3,248 has that of pure blue; any
  // other colour must come back untouched.
  bool changes;
};

TEST(ColourKey, LiftsOnlyColoursThatWouldVanish) {
  const LiftCase cases[] = {
      {{0, 0, 0}, kBlack, true},       {{7, 3, 7}, kBlack, true},     {{5, 0, 2}, kBlack, true},
      {{8, 0, 0}, kBlack, false},      {{0, 4, 0}, kBlack, false},    {{0, 0, 8}, kBlack, false},
      {{30, 31, 35}, kBlack, false},   {{0, 0, 255}, kBlue, true},    {{7, 3, 248}, kBlue, true},
      {{0, 0, 247}, kBlue, false},     {{8, 0, 255}, kBlue, false},   {{0, 0, 0}, kBlue, false},
      {{255, 122, 26}, kBlue, false},  {{255, 255, 255}, kBlack, false},
  };
  for (const LiftCase& c : cases) {
    const Rgb lifted = LiftOffKey(c.colour, c.key);
    SCOPED_TRACE(testing::Message() << "colour " << int(c.colour.r) << "," << int(c.colour.g) << ","
                                    << int(c.colour.b) << " key " << int(c.key.b));
    EXPECT_EQ(!(lifted == c.colour), c.changes);
    EXPECT_NE(ToRgb565(lifted.r, lifted.g, lifted.b), ToRgb565(c.key.r, c.key.g, c.key.b));
    EXPECT_NE(ToRgb565Rounded(lifted), ToRgb565Rounded(c.key));
    // Lifting is a nudge, not a new colour.
    EXPECT_LE(std::abs(lifted.r - c.colour.r), 16);
    EXPECT_LE(std::abs(lifted.g - c.colour.g), 16);
    EXPECT_LE(std::abs(lifted.b - c.colour.b), 16);
  }
}

TEST(ColourKey, HalfAlphaDecidesBetweenKeyAndColour) {
  // Alpha 0, 127 (transparent), 128, 255 (seen), in dark and bright colours.
  Image image(4, 2);
  // 127 and 128 lie on either side of kAlphaHalf. The dark row would turn into the black key by
  // itself, so its two seen pixels pass only if they are lifted.
  const std::uint8_t alphas[] = {0, 127, 128, 255};
  for (int x = 0; x < 4; ++x) {
    std::uint8_t* dark = image.At(x, 0);
    dark[0] = 2, dark[1] = 1, dark[2] = 3, dark[3] = alphas[x];
    std::uint8_t* bright = image.At(x, 1);
    bright[0] = 200, bright[1] = 100, bright[2] = 50, bright[3] = alphas[x];
  }
  ApplyColourKey(image, kBlack);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t* p = image.At(x, y);
      SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
      // After keying, transparency is carried by the colour alone, so even the hidden pixels end
      // up opaque.
      EXPECT_EQ(p[3], 255);
      const bool keyed = ToRgb565(p[0], p[1], p[2]) == 0;
      EXPECT_EQ(keyed, alphas[x] < kAlphaHalf);
      if (keyed) {
        EXPECT_EQ((Rgb{p[0], p[1], p[2]}), kBlack) << "transparent pixels take the exact key";
      }
    }
  }
  // A seen pixel away from the key keeps its full 8-bit colour; keying does not round it to 16
  // bits.
  EXPECT_EQ((Rgb{image.At(3, 1)[0], image.At(3, 1)[1], image.At(3, 1)[2]}), (Rgb{200, 100, 50}));
}

Image Flat(int w, int h, Rgb colour) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = 255;
    }
  return image;
}

TEST(ColourKey, DitherMixesTheTwoNearestLevelsInProportion) {
  struct Case {
    Rgb colour;
    // The 8-bit value divided by 8 (red, blue) or 4 (green), so 102 in blue is 12.75. White is
    // capped at 31 and 63, as no higher level exists.
    double redLevel, greenLevel, blueLevel;  // mean 16-bit level expected
  };
  const Case cases[] = {
      {{100, 100, 100}, 12.5, 25.0, 12.5},   // red, blue halfway; green on a level
      {{96, 98, 102}, 12.0, 24.5, 12.75},    // on a level, halfway, three quarters
      {{255, 255, 255}, 31.0, 63.0, 31.0},   // the top stays the top
      {{0, 1, 2}, 0.0, 0.25, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b));
    Image image = Flat(16, 16, c.colour);
    DitherFor565(image, 0, 0);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::uint16_t pixel = ToRgb565(image.At(x, y)[0], image.At(x, y)[1], image.At(x, y)[2]);
        const int levels[3] = {pixel >> 11, (pixel >> 5) & 63, pixel & 31};
        // Integer division gives the level just below the colour; each pixel may take that one or
        // the next.
        const int lower[3] = {c.colour.r / 8, c.colour.g / 4, c.colour.b / 8};
        for (int k = 0; k < 3; ++k) {
          EXPECT_GE(levels[k], lower[k]);
          EXPECT_LE(levels[k], lower[k] + 1) << "one level at most";
          sum[k] += levels[k];
        }
      }
    // 256 is the pixel count of the 16 by 16 image. A mean of 0.25 thus needs exactly 64 pixels
    // one level up, which is why the sums are compared without a tolerance.
    EXPECT_DOUBLE_EQ(sum[0] / 256, c.redLevel);
    EXPECT_DOUBLE_EQ(sum[1] / 256, c.greenLevel);
    EXPECT_DOUBLE_EQ(sum[2] / 256, c.blueLevel);
  }
}

TEST(ColourKey, DitherKeepsALoopingPictureLooping) {
  // A horizontal gradient whose columns from 211 on repeat the first ones;
  // 211 is no multiple of the grid's 4 columns, so only a grid laid out by
  // the period keeps the repeat.
  constexpr int kPeriod = 211;
  Image image(850, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 850; ++x) {
      std::uint8_t* p = image.At(x, y);
      // Runs from 0 to 253 within a period while green runs the other way. Blue 77 lies between
      // levels 9 and 10, so it needs dithering in every column.
      const int v = (x % kPeriod) * 255 / kPeriod;
      p[0] = static_cast<std::uint8_t>(v), p[1] = static_cast<std::uint8_t>(255 - v), p[2] = 77, p[3] = 255;
    }
  // The period goes in as the second argument; the flat pictures above pass 0 there.
  DitherFor565(image, kPeriod, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = kPeriod; x < 850; ++x)
      ASSERT_TRUE(std::equal(image.At(x, y), image.At(x, y) + 4, image.At(x - kPeriod, y))) << x << "," << y;
}

TEST(ColourKey, FlattenComposesOntoBlack) {
  Image image(3, 1);
  const std::uint8_t pixels[] = {200, 100, 50, 255, 200, 100, 50, 128, 255, 255, 255, 0};
  // Three pixels of four bytes: opaque, half and fully transparent. At alpha 128 the red 200
  // becomes 200 * 128 / 255 = 100, and the transparent white turns black.
  std::copy(std::begin(pixels), std::end(pixels), image.rgba.begin());
  FlattenOntoBlack(image);
  const std::uint8_t expected[] = {200, 100, 50, 255, 100, 50, 25, 255, 0, 0, 0, 255};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image.rgba.begin()));
}

TEST(ColourKey, ParsesOnlyThreeBytes) {
  EXPECT_EQ(ParseRgb("0,0,255"), (Rgb{0, 0, 255}));
  EXPECT_EQ(ParseRgb("12,34,56"), (Rgb{12, 34, 56}));
  // Covers missing, empty and extra fields, values outside 0..255, letters and blanks; each gives
  // an empty result.
  for (const char* bad : {"", "-", "0,0", "0,0,256", "0,0,255,", "0,,0", "a,b,c", "0, 0, 0", "-1,0,0"})
    EXPECT_FALSE(ParseRgb(bad).has_value()) << "'" << bad << "'";
}

}  // namespace
}  // namespace trassa::art
