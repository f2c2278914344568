// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher without a mouse: the keyboard and a game controller move a
// focus over the buttons in front and press them, through the same press
// and click as the left button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/about_help.h"
#include "launcher/bbut.h"
#include "panels_fixture.h"
#include "platform/system/controller_layouts.h"
#include "platform/system/error_box.h"
#include "platform/system/folders.h"
#include "platform/ui/edit.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/virtual_pad.h"

namespace trassa::launcher::test {
namespace {

using ui::Key;

// A controller's button pressed and let go, each heard by the launcher.
void PressPadButton(trassa::testing::VirtualPad& pad, int button) {
  pad.SetButton(button, true);
  ui::App().ProcessMessages();
  pad.SetButton(button, false);
  ui::App().ProcessMessages();
}

class KeysTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    for (int n = 1; n <= 3; ++n)
      WriteBytes(gameDir / ("level_" + std::to_string(n) + ".dat"), "program of level " + std::to_string(n));
    PutRecords({}, {});
    form.InjectActivate(true);
  }
  // A key pressed and let go.
  void Press(Key key, ui::ShiftState shift = {}) {
    form.InjectKey(key, shift);
    form.InjectKeyUp(key);
  }
  ui::Edit& Edit1() { return *ChildrenOf<ui::Edit>(form.Panel1).at(0); }
  TBBut& CardButton(int i) { return *ChildrenOf<TBBut>(form.Panel1).at(i); }  // BBut10, BBut11
  TBBut& BBut9() { return *ChildrenOf<TBBut>(form.Panel2).at(0); }
  std::vector<ui::Image*> Crosses() {
    return {ChildrenOf<ui::Image>(form.Panel3).back(), ChildrenOf<ui::Image>(form.Panel4).back()};
  }
  // The button's pixels as the form shows them now.
  std::vector<ui::Color> Pixels(const ui::Control& c) {
    form.PaintNow();
    std::vector<ui::Color> pixels;
    for (int y = c.FormY(); y < c.FormY() + c.Height(); ++y)
      for (int x = c.FormX(); x < c.FormX() + c.Width(); ++x) pixels.push_back(form.PixelAt(x, y));
    return pixels;
  }

  trassa::testing::SoundRecorder sound;
  TForm1 form{sound};
};

// The arrows and Tab go round the menu, then round the panel in front; the
// edit keeps Left and Right for its caret.  Before the first key no button
// shows a focus.
TEST_F(KeysTest, TheFocusGoesRoundTheButtonsInFront) {
  TBBut* const menu[] = {&form.BBut4, &form.BBut5, &form.BBut6, &form.BBut7, &form.BBut8};
  for (TBBut* b : menu) EXPECT_FALSE(b->Hovered());
  EXPECT_EQ(form.FocusedControl(), nullptr);
  const struct {
    Key key;
    bool shift;
    ui::Control* focused;
  } menuSteps[] = {
      {Key::Down, false, &form.BBut4}, {Key::Down, false, &form.BBut5}, {Key::Right, false, &form.BBut6},
      {Key::Up, false, &form.BBut5},   {Key::Left, false, &form.BBut4}, {Key::Up, false, &form.BBut8},
      {Key::Tab, false, &form.BBut4},  {Key::Tab, true, &form.BBut8},   {Key::Down, false, &form.BBut4},
  };
  for (const auto& step : menuSteps) {
    form.InjectKey(step.key, {.shift = step.shift});
    EXPECT_EQ(form.FocusedControl(), step.focused);
    for (TBBut* b : menu) EXPECT_EQ(b->Hovered(), b == step.focused);
  }
  // Each button the focus reaches sounds as the pointer's entering does.
  EXPECT_EQ(sound.Count("enter"), static_cast<int>(std::size(menuSteps)));

  Press(Key::Enter);  // BBut4: the name card, the focus in its edit
  ASSERT_TRUE(form.Panel1.Visible());
  form.InjectTextInput("Ann");
  const struct {
    Key key;
    bool shift;
    ui::Control* focused;
  } cardSteps[] = {
      {Key::Left, false, &Edit1()},      {Key::Right, false, &Edit1()}, {Key::Down, false, &CardButton(0)},
      {Key::Tab, false, &CardButton(1)}, {Key::Tab, false, &Edit1()},   {Key::Tab, true, &CardButton(1)},
      {Key::Up, false, &CardButton(0)},  {Key::Up, false, &Edit1()},
  };
  for (const auto& step : cardSteps) {
    form.InjectKey(step.key, {.shift = step.shift});
    EXPECT_EQ(form.FocusedControl(), step.focused);
  }
  EXPECT_EQ(Edit1().CaretPos(), 3);  // Left, then Right
  for (TBBut* b : menu) EXPECT_FALSE(b->Focused());
}

// Return and Space press the focused button: the pressed picture while the
// key is down, the click when it comes up, as with the left button.  Esc
// presses the panel's close control, Return in the name card its start.
TEST_F(KeysTest, ReturnSpaceAndEscPressLikeTheLeftButton) {
  const std::vector<ui::Color> resting = Pixels(form.BBut5);
  form.InjectKey(Key::Down);
  form.InjectKey(Key::Down);  // BBut5
  form.InjectKey(Key::Enter);
  EXPECT_TRUE(form.BBut5.Pressed());
  EXPECT_EQ(form.BBut5.Style(), ui::BevelStyle::Lowered);
  EXPECT_NE(Pixels(form.BBut5), resting);
  EXPECT_FALSE(form.Panel2.Visible());   // not before the key comes up
  form.InjectKey(Key::Enter, {}, true);  // the key's repeat changes nothing
  form.InjectKeyUp(Key::Enter);
  EXPECT_FALSE(form.BBut5.Pressed());
  EXPECT_TRUE(form.Panel2.Visible());
  EXPECT_EQ(sound.Count("click"), 1);
  // The panel's one button has the focus now; Esc presses it as well.
  EXPECT_EQ(form.FocusedControl(), &BBut9());
  form.InjectKey(Key::Escape);
  EXPECT_TRUE(BBut9().Pressed());
  form.InjectKeyUp(Key::Escape);
  EXPECT_FALSE(form.Panel2.Visible());
  // Back in the menu, on the entry that opened the panel.
  EXPECT_EQ(form.FocusedControl(), &form.BBut5);

  // Space on the next entries: the help picture, the credits, each closed
  // by Esc through its cross.
  const struct {
    ui::Control* entry;
    ui::Panel* panel;
    ui::Image* cross;
  } panels[] = {{&form.BBut6, &form.Panel4, Crosses()[1]}, {&form.BBut7, &form.Panel3, Crosses()[0]}};
  for (const auto& p : panels) {
    form.InjectKey(Key::Down);
    ASSERT_EQ(form.FocusedControl(), p.entry);
    Press(Key::Space);
    EXPECT_TRUE(p.panel->Visible());
    EXPECT_EQ(form.FocusedControl(), p.cross);
    Press(Key::Escape);
    EXPECT_FALSE(p.panel->Visible());
  }

  // A press the focus leaves comes up without a click.
  form.InjectKey(Key::Up);
  form.InjectKey(Key::Up);  // BBut5
  form.InjectKey(Key::Space);
  form.InjectKey(Key::Down);
  form.InjectKeyUp(Key::Space);
  EXPECT_FALSE(form.Panel2.Visible());
  EXPECT_FALSE(form.BBut5.Pressed());

  // The name card: Esc closes it, Return in the name starts the race.
  form.InjectKey(Key::Up);
  form.InjectKey(Key::Up);  // BBut4
  Press(Key::Enter);
  ASSERT_TRUE(form.Panel1.Visible());
  Press(Key::Escape);
  EXPECT_FALSE(form.Panel1.Visible());
  Press(Key::Enter);  // BBut4 again
  ASSERT_EQ(form.FocusedControl(), &Edit1());
  form.InjectTextInput("Ann");
  sys::ErrorBoxCapture box;
  form.InjectKey(Key::Enter);
  EXPECT_TRUE(CardButton(0).Pressed());
  EXPECT_TRUE(started.empty());
  form.InjectKeyUp(Key::Enter);
  EXPECT_TRUE(box.Messages().empty());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(ReadBytes(TempDir() / "buft.dat"), "Ann\r\n");
}

// The focused button looks exactly as with the pointer resting on it; a
// control without a hover picture gets a dotted mark around it instead.
TEST_F(KeysTest, TheFocusShowsAsTheHoverPictureOrAMark) {
  TForm1 pointed;
  pointed.InjectActivate(true);
  pointed.InjectMouseMove(form.BBut6.FormX() + 5, form.BBut6.FormY() + 5);
  ASSERT_TRUE(pointed.BBut6.Hovered());
  pointed.PaintNow();
  std::vector<ui::Color> hover;
  for (int y = form.BBut6.FormY(); y < form.BBut6.FormY() + form.BBut6.Height(); ++y)
    for (int x = form.BBut6.FormX(); x < form.BBut6.FormX() + form.BBut6.Width(); ++x)
      hover.push_back(pointed.PixelAt(x, y));
  form.InjectKey(Key::Tab);
  form.InjectKey(Key::Tab);
  form.InjectKey(Key::Tab);
  ASSERT_EQ(form.FocusedControl(), &form.BBut6);
  EXPECT_EQ(Pixels(form.BBut6), hover);
  // Nothing is drawn around it.
  form.PaintNow();
  const ui::Color beside = form.PixelAt(form.BBut6.FormX() - 1, form.BBut6.FormY() + 10);
  form.InjectKey(Key::Tab);
  form.PaintNow();
  EXPECT_EQ(form.PixelAt(form.BBut6.FormX() - 1, form.BBut6.FormY() + 10), beside);

  // The help panel's cross: white and black dots by turns just outside it.
  form.InjectKey(Key::Up);
  Press(Key::Enter);  // BBut6
  ui::Image& cross = *Crosses()[1];
  ASSERT_EQ(form.FocusedControl(), &cross);
  form.PaintNow();
  const int left = cross.FormX() - 1, top = cross.FormY() - 1;
  for (int x = left; x < left + cross.Width() + 2; ++x) {
    const ui::Color dot = form.PixelAt(x, top);
    EXPECT_TRUE(dot == ui::kClWhite || dot == ui::kClBlack) << x;
    EXPECT_NE(dot, form.PixelAt(x + 1, top)) << x;
  }
  // Gone with the focus.
  Press(Key::Escape);
  form.PaintNow();
  EXPECT_NE(form.PixelAt(left + 1, top), form.PixelAt(left + 2, top + 1));
}

// A controller alone: the d-pad and the stick move, the south button
// presses, the east button and Back close, Start opens the card and starts
// the race from it.
TEST_F(KeysTest, AGameControllerDoesWhatTheKeysDo) {
  ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  trassa::testing::VirtualPad pad(trassa::testing::VirtualPad::Kind::kController);
  ui::App().ProcessMessages();
  const auto button = [&pad](int b) { PressPadButton(pad, b); };
  const auto stick = [&](int value) {
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, value);
    ui::App().ProcessMessages();
  };
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(form.FocusedControl(), &form.BBut5);
  stick(30000);  // pushed down: one step, however long it is held
  stick(31000);
  EXPECT_EQ(form.FocusedControl(), &form.BBut6);
  stick(12000);  // less than half way back: still held
  stick(30000);
  EXPECT_EQ(form.FocusedControl(), &form.BBut6);
  stick(0);
  stick(-20000);
  EXPECT_EQ(form.FocusedControl(), &form.BBut5);
  stick(0);
  button(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(form.Panel2.Visible());
  button(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(form.Panel2.Visible());
  button(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(form.Panel1.Visible());
  button(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_FALSE(form.Panel1.Visible());
  button(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(form.Panel1.Visible());
  sys::ErrorBoxCapture box;
  button(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(box.Messages().empty());
  EXPECT_EQ(started.size(), 1u);
}

// A pad SDL knows only from the player's own layout file works in the
// launcher as it does in a level.
class PlayerLayoutTest : public PanelsTest {
 protected:
  void SetUp() override {
    // The device's identity, learnt from one of the same kind; the file is
    // read when the launcher's controller support starts.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    {
      trassa::testing::VirtualPad probe(trassa::testing::VirtualPad::Kind::kJoystick);
      guid = probe.Guid();
    }
    WriteBytes(sys::WindowsDir() + "/" + sys::kControllerMappingsFile,
               guid + ",Pad from the file,a:b2,b:b3,dpdown:b1,platform:Linux,\n");
    PanelsTest::SetUp();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  std::string guid;
};

TEST_F(PlayerLayoutTest, APadKnownFromThePlayersFileMovesAndPresses) {
  TForm1 form;
  form.InjectActivate(true);
  trassa::testing::VirtualPad pad(trassa::testing::VirtualPad::Kind::kJoystick);
  ASSERT_EQ(pad.Guid(), guid);
  ui::App().ProcessMessages();
  const auto button = [&pad](int b) { PressPadButton(pad, b); };
  button(1);  // the file's d-pad down
  EXPECT_EQ(form.FocusedControl(), &form.BBut4);
  button(2);  // the file's south button
  EXPECT_TRUE(form.Panel1.Visible());
  button(3);  // the file's east button
  EXPECT_FALSE(form.Panel1.Visible());
}

}  // namespace
}  // namespace trassa::launcher::test
