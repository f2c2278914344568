// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/main_form.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/picture.h"
#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/folders.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "shared/chain_files.h"
#include "tests/support/byte_files.h"
#include "tests/support/env_override.h"
#include "tests/support/launcher_fixture.h"
#include "tests/support/sound_recorder.h"

namespace trassa::launcher {
namespace {

namespace fs = std::filesystem;
using ui::MouseButton;

// Builds the launcher's main window and checks its fixed look, its start-up clean-up, its panels,
// its closing animation, dragging, scale and screenshots. The shared state comes from the base
// fixture: a temp folder, a game folder and the clock in now, which a test moves forward by hand
// before it runs the due timers. The form cleans the temp folder and reads its settings while it
// is constructed, so files, fault hooks and error captures have to be in place before a TForm1 is
// declared.
class FormTest : public trassa::testing::LauncherTest {
 protected:
  FormTest() : LauncherTest("launcher-form") {}
  // The content is the same few bytes for each name, because the clean-up tests look only at
  // whether a file of that name still exists.
  void PutLeftovers(const std::vector<std::string>& names) {
    for (const std::string& n : names) trassa::testing::WriteBytes((TempDir() / n).string(), "left over\r\n");
  }
};

using trassa::testing::ClickAt;
using trassa::testing::ClickCentre;

TEST_F(FormTest, WindowSettingsAndFixedControls) {
  TForm1 form;
  const ui::Font windowFont{"MS Sans Serif", 11, false, false, false, ui::kClWindowText};
  EXPECT_EQ(form.Width(), 562);
  EXPECT_EQ(form.Height(), 452);
  EXPECT_EQ(form.Caption(), "te");
  EXPECT_EQ(form.GetColor(), ui::kClActiveBorder);
  EXPECT_EQ(form.GetFont(), windowFont);
  EXPECT_EQ(form.Image1.BoundsRect(), (ui::Rect{0, 0, 562, 452}));
  EXPECT_EQ(form.Image1.GetPicture().Format(), ui::PictureFormat::Png);
  EXPECT_EQ(form.Image9.BoundsRect(), (ui::Rect{0, 0, 502, 29}));
  EXPECT_TRUE(form.Image9.GetPicture().Empty());
  const std::pair<ui::Panel*, ui::Color> panels[] = {{&form.Panel1, ui::kClBlue},
                                                     {&form.Panel2, ui::kClBlack},
                                                     {&form.Panel3, ui::kClBlue},
                                                     {&form.Panel4, ui::kClBtnFace}};
  for (const auto& [panel, color] : panels) {
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(panel->GetColor(), color);
  }
  EXPECT_EQ(form.Timer1.Interval(), 35);
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer2.Interval(), 1);
  EXPECT_FALSE(form.Timer2.Enabled());
}

// One row of expectations for a button. The button is a pointer to member, so the table can be
// written without a form and then applied to whichever form the test builds.
struct ButtonSettings {
  TBBut TForm1::*button;
  const char* name;
  ui::Rect bounds;
  ui::PictureFormat format;
  int pictureWidth, pictureHeight;
  bool transparent;  // TranspPict and Transparent
  int unMouse;
  bool useFontDown;
};

TEST_F(FormTest, EveryButtonHasItsPlacePicturesAndSettings) {
  // The small keys have pictures that fill their bounds (505 to 519 is 14 wide, 9 to 24 is 15
  // high). The menu entries are larger than theirs: bounds of 185 by 41 around pictures of 180 by
  // 40, so the two sizes are listed separately.
  const ButtonSettings table[] = {
      {&TForm1::BBut3, "BBut3", {505, 9, 519, 24}, ui::PictureFormat::Jpeg, 14, 15, false, 1, true},
      {&TForm1::BBut2, "BBut2", {524, 9, 538, 24}, ui::PictureFormat::Jpeg, 14, 15, false, 1, true},
      {&TForm1::BBut1, "BBut1", {542, 9, 556, 24}, ui::PictureFormat::Jpeg, 14, 15, false, 1, true},
      {&TForm1::BBut4, "BBut4", {192, 88, 377, 129}, ui::PictureFormat::Png, 180, 40, true, 0, true},
      {&TForm1::BBut5, "BBut5", {192, 144, 377, 185}, ui::PictureFormat::Png, 180, 40, true, 0, false},
      {&TForm1::BBut6, "BBut6", {192, 200, 377, 241}, ui::PictureFormat::Png, 180, 40, true, 0, false},
      {&TForm1::BBut7, "BBut7", {192, 256, 377, 297}, ui::PictureFormat::Png, 180, 40, true, 0, false},
      {&TForm1::BBut8, "BBut8", {192, 312, 377, 353}, ui::PictureFormat::Png, 180, 40, true, 0, false},
  };
  TForm1 form;
  const ui::Font windowFont{"MS Sans Serif", 11, false, false, false, ui::kClWindowText};
  for (const ButtonSettings& c : table) {
    SCOPED_TRACE(c.name);
    const TBBut& b = form.*c.button;
    EXPECT_EQ(b.Parent(), &form);
    EXPECT_EQ(b.BoundsRect(), c.bounds);
    for (const ui::Picture* p : {&b.PictUp(), &b.PictEn(), &b.PictDown()}) {
      EXPECT_EQ(p->Format(), c.format);
      EXPECT_EQ(p->Width(), c.pictureWidth);
      EXPECT_EQ(p->Height(), c.pictureHeight);
    }
    // Three different looks.
    EXPECT_NE(b.PictUp().Pixels()->rgba, b.PictEn().Pixels()->rgba);
    EXPECT_NE(b.PictUp().Pixels()->rgba, b.PictDown().Pixels()->rgba);
    EXPECT_EQ(b.TranspPict(), c.transparent);
    EXPECT_EQ(b.Transparent(), c.transparent);
    EXPECT_EQ(b.UnMouse(), c.unMouse);
    EXPECT_EQ(b.UseFontDown(), c.useFontDown);
    EXPECT_EQ(b.GetCursor(), ui::Cursor::Hand);
    EXPECT_EQ(b.Shape(), ui::BevelShape::Spacer);
    EXPECT_EQ(b.Style(), ui::BevelStyle::Raised);
    EXPECT_EQ(b.Corner(), 0);
    EXPECT_TRUE(b.ParentFont());
    EXPECT_TRUE(b.ParentColor());
    EXPECT_EQ(b.Font(), windowFont);
    EXPECT_EQ(b.FontDown(), windowFont);
    EXPECT_EQ(b.Color(), ui::kClBtnFace);
    EXPECT_TRUE(b.Caption().empty());
  }
  // Only BBut2 has no click handler.
  EXPECT_FALSE(form.BBut2.OnClick);
  for (const ButtonSettings& c : table) {
    if (c.button != &TForm1::BBut2) {
      // The brackets are needed: a plain dot binds tighter than .* and would look for OnClick in
      // the pointer to member instead of in the button.
      EXPECT_TRUE((form.*c.button).OnClick) << c.name;
    }
  }
}

TEST_F(FormTest, StartUpRemovesEveryLeftoverOfARace) {
  std::vector<std::string> all(shared::kTempFileNames.begin(), shared::kTempFileNames.end());
  // The replays' files: the one watched, the best run, the levels' parts.
  for (const std::string& name : shared::ReplayTempNames()) all.push_back(name);
  PutLeftovers(all);
  trassa::testing::WriteBytes((TempDir() / "keep.txt").string(), "not ours");
  // A watch file left over opens the records panel, which reads the pair.
  for (const char* pairFile : {"ressc.dat", "resna.dat"}) trassa::testing::WriteBytes(gameDir / pairFile, "");
  // Declared before the form, so that a message raised by the clean-up in the constructor is
  // caught here.
  sys::ErrorBoxCapture box;
  TForm1 form;
  EXPECT_TRUE(box.Messages().empty()) << ::testing::PrintToString(box.Messages());
  for (const std::string& n : all) EXPECT_FALSE(fs::exists(TempDir() / n)) << n;
  // The clean-up goes by name: a file it does not know stays, even in the same folder.
  EXPECT_TRUE(fs::exists(TempDir() / "keep.txt"));
  // Double buffering is switched on after the clean-up, so these flags also show that start-up ran
  // to its end. The test with a file that cannot be removed finds them still off.
  EXPECT_TRUE(form.DoubleBuffered());
  EXPECT_TRUE(form.Panel1.DoubleBuffered() && form.Panel2.DoubleBuffered() && form.Panel3.DoubleBuffered() &&
              form.Panel4.DoubleBuffered());
}

TEST_F(FormTest, StartUpWithAnEmptyTempFolderTouchesNothing) {
  sys::ErrorBoxCapture box;
  std::vector<std::string> steps;
  // The hook sees the file steps and answers 0 to let them go ahead. Only steps that would change
  // something are noted, so merely looking for leftovers does not fail the test.
  sys::SetFaultHook([&](sys::FileStep step, const std::string& path) {
    if (sys::IsChangingStep(step)) steps.push_back(path);
    return 0;
  });
  TForm1 form;
  EXPECT_TRUE(box.Messages().empty());
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(fs::is_empty(TempDir()));
  EXPECT_TRUE(form.DoubleBuffered());
}

// Takes each name in turn as the one that cannot be removed. The clean-up goes in list order and
// stops at the first failure: with failing = 1, file 0 is gone while file 1 and those after it
// remain. One message is shown and the window still opens.
TEST_F(FormTest, ALeftoverThatCannotBeRemovedStopsTheCleanUpButNotTheWindow) {
  std::vector<std::string> all(shared::kTempFileNames.begin(), shared::kTempFileNames.end());
  for (std::size_t failing = 0; failing < all.size(); ++failing) {
    SCOPED_TRACE(all[failing]);
    // Written afresh each round, since the round before has removed the files ahead of its failing
    // one.
    PutLeftovers(all);
    sys::SetFaultHook([&](sys::FileStep step, const std::string& path) {
      // The leading slash makes the match cover a whole file name, not just the end of a longer
      // one.
      const std::string tail = "/" + all[failing];
      // The size is compared first because path.size() - tail.size() is unsigned and would wrap
      // round for a path shorter than the tail.
      const bool hit = path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
      return step == sys::FileStep::Delete && hit ? EACCES : 0;
    });
    sys::ErrorBoxCapture box;
    TForm1 form;
    EXPECT_EQ(box.Messages(), std::vector<std::string>{"File access denied"});
    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(fs::exists(TempDir() / all[i]), i >= failing) << all[i];
    EXPECT_FALSE(form.DoubleBuffered());
    EXPECT_FALSE(form.Panel1.DoubleBuffered());
    form.ShowWindow();
    EXPECT_FALSE(form.Closed());
    form.Close();
    // The hook holds references to all and failing, so it is taken out before they go out of
    // scope, and before the next round writes its files.
    sys::SetFaultHook({});
  }
}

struct PanelCase {
  const char* name;
  TBBut TForm1::*button;
  ui::Panel TForm1::*panel;
  ui::Rect bounds;
};

class Centring : public FormTest, public ::testing::WithParamInterface<PanelCase> {};

// The panel is opened by a real click at the entry's centre, so the way from the pointer through
// the button to its handler is tested along with the placing.
TEST_P(Centring, MenuEntryOpensItsPanelCentredOverTheMenu) {
  const PanelCase& c = GetParam();
  TForm1 form;
  form.InjectActivate(true);
  ui::Panel& panel = form.*c.panel;
  ASSERT_FALSE(panel.Visible());
  ClickCentre(form, form.*c.button);
  EXPECT_TRUE(panel.Visible());
  EXPECT_EQ(panel.BoundsRect(), c.bounds);
  // The panel lies above the menu: the entries beneath cannot be reached,
  // and the entry that opened it no longer shows its hover look.
  for (TBBut* b : {&form.BBut4, &form.BBut5, &form.BBut6, &form.BBut7, &form.BBut8}) {
    // The entry's middle in form coordinates; for BBut4 that is 192 + 92 = 284 and 88 + 20 = 108.
    // Only a middle that the panel covers has to be out of reach.
    const int x = b->Left() + b->Width() / 2, y = b->Top() + b->Height() / 2;
    if (c.bounds.Contains(x, y)) {
      EXPECT_NE(form.ControlAt(x, y), b);
    }
  }
  EXPECT_FALSE((form.*c.button).Hovered());
}

// The corners follow from half the window minus half the panel, each half rounded down first. The
// name card is 218 by 275 in a window of 562 by 452: 281 - 109 = 172 and 226 - 137 = 89. Halving
// the difference, (452 - 275) / 2, would give 88 instead.
INSTANTIATE_TEST_SUITE_P(
    Panels, Centring,
    ::testing::Values(PanelCase{"NameCard", &TForm1::BBut4, &TForm1::Panel1, {172, 89, 172 + 218, 89 + 275}},
                      PanelCase{"Records", &TForm1::BBut5, &TForm1::Panel2, {117, 56, 117 + 328, 56 + 340}},
                      PanelCase{"Help", &TForm1::BBut6, &TForm1::Panel4, {44, 63, 44 + 475, 63 + 326}},
                      PanelCase{"Credits", &TForm1::BBut7, &TForm1::Panel3, {118, 63, 118 + 327, 63 + 326}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// The entry starts at y = 88 and the name card at y = 89, so a single row of the entry shows above
// the card. A change in how the halves are rounded would move this edge.
TEST_F(FormTest, UnderTheNameCardOnlyTheTopRowOfTheStartEntryStaysInReach) {
  TForm1 form;
  ClickCentre(form, form.BBut4);
  EXPECT_EQ(form.ControlAt(250, 88), &form.BBut4);
  EXPECT_NE(form.ControlAt(250, 89), &form.BBut4);
}

TEST_F(FormTest, CentringUsesTheWindowsSizeWithIntegerHalves) {
  TForm1 form;
  form.SetBounds(0, 0, 301, 201);  // odd sizes: 150 and 100 are the halves
  ui::Image odd(&form.Panel1);
  // Four bytes a pixel, all 255: an opaque white picture. Only its size matters, as the panel is
  // to end up 51 by 31 like the picture.
  odd.SetPicture(ui::Picture::FromRgba(codec::RgbaPicture{51, 31, std::vector<std::uint8_t>(51 * 31 * 4, 255)}));
  form.CentrePanel(form.Panel1, odd);
  EXPECT_EQ(form.Panel1.BoundsRect(), (ui::Rect{150 - 25, 100 - 15, 150 - 25 + 51, 100 - 15 + 31}));
}

struct CloseCase {
  const char* name;
  TBBut TForm1::*button;
};

class Closing : public FormTest, public ::testing::WithParamInterface<CloseCase> {};

// Each tick takes 20 from both sizes and moves the window 10 right and 10 up, so its middle stays
// in place across while its lower edge rises. The width decides the end: 562 - 20 * 28 = 2 is
// still open, and the 29th tick brings it to 0 and closes. The height reaches 0 earlier, at tick
// 23, and is held there.
TEST_P(Closing, ShrinksAndRisesForTwentyNineTicksThenCloses) {
  TForm1 form;
  form.SetBounds(200, 400, 562, 452);
  ClickCentre(form, form.*GetParam().button);
  ASSERT_TRUE(form.Timer2.Enabled());
  // The timer asks for 1 ms, but window timers tick at most every 15 ms.
  now += 14;
  ui::App().RunDueTimers();
  EXPECT_EQ(form.Width(), 562);
  for (int tick = 1; tick <= 29; ++tick) {
    SCOPED_TRACE(tick);
    if (tick == 5) form.BBut1Click();  // enabling again changes nothing
    // The first tick needs only 1 ms more, because 14 of its 15 ms have already passed above.
    now += tick == 1 ? 1 : 15;
    ui::App().RunDueTimers();
    EXPECT_EQ(form.Width(), std::max(0, 562 - 20 * tick));
    EXPECT_EQ(form.Height(), std::max(0, 452 - 20 * tick));
    EXPECT_EQ(form.Left(), 200 + 10 * tick);
    EXPECT_EQ(form.Top(), 400 - 10 * tick);
    EXPECT_EQ(form.Closed(), tick == 29);
  }
  EXPECT_EQ(form.Width(), 0);
  EXPECT_EQ(form.Height(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Closing,
                         ::testing::Values(CloseCase{"CloseKey", &TForm1::BBut1},
                                           CloseCase{"ExitEntry", &TForm1::BBut8}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The close key and the exit entry start one closing sound; asking again
// while the window shrinks starts no second one.  Every button of the form
// and of its panels (made by their own files) clicks.
TEST_F(FormTest, ClosingSoundsOnceAndEveryButtonClicks) {
  trassa::testing::SoundRecorder sound;
  TForm1 form(sound);
  TBBut* panelButton = nullptr;
  // Any TBBut among the panel's children will do; the loop keeps the last one it finds.
  for (ui::Control* c : form.Panel2.Children())
    if (auto* b = dynamic_cast<TBBut*>(c)) panelButton = b;
  ASSERT_NE(panelButton, nullptr);
  panelButton->Click();
  EXPECT_EQ(sound.Count("click"), 1);
  ClickCentre(form, form.BBut8);
  EXPECT_EQ(sound.events.back(), "close");
  now += 15;
  ui::App().RunDueTimers();
  form.BBut1Click();
  ClickCentre(form, form.BBut8);
  EXPECT_EQ(sound.Count("close"), 1);
  // The three clicks are the panel's button and the two real clicks on BBut8. BBut1Click was
  // called directly, past the button, and so adds none.
  EXPECT_EQ(sound.Count("click"), 3);
}

TEST_F(FormTest, ClosingWindowKeepsAtLeastOnePixelOnScreen) {
  TForm1 form;
  form.ShowWindow();
  form.BBut8Click();
  // Unlike the Closing cases this window is shown, so the shrinking also runs on a visible window,
  // including the ticks from 23 on where the height is already 0.
  for (int tick = 1; tick <= 28; ++tick) {
    now += 15;
    ui::App().RunDueTimers();
  }
  // 28 ticks leave a width of 2 and a height of 0 held at zero.
  EXPECT_EQ(form.Width(), 2);
  EXPECT_EQ(form.Height(), 0);
  EXPECT_FALSE(form.Closed());
  now += 15;
  ui::App().RunDueTimers();
  EXPECT_TRUE(form.Closed());
}

struct DragCase {
  const char* name;
  MouseButton button;
  bool releaseFirst;
  int dx, dy;  // expected movement of the window
};

class Dragging : public FormTest, public ::testing::WithParamInterface<DragCase> {};

// Mouse positions are relative to the window, so a window that follows the pointer changes what
// the same screen point is called. After the move by 30 and 15 the pointer at (130, 25) becomes
// (100, 10), the grabbed point again.
TEST_P(Dragging, TitleStripMovesTheWindowWithTheLeftButtonOnly) {
  const DragCase& c = GetParam();
  TForm1 form;
  form.SetBounds(300, 200, 562, 452);
  form.InjectMouseMove(100, 10);
  form.InjectMouseDown(c.button, 100, 10);
  if (c.releaseFirst) form.InjectMouseUp(c.button, 100, 10);
  // The pointer moves 30 right and 15 down; the window follows, so the
  // grabbed point stays under the pointer.
  form.InjectMouseMove(130, 25);
  EXPECT_EQ(form.Left(), 300 + c.dx);
  EXPECT_EQ(form.Top(), 200 + c.dy);
  // Next report: the pointer moved 5 more to the left, relative to the moved window.
  form.InjectMouseMove(130 - c.dx - 5, 25 - c.dy);
  // For the left button the second report is (95, 10), 5 left of the grabbed point, so the window
  // goes from 330 to 325. In the other cases nothing is being dragged and it stays at 300.
  EXPECT_EQ(form.Left(), 300 + c.dx - (c.dx ? 5 : 0));
  form.InjectMouseUp(c.button, 100, 10);
  EXPECT_FALSE(form.Dragging);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Dragging,
                         ::testing::Values(DragCase{"Left", MouseButton::Left, false, 30, 15},
                                           DragCase{"Right", MouseButton::Right, false, 0, 0},
                                           DragCase{"AfterRelease", MouseButton::Left, true, 0, 0}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(FormTest, TheStripEndsBeforeTheSmallKeys) {
  TForm1 form;
  // The strip's right edge, 502, is exclusive, so 501 is its last column.
  EXPECT_EQ(form.ControlAt(501, 10), &form.Image9);
  EXPECT_EQ(form.ControlAt(510, 12), &form.BBut3);
  EXPECT_EQ(form.ControlAt(530, 12), &form.BBut2);
  EXPECT_EQ(form.ControlAt(548, 12), &form.BBut1);
  EXPECT_TRUE(form.Image9.WindowDragArea());
}

TEST_F(FormTest, TheMiddleKeyOnlyShowsItsPress) {
  TForm1 form;
  form.InjectActivate(true);
  form.PaintNow();
  // Reads the 14 by 15 pixels of BBut2 from the last painting, which is why PaintNow comes before
  // each use.
  auto look = [&] {
    std::vector<ui::Color> px;
    for (int y = 9; y < 24; ++y)
      for (int x = 524; x < 538; ++x) px.push_back(form.PixelAt(x, y));
    return px;
  };
  const std::vector<ui::Color> normal = look();
  form.InjectMouseMove(530, 15);
  form.InjectMouseDown(MouseButton::Left, 530, 15);
  form.PaintNow();
  const std::vector<ui::Color> pressed = look();
  EXPECT_NE(pressed, normal);
  form.InjectMouseUp(MouseButton::Left, 530, 15);
  // The pointer has to leave the key as well, to a spot below the menu entries, or the hover look
  // would remain and differ from the normal one.
  form.InjectMouseMove(300, 420);
  form.PaintNow();
  EXPECT_EQ(look(), normal);
  EXPECT_EQ(form.BoundsRect(), (ui::Rect{0, 0, 562, 452}));
  EXPECT_FALSE(form.Timer2.Enabled());
  EXPECT_FALSE(form.Closed());
  for (ui::Panel* p : {&form.Panel1, &form.Panel2, &form.Panel3, &form.Panel4}) EXPECT_FALSE(p->Visible());
}

// The launcher's scale: the desktop's unless the settings name one.
TEST_F(FormTest, TheSettingsMayNameTheLaunchersScale) {
  for (const int scale : {0, 1, 3}) {
    // Saved before the form is made, since the form takes its scale from the settings; 0 is the
    // case where they name none.
    ASSERT_TRUE(sys::SaveSettings(sys::Settings{.launcherScale = scale}));
    TForm1 form;
    EXPECT_EQ(form.Scale(), scale);
  }
}

// F12: the window as it is on the screen, in the game's folder of the
// desktop's pictures, with the shutter's sound; the window title for the
// desktop is the game's name.
TEST_F(FormTest, AScreenshotIsTheWindowAsShown) {
  const std::string player = home.Path() + "/player";
  fs::create_directory(player);
  trassa::testing::EnvOverride homeVariable("HOME", player);
  // With this unset, the desktop's folder settings are looked for under the new HOME, so a
  // developer's own choice of pictures folder cannot send the shot elsewhere.
  trassa::testing::EnvOverride configVariable("XDG_CONFIG_HOME", std::nullopt);
  trassa::testing::SoundRecorder sound;
  TForm1 form(sound);
  EXPECT_EQ(form.Title(), "Трасса");
  form.InjectActivate(true);
  // Puts BBut5 in its hover look, so the picture must show the window's present state and not just
  // its resting one.
  form.InjectMouseMove(250, 160);  // the pointer over РЕЗУЛЬТАТЫ
  ASSERT_TRUE(form.SaveScreenshot());
  EXPECT_EQ(sound.Count("screenshot"), 1);
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(player + "/Pictures/Трасса")) shots.push_back(entry.path());
  // The file's name is left open; what counts is that one shot makes exactly one file.
  ASSERT_EQ(shots.size(), 1u);
  const auto bytes = trassa::testing::ReadBytes(shots[0].string());
  ASSERT_TRUE(bytes.has_value());
  const codec::RgbaPicture picture =
      codec::DecodePng({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
  ASSERT_EQ(picture.width, 562);
  ASSERT_EQ(picture.height, 452);
  // Differences are counted and checked once, so a wrong picture gives one failure instead of up
  // to 562 * 452 of them. Alpha is not compared.
  int differing = 0;
  for (int y = 0; y < 452; ++y)
    for (int x = 0; x < 562; ++x) {
      const ui::Color want = form.PixelAt(x, y);
      const std::uint8_t* got = picture.PixelAt(x, y);
      if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++differing;
    }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace trassa::launcher
