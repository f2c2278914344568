// SPDX-License-Identifier: GPL-3.0-or-later
// F12 in a level: the 640 x 480 picture the player sees, a new file each
// time, and the shutter's sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/codec/picture.h"
#include "tests/support/byte_files.h"
#include "tests/support/env_override.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/sound_recorder.h"

namespace trassa::levels::hudtest {
namespace {

namespace fs = std::filesystem;

// The 16-bit pixel widened to 8 bits a channel, its top bits repeated.
std::array<std::uint8_t, 3> Widened(std::uint16_t p) {
  // Red sits in the top five bits, green in the middle six and blue in the low five.
  const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  // Full intensity reaches 255 and zero stays 0: r = 31 gives 248 | 7 = 255, g = 63 gives 252 | 3
  // = 255, and r = 16 gives 128 | 4 = 132.
  return {static_cast<std::uint8_t>(r << 3 | r >> 2), static_cast<std::uint8_t>(g << 2 | g >> 4),
          static_cast<std::uint8_t>(b << 3 | b >> 2)};
}

TEST(Screenshot, F12SavesTheLevelsPictureEachTimeAsANewFile) {
  trassa::testing::SoundRecorder sound;
  trassa::testing::SandboxedLevel run(Level3Config(), {.sound = &sound});
  const std::string home = run.home.Path() + "/player";
  fs::create_directory(home);
  trassa::testing::EnvOverride homeVariable("HOME", home);
  trassa::testing::EnvOverride configVariable("XDG_CONFIG_HOME", std::nullopt);
  // The iterator throws if Pictures does not exist, so this may only be called after a shot has
  // been saved.
  const auto shots = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(home + "/Pictures")) found.push_back(entry.path());
    return found;
  };
  run.Frames(5);
  ASSERT_TRUE(run.host.SaveScreenshot());
  ASSERT_EQ(shots().size(), 1u);
  const fs::path first = shots()[0];
  const auto firstBytes = trassa::testing::ReadBytes(first.string());
  run.Frames(5);  // the next shot shows the race further on
  ASSERT_TRUE(run.host.SaveScreenshot());
  EXPECT_EQ(sound.Count("screenshot"), 2);
  std::vector<fs::path> both = shots();
  ASSERT_EQ(both.size(), 2u);
  // Directory order is unspecified, so the new file is found by not being the first one.
  const fs::path second = both[0] == first ? both[1] : both[0];
  // The second shot must leave the first file's bytes untouched.
  EXPECT_EQ(trassa::testing::ReadBytes(first.string()), firstBytes);
  const auto bytes = trassa::testing::ReadBytes(second.string());
  ASSERT_TRUE(bytes.has_value());
  const codec::RgbaPicture picture =
      codec::DecodePng({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // No frame has run since the second shot, so the surface still holds the picture that was
      // saved.
      const auto want = Widened(run.form.DXDraw.Pixel(x, y));
      const std::uint8_t* got = picture.PixelAt(x, y);
      // Alpha must be opaque too; counting mismatches gives one failure instead of up to 307200.
      if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255) ++differing;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_NE(firstBytes, bytes);
}

}  // namespace
}  // namespace trassa::levels::hudtest
