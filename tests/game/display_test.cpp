// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/game/image_list.h"
#include "platform/system/error_box.h"

namespace trassa::game {
namespace {

TEST(DisplayTest, HeadlessSetUpAndTearDown) {
  TDXDraw display(TDXDraw::Mode::kHeadless);
  int initialized = 0, finalized = 0;
  // The handlers count their calls, which shows below that a repeated Initialize or Finalize
  // succeeds quietly without raising its event again.
  display.OnInitialize = [&] {
    ++initialized;
    EXPECT_TRUE(display.CanDraw());  // the event sees a ready display
  };
  display.OnFinalize = [&] { ++finalized; };
  EXPECT_FALSE(display.CanDraw());
  ASSERT_TRUE(display.Initialize());
  EXPECT_TRUE(display.Initialize());  // once only
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(display.Surface().Width(), 640);
  EXPECT_EQ(display.Surface().Height(), 480);
  display.Fill(0xF800);
  // The far corner of the 640 x 480 surface, which shows that the fill reaches the last column and
  // row.
  EXPECT_EQ(display.Pixel(639, 479), 0xF800);
  display.Fill(0);
  EXPECT_EQ(display.Pixel(0, 0), 0);
  display.Finalize();
  display.Finalize();
  EXPECT_EQ(finalized, 1);
  EXPECT_FALSE(display.CanDraw());
}

TEST(DisplayTest, BoundPictureListIsReadyWhenTheDisplayIs) {
  TDXDraw display(TDXDraw::Mode::kHeadless);
  TDXImageList list(&display);
  auto& item = list.Add();
  const std::uint8_t rgba[] = {255, 255, 0, 255};
  // The picture is loaded before the display is initialized, so the list has to be usable by the
  // time OnInitialize runs.
  item.LoadFromRgba(1, 1, rgba);
  display.OnInitialize = [&] {
    // A list found through its display can be drawn from within the event.
    list.Find("").Draw(display.Surface(), 3, 4, 0);
  };
  ASSERT_TRUE(display.Initialize());
  EXPECT_EQ(display.Pixel(3, 4), ToRgb565(clYellow));
}

// Sets an environment variable for the length of a scope and puts the former state back at its
// end, whether that was a value or no variable at all. The name is kept as a pointer, so it must
// outlive the object; the literals used here do.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    setenv(name, value, 1);
  }
  ~EnvOverride() {
    if (hadOld_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

TEST(DisplayTest, NoDisplayReportsTheModeError) {
  // Declared before the display, so it is destroyed after it and the variable stays overridden for
  // the display's whole life.
  EnvOverride driver("SDL_VIDEODRIVER", "no-such-video-driver");
  sys::ErrorBoxCapture box;
  TDXDraw display(TDXDraw::Mode::kWindow);
  bool initialized = false;
  display.OnInitialize = [&] { initialized = true; };
  EXPECT_FALSE(display.Initialize());
  EXPECT_FALSE(initialized);
  EXPECT_FALSE(display.CanDraw());
  // Fatal, because the next line indexes the first message.
  ASSERT_EQ(box.Messages().size(), 1u);
  EXPECT_EQ(box.Messages()[0], "Display mode cannot be changed (640x480 16bit)");
}

TEST(DisplayTest, WindowModePresentsUnderTheDummyDriver) {
  EnvOverride driver("SDL_VIDEODRIVER", "dummy");
  sys::ErrorBoxCapture box;
  TDXDraw display(TDXDraw::Mode::kWindow);
  ASSERT_TRUE(display.OpenWindow());
  ASSERT_TRUE(display.Initialize());
  EXPECT_TRUE(display.CanDraw());
  display.Fill(0x07E0);
  display.Flip();
  // Presenting twice must not disturb the composed frame, which the next line reads back.
  display.Flip();
  EXPECT_EQ(display.Pixel(100, 100), 0x07E0);
  display.Restore();  // surfaces made anew keep the composed frame
  EXPECT_TRUE(display.CanDraw());
  EXPECT_EQ(display.Pixel(100, 100), 0x07E0);
  EXPECT_TRUE(box.Messages().empty());
  display.Finalize();
  EXPECT_FALSE(display.CanDraw());
}

}  // namespace
}  // namespace trassa::game
