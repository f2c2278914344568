// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/game/internal/key_codes.h"

namespace trassa::game {
namespace {

// Checks how held keys, joystick readings and controller readings become the level's input states,
// and how SDL scancodes, modifiers and text become virtual keys and typed characters. The state
// tests put raw readings into a TDXInput and then call Update(), since States changes only there.
// A controller must be attached before its readings count. Table cases build a fresh input each,
// so nothing held in one row reaches the next. Where a whole state set is compared, a stray state
// fails as surely as a missing one. The key code tests call plain functions and need no set-up.
TEST(InputTest, KeyMapOfTheLevels) {
  const TKeyAssigns map = DefaultKeyAssigns();
  // The loop runs over all states, not just the three with keys, so a default key given to left or
  // to a button fails here. A slot of 0 means no key.
  for (int state = 0; state < kInputStateCount; ++state) {
    std::array<std::uint32_t, 3> want{0, 0, 0};
    if (state == isUp) want[0] = 38;
    if (state == isDown) want[0] = 40;
    if (state == isRight) want[0] = 39;
    EXPECT_EQ(map[static_cast<std::size_t>(state)], want) << "state " << state;
  }
}

TEST(InputTest, HeldKeysSetTheirStatesAtTheUpdate) {
  struct Case {
    std::vector<std::uint32_t> held;
    std::vector<int> states;
  };
  // Opposite directions do not cancel out: up and down held together set both states. Rows with an
  // empty state list show that a held key without an assignment leaves no trace.
  const std::vector<Case> cases = {
      {{}, {}},
      {{VK_UP}, {isUp}},
      {{VK_UP, VK_DOWN}, {isUp, isDown}},
      {{VK_RIGHT}, {isRight}},
      {{VK_LEFT}, {}},  // left has no key
      {{27, 113}, {}},  // Esc and F2 are handled elsewhere, not as states
      {{'A', ' ', 13}, {}},
  };
  for (const Case& c : cases) {
    TDXInput input;
    for (auto key : c.held) input.Keyboard.SetKey(key, true);
    EXPECT_TRUE(input.States.none()) << "states change only at the update";
    input.Update();
    TDXInputStates want;
    for (int s : c.states) want.set(static_cast<std::size_t>(s));
    EXPECT_EQ(input.States, want) << c.held.size() << " keys";
  }
}

TEST(InputTest, BitsOfTheFirstByteAreUpDownRight) {
  TDXInput input;
  input.Keyboard.SetKey(VK_UP, true);
  input.Keyboard.SetKey(VK_RIGHT, true);
  input.Update();
  // Bit 0 is up and bit 3 is right, so the byte reads 1 + 8 = 9. Written as numbers rather than
  // through the constants, the check fails if the states are ever renumbered.
  EXPECT_EQ(input.States.to_ulong() & 0xFF, 1u | 8u);
}

TEST(InputTest, ReleasedKeysClearAndAnyOfThreeKeysSets) {
  TDXInput input;
  // Left has no key by default, so the test assigns three. Holding only 'Z', the last of them,
  // shows that the search does not stop at the first slot.
  input.Keyboard.Assigns[isLeft] = {VK_LEFT, 'A', 'Z'};
  input.Keyboard.SetKey('Z', true);
  input.Keyboard.SetKey(VK_UP, true);
  input.Update();
  EXPECT_TRUE(input.States.test(isLeft));
  EXPECT_TRUE(input.States.test(isUp));
  // Update() works out the states anew from what is held now. If it only added bits, both states
  // would survive these releases.
  input.Keyboard.SetKey('Z', false);
  input.Keyboard.SetKey(VK_UP, false);
  input.Update();
  EXPECT_TRUE(input.States.none());
}

TEST(InputTest, InactiveApplicationReadsEverythingReleased) {
  TDXInput input;
  // The focus must go before the readings are set, because losing it releases whatever is held at
  // that moment. Readings that come afterwards are stored but kept out of States while ActiveOnly
  // is on.
  input.SetApplicationActive(false);
  // Held while in the background (devices that report without the focus).
  input.Keyboard.SetKey(VK_RIGHT, true);
  input.Joystick.SetRawAxis(1, -32768);
  input.Update();
  EXPECT_TRUE(input.States.none());
  // Nothing is sent again here: the key and the axis stored in the background show up as soon as
  // the gate is lifted.
  input.ActiveOnly = false;
  input.Update();
  EXPECT_TRUE(input.States.test(isRight));
  EXPECT_TRUE(input.States.test(isUp));
  input.ActiveOnly = true;
  input.SetApplicationActive(true);
  input.Update();
  EXPECT_TRUE(input.States.test(isRight));
}

// The releases made while another window has the focus never arrive, so
// losing it lets go of everything: nothing is held when the player returns.
TEST(InputTest, LosingTheFocusReleasesEveryHeldInput) {
  TDXInput input;
  input.Keyboard.SetKey(VK_RIGHT, true);
  input.Joystick.SetRawAxis(1, -32768);
  // Joystick buttons count from 1, so button 3 becomes isButton1 + 2.
  input.Joystick.SetButton(3, true);
  for (int pad : {4, 9}) input.Controllers.Attach(pad);
  input.Controllers.SetAxis(4, PadAxis::kLeftX, -32768);
  input.Controllers.SetAxis(4, PadAxis::kRightTrigger, 32767);
  input.Controllers.SetButton(9, PadButton::kDpadDown, true);
  input.Controllers.SetButton(9, PadButton::kStart, true);
  input.Update();
  TDXInputStates held;
  // Up comes from the joystick, down from the d-pad of controller 9, left from the stick of
  // controller 4, and right from both the key and the trigger. The unary plus makes every element
  // an int, as a braced list in a range-for needs a single type.
  for (int s : {+isUp, +isDown, +isLeft, +isRight, isButton1 + 2, isButton1 + 6, isButton1 + 12}) held.set(static_cast<std::size_t>(s));
  // An assertion, because the checks for released inputs below would prove nothing if these had
  // not been held.
  ASSERT_EQ(input.States, held);

  input.SetApplicationActive(false);
  input.Update();
  EXPECT_TRUE(input.States.none());
  // While the application is inactive the states read empty even if the devices still store
  // something. Only after the return does an empty set prove that the stored readings were
  // cleared.
  input.SetApplicationActive(true);
  input.Update();
  EXPECT_TRUE(input.States.none()) << "nothing stays held after the return";
  EXPECT_FALSE(input.Keyboard.KeyDown(VK_RIGHT));
  EXPECT_EQ(input.Joystick.Y(), 0);
  EXPECT_FALSE(input.Joystick.Button(3));

  // The controllers stay attached and answer at once.
  EXPECT_EQ(input.Controllers.Count(), 2);
  input.Controllers.SetButton(9, PadButton::kSouth, true);
  input.Update();
  // South gives two states, its own button and right, the throttle.
  EXPECT_EQ(input.States, TDXInputStates().set(isRight).set(isButton1));
}

// What the level reads (up, down, left, right) comes from the left stick
// exactly as from the joystick's stick, with the same dead zone of half the
// travel; the d-pad, the south button and the right trigger add to it.
TEST(InputTest, ControllerStickReadsLikeTheJoystick) {
  // Each value is paired with each, 64 positions in all, so the diagonals show that one axis does
  // not disturb the other. The values lie at rest, on both sides of the dead zone's edge and at
  // both ends of the travel.
  const int raws[] = {0, 9000, 16383, -16383, 16500, -16500, 32767, -32768};
  for (int rawX : raws) {
    for (int rawY : raws) {
      TDXInput viaJoystick;
      viaJoystick.Joystick.SetRawAxis(0, rawX);
      viaJoystick.Joystick.SetRawAxis(1, rawY);
      viaJoystick.Update();
      TDXInput viaController;
      viaController.Controllers.Attach(1);
      viaController.Controllers.SetAxis(1, PadAxis::kLeftX, rawX);
      viaController.Controllers.SetAxis(1, PadAxis::kLeftY, rawY);
      viaController.Update();
      // This only shows that the two devices agree; which states a reading must give is pinned
      // down in the dead zone test below.
      EXPECT_EQ(viaController.States, viaJoystick.States) << rawX << "," << rawY;
    }
  }
}

TEST(InputTest, ControllerButtonsTriggersAndOtherAxes) {
  struct Case {
    const char* what;
    std::vector<PadButton> held;
    PadAxis axis;
    int raw;
    std::vector<int> states;
  };
  // A controller button sets isButton1 plus its number, counted from 0, and some buttons set a
  // direction as well: d-pad up gives isButton1 + 11 and isUp. Rows about buttons alone pass the
  // left stick at 0, which adds nothing.
  const std::vector<Case> cases = {
      {"nothing", {}, PadAxis::kLeftX, 0, {}},
      {"d-pad up", {PadButton::kDpadUp}, PadAxis::kLeftX, 0, {isUp, isButton1 + 11}},
      {"d-pad down", {PadButton::kDpadDown}, PadAxis::kLeftX, 0, {isDown, isButton1 + 12}},
      {"d-pad left", {PadButton::kDpadLeft}, PadAxis::kLeftX, 0, {isLeft, isButton1 + 13}},
      {"d-pad right", {PadButton::kDpadRight}, PadAxis::kLeftX, 0, {isRight, isButton1 + 14}},
      {"south", {PadButton::kSouth}, PadAxis::kLeftX, 0, {isRight, isButton1}},
      {"south and stick right", {PadButton::kSouth}, PadAxis::kLeftX, 32767, {isRight, isButton1}},
      {"d-pad up, stick down", {PadButton::kDpadUp}, PadAxis::kLeftY, 32767, {isUp, isDown, isButton1 + 11}},
      {"trigger half way", {}, PadAxis::kRightTrigger, 16383, {}},
      {"trigger beyond half", {}, PadAxis::kRightTrigger, 16500, {isRight}},
      {"trigger full", {}, PadAxis::kRightTrigger, 32767, {isRight}},
      {"left trigger", {}, PadAxis::kLeftTrigger, 32767, {}},
      {"right stick", {}, PadAxis::kRightX, 32767, {}},
      {"right stick up", {}, PadAxis::kRightY, -32768, {}},
      {"west, start and back", {PadButton::kWest, PadButton::kStart, PadButton::kBack}, PadAxis::kLeftX, 0,
       {isButton1 + 2, isButton1 + 6, isButton1 + 4}},
      {"touchpad", {PadButton::kTouchpad}, PadAxis::kLeftX, 0, {isButton1 + 20}},
  };
  for (const Case& c : cases) {
    TDXInput input;
    input.Controllers.Attach(3);
    for (PadButton b : c.held) input.Controllers.SetButton(3, b, true);
    input.Controllers.SetAxis(3, c.axis, c.raw);
    EXPECT_TRUE(input.States.none()) << "states change only at the update";
    input.Update();
    TDXInputStates want;
    for (int s : c.states) want.set(static_cast<std::size_t>(s));
    EXPECT_EQ(input.States, want) << c.what;
  }
}

// Connect, move, press, pull out in mid-press: the controller's inputs go
// with it, while the others' stay.
TEST(InputTest, ControllerPulledOutInMidPressReleasesWhatItHeld) {
  TDXInput input;
  input.Update();
  EXPECT_TRUE(input.States.none());
  input.Controllers.SetButton(5, PadButton::kSouth, true);  // not attached yet: ignored
  input.Controllers.Attach(5);
  input.Update();
  EXPECT_TRUE(input.States.none()) << "a new controller starts at rest";

  input.Controllers.SetAxis(5, PadAxis::kLeftY, -30000);
  input.Controllers.SetButton(5, PadButton::kSouth, true);
  input.Update();
  EXPECT_EQ(input.States, TDXInputStates().set(isUp).set(isRight).set(isButton1));

  // Up is now held twice, by controller 5 and by the keyboard, while right and the first button
  // come from controller 5 alone. Detaching it must therefore drop those two and keep up.
  input.Controllers.Attach(6);
  input.Controllers.SetButton(6, PadButton::kDpadDown, true);
  input.Keyboard.SetKey(VK_UP, true);
  input.Update();
  EXPECT_EQ(input.States, TDXInputStates().set(isUp).set(isDown).set(isRight).set(isButton1).set(isButton1 + 12));

  input.Controllers.Detach(5);
  input.Update();
  EXPECT_EQ(input.States, TDXInputStates().set(isUp).set(isDown).set(isButton1 + 12))
      << "the keyboard and the other controller still hold theirs";
  input.Controllers.SetAxis(5, PadAxis::kLeftY, 30000);  // a late event of the pulled one
  input.Controllers.Detach(6);
  input.Keyboard.SetKey(VK_UP, false);
  input.Update();
  EXPECT_TRUE(input.States.none());
  EXPECT_EQ(input.Controllers.Count(), 0);

  // The same id comes back after a reading from before the detach and a late one after it; neither
  // may be remembered.
  input.Controllers.Attach(5);  // plugged in again: at rest
  input.Update();
  EXPECT_TRUE(input.States.none());
}

// Axis readings run -1000..1000 and read 0 within half of the travel.
TEST(InputTest, JoystickDeadZoneIsHalfTheTravel) {
  struct Case {
    int raw;
    int wantReading;  // 0, or the sign of the expected reading
    bool negativeState, positiveState;
  };
  // On the scale of 1000, a raw 16383 comes to just under 500 and reads 0, while 16500 comes to
  // about 503 and is the first value here to count. The reading beyond the zone is not rescaled to
  // start from 0, hence the limits of 500 below.
  const Case cases[] = {
      {0, 0, false, false},
      {16383, 0, false, false},    // exactly half: still inside
      {-16383, 0, false, false},
      {16500, 1, false, true},     // just beyond half
      {-16500, -1, true, false},
      {32767, 1, false, true},
      {-32768, -1, true, false},
      {9000, 0, false, false},
  };
  for (const Case& c : cases) {
    for (int axis : {0, 1}) {
      TDXInput input;
      input.Joystick.SetRawAxis(axis, c.raw);
      input.Update();
      const int reading = axis == 0 ? input.Joystick.X() : input.Joystick.Y();
      if (c.wantReading == 0) {
        EXPECT_EQ(reading, 0) << c.raw;
      } else if (c.wantReading > 0) {
        EXPECT_GT(reading, 500) << c.raw;
      } else {
        EXPECT_LT(reading, -500) << c.raw;
      }
      // Negative is left on axis 0 and up on axis 1, so pushing a stick forward gives a negative
      // reading.
      const int negative = axis == 0 ? isLeft : isUp;
      const int positive = axis == 0 ? isRight : isDown;
      EXPECT_EQ(input.States.test(static_cast<std::size_t>(negative)), c.negativeState) << c.raw << " axis " << axis;
      EXPECT_EQ(input.States.test(static_cast<std::size_t>(positive)), c.positiveState) << c.raw << " axis " << axis;
      // The count catches a state set on the other axis, which the two checks above would miss.
      EXPECT_EQ(input.States.count(), (c.negativeState ? 1u : 0u) + (c.positiveState ? 1u : 0u));
    }
  }
  TDXInput input;
  input.Joystick.SetRawAxis(0, 32767);
  input.Joystick.SetRawAxis(1, -32768);
  // Both ends reach the full 1000, although the raw range goes one step further on the negative
  // side.
  EXPECT_EQ(input.Joystick.X(), 1000);
  EXPECT_EQ(input.Joystick.Y(), -1000);
}

TEST(InputTest, JoystickButtonNSetsButtonState) {
  TDXInput input;
  input.Joystick.SetButton(1, true);
  input.Joystick.SetButton(32, true);
  // A number past 32 is ignored: it neither wraps round to a lower button nor sets a neighbouring
  // state.
  input.Joystick.SetButton(33, true);  // no such button
  input.Update();
  TDXInputStates want;
  want.set(isButton1);
  want.set(isButton32);
  EXPECT_EQ(input.States, want);
}

TEST(KeyCodesTest, ScancodesMapToVirtualKeys) {
  struct Case {
    SDL_Scancode scancode;
    std::uint32_t want;
  };
  // Letters and digits map to their upper-case ASCII codes, and a scancode without a virtual key
  // gives 0.
  const Case cases[] = {
      {SDL_SCANCODE_UP, 38},     {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_LEFT, 37},
      {SDL_SCANCODE_RIGHT, 39},  {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_F2, 113},
      {SDL_SCANCODE_F1, 112},    {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_RETURN, 13},
      {SDL_SCANCODE_A, 'A'},     {SDL_SCANCODE_F, 'F'},    {SDL_SCANCODE_Z, 'Z'},
      {SDL_SCANCODE_0, '0'},     {SDL_SCANCODE_9, '9'},    {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(internal::VirtualKeyFromScancode(c.scancode), c.want) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyCodesTest, KeyPressesGiveControlCharacters) {
  struct Case {
    SDL_Scancode scancode;
    unsigned mods;
    std::string want;
  };
  // Ctrl with a letter gives the letter's place in the alphabet: F is the 6th, so 0x06, and Z the
  // 26th, so 0x1a, with or without Shift. Keys that produce text give nothing here, or they would
  // be typed twice.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\x08"},
      {SDL_SCANCODE_RETURN, KMOD_NONE, "\x0d"},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, "\x0d"},
      {SDL_SCANCODE_F, KMOD_LCTRL, "\x06"},
      {SDL_SCANCODE_A, KMOD_RCTRL, "\x01"},
      {SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, "\x1a"},
      {SDL_SCANCODE_F, KMOD_NONE, ""},  // arrives as text
      {SDL_SCANCODE_SPACE, KMOD_NONE, ""},
      {SDL_SCANCODE_UP, KMOD_NONE, ""},
      {SDL_SCANCODE_F2, KMOD_NONE, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(internal::CharsFromKeyDown(c.scancode, c.mods), c.want) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyCodesTest, TextBecomesWindows1251Bytes) {
  EXPECT_EQ(internal::CharsFromText("f"), "f");
  EXPECT_EQ(internal::CharsFromText(" "), " ");
  EXPECT_EQ(internal::CharsFromText("Ж"), "\xC6");
  // Each two-byte UTF-8 letter becomes one byte. The letter ё is worth its own check because its
  // code, 0xB8, lies outside the run 0xC0 to 0xFF that holds the rest of the Russian alphabet.
  EXPECT_EQ(internal::CharsFromText("аЯё"), "\xE0\xDF\xB8");
  // A character the code page lacks types nothing; its neighbours still arrive.
  EXPECT_EQ(internal::CharsFromText("a\xE4\xB8\xADz"), "az");
}

TEST(KeyCodesTest, CtrlAndAltChordsSuppressText) {
  EXPECT_FALSE(internal::ModsSuppressText(KMOD_NONE));
  EXPECT_FALSE(internal::ModsSuppressText(KMOD_LSHIFT));
  EXPECT_TRUE(internal::ModsSuppressText(KMOD_LCTRL));
  EXPECT_TRUE(internal::ModsSuppressText(KMOD_LALT));
  // AltGr can arrive as right Alt together with left Ctrl, and on many layouts it types ordinary
  // characters, so this pair must let text through although left Ctrl alone blocks it.
  EXPECT_FALSE(internal::ModsSuppressText(KMOD_RALT | KMOD_LCTRL));  // AltGr
}

}  // namespace
}  // namespace trassa::game
