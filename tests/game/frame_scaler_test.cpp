// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/frame_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/game/display.h"

namespace trassa::game::internal {
namespace {

struct LetterboxCase {
  const char* name;
  int width, height;
  PictureRect expected;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

// At 1920 x 1080 the width allows 3 times but the height just 2, so the picture is 1280 x 960 with
// bars of (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. One column short of 1280 drops the
// scale to 1, and the odd remainder 639 is halved down to 319. Below the frame's size the tighter
// side decides: a height of 300 gives a width of 400. An empty window still yields a 1 x 1
// picture.
TEST_P(LetterboxTest, LargestWholeMultipleCentredElseTheFramesProportions) {
  EXPECT_EQ(Letterbox(GetParam().width, GetParam().height), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxTest,
    ::testing::Values(LetterboxCase{"Exact", 640, 480, {0, 0, 640, 480}},
                      LetterboxCase{"Sxga", 1280, 1024, {0, 32, 1280, 960}},
                      LetterboxCase{"FullHd", 1920, 1080, {320, 60, 1280, 960}},
                      LetterboxCase{"Window2x", 1280, 960, {0, 0, 1280, 960}},
                      LetterboxCase{"JustBelow2x", 1279, 960, {319, 240, 640, 480}},
                      LetterboxCase{"Uhd4x", 3840, 2160, {640, 120, 2560, 1920}},
                      LetterboxCase{"SmallerThanTheFrame", 320, 240, {0, 0, 320, 240}},
                      LetterboxCase{"NarrowAndSmall", 320, 480, {0, 120, 320, 240}},
                      LetterboxCase{"WideAndSmall", 640, 300, {120, 0, 400, 300}},
                      LetterboxCase{"Empty", 0, 0, {0, 0, 1, 1}}),
    [](const auto& info) { return info.param.name; });

// The widened channel: the 5 or 6 bits followed by their own top bits.
std::uint32_t Widen(std::uint32_t value, int bits) { return (value << (8 - bits)) | (value >> (2 * bits - 8)); }

TEST(Rgb565TablesTest, EveryPixelWidensEachChannelExactlyInEitherByteOrder) {
  struct Layout {
    std::uint32_t red, green, blue;
    int redShift, greenShift, blueShift;
  };
  // The third layout keeps its channels in the upper three bytes and leaves the lowest one unused,
  // so the shifts cannot be taken for granted.
  for (const Layout& layout : {Layout{0xFF0000, 0xFF00, 0xFF, 16, 8, 0}, Layout{0xFF, 0xFF00, 0xFF0000, 0, 8, 16},
                               Layout{0xFF000000, 0xFF0000, 0xFF00, 24, 16, 8}}) {
    Rgb565Tables tables;
    ASSERT_TRUE(tables.Set(layout.red, layout.green, layout.blue));
    // Mismatches are counted and checked once per layout, so a broken table gives one failure and
    // not up to 65536.
    int wrong = 0;
    for (std::uint32_t p = 0; p < 65536; ++p) {
      // Red is the top 5 bits, green the middle 6, blue the low 5. Repeating the top bits makes
      // full intensity come out as 255: green 63 gives 252 | 3. Red 16 gives 128 | 4 = 132.
      const std::uint32_t expected = Widen(p >> 11, 5) << layout.redShift | Widen((p >> 5) & 63, 6) << layout.greenShift |
                                     Widen(p & 31, 5) << layout.blueShift;
      if (tables.Convert(static_cast<std::uint16_t>(p)) != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "red mask " << std::hex << layout.red;
  }
}

TEST(Rgb565TablesTest, RefusesChannelsThatAreNotEightBits) {
  Rgb565Tables tables;
  // Three ways to fail: channels of 5 and 6 bits, a channel with no bits, and a green mask of
  // twelve bits that also overlaps blue.
  EXPECT_FALSE(tables.Set(0xF800, 0x07E0, 0x001F));
  EXPECT_FALSE(tables.Set(0xFF0000, 0xFF00, 0));
  EXPECT_FALSE(tables.Set(0xFF0000, 0xFF0F, 0xFF));
}

class ScaleFrameTest : public ::testing::Test {
 protected:
  ScaleFrameTest() : frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
    tables.Set(0xFF0000, 0xFF00, 0xFF);
    // The multiplication comes before the shift, so each pixel takes bits 16 to 31 of the product.
    // That scatters the colours, and neighbouring pixels differ enough to reveal a wrong source
    // position, while the frame is the same on each run.
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16);
  }
  // Rows lie one after another without padding, so a row starts at y * kScreenWidth.
  std::uint16_t Source(int x, int y) const { return frame[static_cast<std::size_t>(y) * kScreenWidth + x]; }

  std::vector<std::uint16_t> frame;
  Rgb565Tables tables;
};

// Each target pixel against the table conversion of its source pixel, and
// nothing written right of the picture.  Returns the number of wrong pixels.
int WrongPixels(ScaleFunction scale, const std::vector<std::uint16_t>& frame, const Rgb565Tables& tables, int factor) {
  constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  // The pitch is seven pixels wider than the picture. A scaler that takes the width for the pitch
  // shifts its rows, and one that writes whole vectors past the row's end overwrites the marker
  // value there; both show up as wrong pixels.
  const int width = kScreenWidth * factor, height = kScreenHeight * factor, pitch = width + 7;
  std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch) * height, kUntouched);
  scale(frame, tables, target.data(), pitch, width, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const std::uint32_t got = target[static_cast<std::size_t>(y) * pitch + x];
      const std::uint16_t source = frame[static_cast<std::size_t>(y / factor) * kScreenWidth + x / factor];
      wrong += got != (x >= width ? kUntouched : tables.Convert(source));
    }
  }
  return wrong;
}

// Frames of every colour (each of the 65 536 in several places along a row)
// and of random pixels, through every scaler this processor runs (the vector
// code and the portable one), at every whole scale up to 4, in the layout the
// vector code takes and in two it leaves to the tables.
TEST(ScaleFrameCodeTest, EveryColourAndRandomFramesAtEachScaleMatchTheTables) {
  std::vector<std::vector<std::uint16_t>> frames;
  // 640 * 480 is 307200 pixels, which holds the 65536 colours four times over and part of a fifth.
  std::vector<std::uint16_t> everyColour(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  // 65 536 is a multiple of every vector's width: shifting each round by 3
  // puts every colour into other lanes.
  for (std::size_t i = 0; i < everyColour.size(); ++i) everyColour[i] = static_cast<std::uint16_t>(i + 3 * (i >> 16));
  frames.push_back(everyColour);
  // The generator shifts and xors its own state, so the seed must not be zero: zero would stay
  // zero. The state carries on from frame to frame, which makes the three frames differ yet repeat
  // on each run.
  std::uint32_t seed = 2463534242u;
  for (int n = 0; n < 3; ++n) {
    std::vector<std::uint16_t> random(everyColour.size());
    for (std::uint16_t& pixel : random) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      pixel = static_cast<std::uint16_t>(seed);
    }
    frames.push_back(random);
  }
  const struct {
    const char* name;
    std::uint32_t red, green, blue;
  } layouts[] = {{"xrgb", 0xFF0000, 0xFF00, 0xFF}, {"xbgr", 0xFF, 0xFF00, 0xFF0000}, {"rgbx", 0xFF000000, 0xFF0000, 0xFF00}};
  for (const auto& layout : layouts) {
    Rgb565Tables tables;
    ASSERT_TRUE(tables.Set(layout.red, layout.green, layout.blue));
    // Xrgb() has to be true for the first layout and false for the other two, as it tells the
    // layout with red in bits 16 to 23 from the rest.
    EXPECT_EQ(tables.Xrgb(), layout.red == 0xFF0000);
    for (int factor = 1; factor <= 4; ++factor) {
      for (std::size_t f = 0; f < frames.size(); ++f) {
        // Each scaler in the list gets the same frames, tables and scales, so one that disagrees
        // with the tables is caught on its own.
        for (const FrameScaler& scaler : FrameScalers()) {
          // Names the scaler, layout, scale and frame in a failure message, which would otherwise
          // show just a count.
          SCOPED_TRACE(std::string(scaler.name) + " " + layout.name + " scale " + std::to_string(factor) + " frame " +
                       std::to_string(f));
          EXPECT_EQ(WrongPixels(scaler.scale, frames[f], tables, factor), 0);
        }
      }
    }
  }
}

TEST(NearestSourceTest, TheSourcePixelUnderEachTargetPixelsCentre) {
  // 640 -> 400: target 0 covers 0..1.6 (centre 0.8), target 399 covers
  // 638.4..640 (centre 639.2); 640 -> 1280 doubles exactly.
  const struct {
    int target, targetSize, sourceSize, source;
  } cases[] = {{0, 400, 640, 0},     {1, 400, 640, 2},     {399, 400, 640, 639}, {200, 400, 640, 320},
               {0, 1280, 640, 0},    {1, 1280, 640, 0},    {1279, 1280, 640, 639}, {2, 3, 1, 0},
               {299, 300, 480, 479}, {150, 300, 480, 240}};
  // The source is the whole part of (target + 0.5) * sourceSize / targetSize. For target 1 of 400
  // from 640 that is 1.5 * 1.6 = 2.4 and so 2; for 299 of 300 from 480 it is 479.2 and so 479,
  // still inside the source.
  for (const auto& c : cases)
    EXPECT_EQ(NearestSource(c.target, c.targetSize, c.sourceSize), c.source)
        << c.target << " of " << c.targetSize << " from " << c.sourceSize;
}

TEST_F(ScaleFrameTest, OtherSizesTakeTheSourcePixelUnderEachCentre) {
  // 400 x 300 is 0.625 of the frame on both axes, so no whole scale fits and some source pixels
  // are skipped.
  const int width = 400, height = 300;
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  // The two widths are the pitch and the picture's width; they are equal here because the target
  // has no padding.
  ScaleFrame(frame, tables, target.data(), width, width, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      wrong += target[static_cast<std::size_t>(y) * width + x] !=
               tables.Convert(Source(NearestSource(x, width, kScreenWidth), NearestSource(y, height, kScreenHeight)));
  // The expected pixels come from NearestSource, which the test above pins to fixed numbers, so an
  // error shared by it and ScaleFrame would be noticed there.
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace trassa::game::internal
