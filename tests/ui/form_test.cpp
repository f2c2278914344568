// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#include "platform/ui/application.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/window.h"
#include "test_support.h"

namespace trassa::ui {
namespace {

using test::Solid;

// Checks a form from two sides: the pixels it paints and the control that each pointer event
// reaches. Some tests inject events straight into the form and read back its own picture; others
// show a real SDL window and push SDL events, which App().ProcessMessages() hands on to the
// controls. A control names its parent when it is made, and that link decides stacking, clipping
// and where a refused press goes. Pixels are read after a PaintNow, and a test that shows the
// window closes the form at its end.
constexpr Color kRed{200, 0, 0};
constexpr Color kGreen{0, 200, 0};
constexpr Color kBlue{0, 0, 200};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().Initialize();
    form.SetClientSize(200, 100);
    form.SetColor(Color{1, 2, 3});
  }
  Form form;
};

// The panel is made first yet lies on top, so creation order does not decide between a panel and a
// picture on the form. The panel covers 10 to 60 and its child 50 to 80 in form coordinates: (55,
// 55) is in both, (65, 55) falls in the child's clipped part, and ControlAt follows the same
// clipping as the painting.
TEST_F(FormTest, PanelsLieAbovePicturesCreatedAfterThem) {
  Panel panel(&form);
  panel.SetBounds(10, 10, 50, 50);
  panel.SetColor(kBlue);
  Image later(&form);
  later.SetPicture(Solid(kRed, 100, 100));
  Image onPanel(&panel);
  onPanel.SetBounds(40, 40, 30, 30);  // partly outside its panel
  // Turned off before the picture is set, else the control would shrink to the picture's 3 by 3.
  onPanel.SetAutoSize(false);
  onPanel.SetStretch(true);
  onPanel.SetPicture(Solid(kGreen, 3, 3));
  form.PaintNow();
  EXPECT_EQ(form.PixelAt(20, 20), kBlue);
  EXPECT_EQ(form.PixelAt(5, 5), kRed);
  EXPECT_EQ(form.PixelAt(55, 55), kGreen);
  EXPECT_EQ(form.PixelAt(65, 55), kRed);  // clipped to the panel
  EXPECT_EQ(form.ControlAt(20, 20), &panel);
  EXPECT_EQ(form.ControlAt(55, 55), &onPanel);
  EXPECT_EQ(form.ControlAt(65, 55), &later);
  panel.Hide();
  form.PaintNow();
  EXPECT_EQ(form.PixelAt(20, 20), kRed);
  EXPECT_EQ(form.ControlAt(55, 55), &later);
}

TEST_F(FormTest, PicturesBlendByAlphaAndStretchToTheNearestPixel) {
  form.SetColor(kClBlack);
  Image half(&form);
  half.SetPicture(Solid(Color{200, 100, 0}, 10, 10, 128));
  EXPECT_EQ(half.Width(), 10);  // sized to its picture
  codec::RgbaPicture two{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  Image stretched(&form);
  stretched.SetBounds(20, 0, 5, 1);
  stretched.SetAutoSize(false);
  stretched.SetStretch(true);
  stretched.SetPicture(Picture::FromRgba(two));
  form.PaintNow();
  // Alpha 128 over black: 200 * 128 / 255 is 100 and 100 * 128 / 255 is 50, fractions dropped.
  EXPECT_EQ(form.PixelAt(5, 5), (Color{100, 50, 0}));
  const std::vector<Color> row{form.PixelAt(20, 0), form.PixelAt(21, 0), form.PixelAt(22, 0), form.PixelAt(23, 0),
                               form.PixelAt(24, 0)};
  // Five columns from two pixels: column x takes pixel x * 2 / 5 rounded down, that is 0, 0, 0, 1,
  // 1, and no colours are mixed.
  EXPECT_EQ(row, (std::vector<Color>{{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 0, 255}}));
}

TEST_F(FormTest, WhileTheCaptureIsHeldOnlyItsControlHearsThePointerLeaveAndReturn) {
  Image a(&form), b(&form);
  a.SetBounds(0, 0, 50, 50);
  b.SetBounds(100, 0, 50, 50);
  std::vector<std::string> log;
  a.OnMouseEnter = [&] { log.push_back("enter a"); };
  a.OnMouseLeave = [&] { log.push_back("leave a"); };
  b.OnMouseEnter = [&] { log.push_back("enter b"); };
  b.OnMouseLeave = [&] { log.push_back("leave b"); };
  a.OnMouseMove = [&](ShiftState, int x, int y) { log.push_back("move a " + std::to_string(x) + "," + std::to_string(y)); };
  b.OnMouseMove = [&](ShiftState, int, int) { log.push_back("move b"); };
  a.OnMouseUp = [&](MouseButton, ShiftState, int x, int) { log.push_back("up a " + std::to_string(x)); };
  a.OnClick = [&] { log.push_back("click a"); };
  form.InjectMouseMove(10, 10);
  form.InjectMouseDown(MouseButton::Left, 10, 10);
  // Captured by a: a gets the moves and hears the pointer leave and come
  // back; b, crossed on the way, hears nothing until the release.
  form.InjectMouseMove(110, 10);
  form.InjectMouseMove(20, 10);
  form.InjectMouseMove(110, 10);
  form.InjectMouseMove(250, 10);  // outside the window, still captured
  form.InjectMouseMove(110, 10);
  form.InjectMouseUp(MouseButton::Left, 110, 10);
  // The step from 250 back to 110 logs a move alone, since the pointer was already off a. The
  // release there gives no click, and only after it does b hear the pointer enter.
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "move a 10,10", "leave a", "move a 110,10", "enter a",
                                           "move a 20,10", "leave a", "move a 110,10", "move a 250,10",
                                           "move a 110,10", "up a 110", "enter b"}));
  EXPECT_EQ(form.CaptureControl(), nullptr);
  EXPECT_EQ(form.HoverControl(), &b);
  // Takes the pointer out of the window so that the second press starts with a fresh enter; the
  // log is cleared after the leave this causes.
  form.InjectMouseMove(250, 10);
  form.InjectMouseExit();
  log.clear();
  form.InjectMouseMove(10, 10);
  form.InjectMouseDown(MouseButton::Left, 10, 10);
  form.InjectMouseUp(MouseButton::Left, 12, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "move a 10,10", "up a 12", "click a"}));
}

TEST_F(FormTest, HandCursorFollowsTheControlUnderThePointer) {
  Image hand(&form);
  hand.SetBounds(0, 0, 50, 50);
  hand.SetCursor(Cursor::Hand);
  form.InjectMouseMove(10, 10);
  EXPECT_EQ(form.HoverControl(), &hand);
  form.InjectMouseMove(100, 10);
  EXPECT_EQ(form.HoverControl(), &form);
  form.InjectMouseExit();
  EXPECT_EQ(form.HoverControl(), nullptr);
}

// The exception must stop at the form: the first click throws and its message is collected by box,
// and the second press, with its own release and click, must work as before.
TEST_F(FormTest, AFailingHandlerShowsTheErrorBoxAndTheWindowGoesOn) {
  sys::ErrorBoxCapture box;
  Image target(&form);
  target.SetBounds(0, 0, 50, 50);
  int clicks = 0;
  target.OnClick = [&] {
    ++clicks;
    if (clicks == 1) throw sys::RunError("File not found");
  };
  for (int i = 0; i < 2; ++i) {
    form.InjectMouseMove(10, 10);
    form.InjectMouseDown(MouseButton::Left, 10, 10);
    form.InjectMouseUp(MouseButton::Left, 10, 10);
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(box.Messages(), std::vector<std::string>{"File not found"});
}

TEST_F(FormTest, DisabledControlsPassThePressToTheirParent) {
  Panel panel(&form);
  panel.SetBounds(0, 0, 100, 100);
  Image off(&panel);
  off.SetBounds(0, 0, 50, 50);
  off.SetEnabled(false);
  int offPresses = 0, panelPresses = 0;
  off.OnMouseDown = [&](MouseButton, ShiftState, int, int) { ++offPresses; };
  panel.OnMouseDown = [&](MouseButton, ShiftState, int, int) { ++panelPresses; };
  // (10, 10) lies in both controls, so a count of 1 for the panel shows that the press went up to
  // the parent and was not lost.
  form.InjectMouseDown(MouseButton::Left, 10, 10);
  form.InjectMouseUp(MouseButton::Left, 10, 10);
  EXPECT_EQ(offPresses, 0);
  EXPECT_EQ(panelPresses, 1);
}

TEST_F(FormTest, ShrunkWindowKeepsOnePixelAndShowsTheTopLeftOfTheForm) {
  form.SetBounds(30, 40, 200, 100);
  form.ShowWindow();
  SDL_Window* w = form.PlatformWindow()->window;
  ASSERT_NE(w, nullptr);
  // A negative size is kept as 0 by the form, but an SDL window cannot have a size of 0, so it
  // ends up 1 by 1.
  form.SetBounds(30, 40, -20, 0);
  form.ApplyGeometry();
  EXPECT_EQ(form.Width(), 0);
  EXPECT_EQ(form.Height(), 0);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  EXPECT_EQ(ww, 1);
  EXPECT_EQ(wh, 1);
  form.SetBounds(50, 60, 120, 80);
  form.ApplyGeometry();
  SDL_GetWindowSize(w, &ww, &wh);
  EXPECT_EQ(ww, 120);
  EXPECT_EQ(wh, 80);
  int x = 0, y = 0;
  SDL_GetWindowPosition(w, &x, &y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  form.Close();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.PlatformWindow(), nullptr);
}

// The window system's own events, as the loop receives them.
TEST_F(FormTest, WindowSystemEventsReachTheControls) {
  form.ShowWindow();
  // SDL events name their window by id, so the form must be shown first to have one.
  const Uint32 id = SDL_GetWindowID(form.PlatformWindow()->window);
  Image target(&form);
  target.SetBounds(0, 0, 50, 50);
  std::vector<std::string> log;
  target.OnMouseEnter = [&] { log.push_back("enter"); };
  target.OnMouseDown = [&](MouseButton b, ShiftState s, int x, int y) {
    log.push_back(std::string(b == MouseButton::Left ? "left" : "right") + (s.doubleClick ? " double" : "") +
                  " down " + std::to_string(x) + "," + std::to_string(y));
  };
  target.OnDblClick = [&] { log.push_back("dblclick"); };
  target.OnClick = [&] { log.push_back("click"); };
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(e);
  // SDL_Event is a union, so it is cleared before another kind of event is filled in; a release
  // keeps its press's fields and changes only the type.
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = 10;
  e.motion.y = 12;
  push(e);
  for (Uint8 clicks : {1, 2}) {
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = clicks;
    e.button.x = 10;
    e.button.y = 12;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
  }
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.clicks = 1;
  push(e);
  e.type = SDL_MOUSEBUTTONUP;
  push(e);
  App().ProcessMessages();
  EXPECT_TRUE(form.Active());
  // The second press arrives with clicks = 2 and is heard as a double press, then a double click,
  // then on release a plain click. The right button logs its press alone: its release brings no
  // click.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "left down 10,12", "click", "left double down 10,12",
                                           "dblclick", "click", "right down 10,12"}));
  form.Close();
}

TEST_F(FormTest, ShownFormIsCentredOnTheScreen) {
  SDL_Rect screen;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  form.SetClientSize(562, 452);
  form.ShowWindow();
  // On a screen 1920 wide that starts at 0 this is (1920 - 562) / 2 = 679.
  EXPECT_EQ(form.Left(), screen.x + (screen.w - 562) / 2);
  EXPECT_EQ(form.Top(), screen.y + (screen.h - 452) / 2);
  form.Close();
}

// On a large desktop the window shows the form scaled by a whole factor:
// each pixel a square on the screen, the window's place and size in those
// units, the pointer's places mapped back.  1 up to 2159 lines.
TEST_F(FormTest, AScaledWindowShowsEveryPixelAsASquareAndMapsThePointerBack) {
  // The cases agree with the height divided by 1080, rounded down and at least 1.
  for (const auto& [lines, factor] : {std::pair{768, 1}, {1080, 1}, {1440, 1}, {2159, 1}, {2160, 2}, {4320, 4}})
    EXPECT_EQ(Form::ScaleForDesktop(lines), factor) << lines;

  SDL_Rect screen;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  form.SetScale(2);
  Image red(&form);
  red.SetBounds(0, 0, 50, 40);
  red.SetPicture(Solid(kRed, 50, 40));
  form.ShowWindow();
  SDL_Window* w = form.PlatformWindow()->window;
  int ww = 0, wh = 0, wx = 0, wy = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowPosition(w, &wx, &wy);
  EXPECT_EQ(ww, 400);
  EXPECT_EQ(wh, 200);
  EXPECT_EQ(wx, form.Left() * 2);
  // Worked out in screen pixels, then halved into form units: at 1920 wide, 760 becomes 380.
  EXPECT_EQ(form.Left(), (screen.x + (screen.w - 400) / 2) / 2);  // centred
  form.PaintNow();
  // Must be read before the window is resized, since SDL then invalidates the surface. The pitch
  // is in bytes, and the lambda below expects 32-bit pixels with red at bit 16.
  const SDL_Surface* shown = SDL_GetWindowSurface(w);
  const auto at = [shown](int x, int y) {
    const std::uint32_t v = static_cast<const std::uint32_t*>(shown->pixels)[y * shown->pitch / 4 + x];
    return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  };
  // (99, 79) halves to (49, 39), the picture's last pixel, and (100, 80) to (50, 40), the first
  // one beyond it.
  for (const auto& [x, y] : {std::pair{0, 0}, {99, 79}, {100, 80}, {399, 199}, {101, 3}})
    EXPECT_EQ(at(x, y), form.PixelAt(x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(at(99, 79), kRed);
  EXPECT_EQ(at(100, 79), (Color{1, 2, 3}));

  // Moves and closes of the form move the window in its units.
  form.SetBounds(10, 20, 100, 50);
  form.ApplyGeometry();
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowPosition(w, &wx, &wy);
  EXPECT_EQ(ww, 200);
  EXPECT_EQ(wh, 100);
  EXPECT_EQ(wx, 20);
  EXPECT_EQ(wy, 40);

  // The pointer at window pixel (99, 79) is over the picture, (100, 79) not.
  std::vector<std::string> log;
  red.OnMouseEnter = [&] { log.push_back("enter"); };
  red.OnMouseLeave = [&] { log.push_back("leave"); };
  for (int x : {99, 100}) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(w);
    e.motion.x = x;
    e.motion.y = 79;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    App().ProcessMessages();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
  form.Close();
}

}  // namespace
}  // namespace trassa::ui
