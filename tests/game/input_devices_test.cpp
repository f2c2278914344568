// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/input_devices.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/system/folders.h"
#include "tests/support/byte_files.h"
#include "tests/support/scratch_home.h"
#include "tests/support/virtual_pad.h"

namespace trassa::game {
namespace {

using ::trassa::testing::VirtualPad;

TDXInputStates StatesOf(std::initializer_list<int> states) {
  TDXInputStates set;
  for (int s : states) set.set(static_cast<std::size_t>(s));
  return set;
}

// SDL's joystick support with virtual devices, the level's input and its
// device layer, and a pump that passes SDL's queue through the layer as the
// level window's loop does.
class InputDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    devices.reset();
    SDL_Quit();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
  }

  void Start() {
    devices = std::make_unique<internal::InputDevices>(input);
    ASSERT_TRUE(devices->Started()) << SDL_GetError();
    Pump();
  }
  // Every queued event through the layer, then the frame's input update.
  // Returns what the events typed.
  std::string Pump(bool active = true) {
    std::string typed;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) typed += devices->Translate(event, active);
    input.Update();
    return typed;
  }
  std::string PerUserFile(const std::string& name) const { return sys::WindowsDir() + "/" + name; }

  ::trassa::testing::TempFolder home{"input-devices"};
  ::trassa::testing::DataHomeOverride homeOverride{home.Path()};
  TDXInput input;
  std::unique_ptr<internal::InputDevices> devices;
};

// Plugged in, moved and pressed, pulled out with the stick and the throttle
// held: the states follow the device and nothing stays held afterwards.
TEST_F(InputDevicesTest, AControllerPluggedInDuringTheRaceDrivesTheStatesUntilPulledOut) {
  Start();
  EXPECT_EQ(input.Controllers.Count(), 0);
  VirtualPad pad(VirtualPad::Kind::kController);
  EXPECT_EQ(Pump(), "");
  EXPECT_TRUE(input.Controllers.Attached(pad.InstanceId()));
  EXPECT_TRUE(input.States.none());

  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_EQ(Pump(), "");
  EXPECT_EQ(input.States, StatesOf({isUp}));
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 10000);  // back inside the dead zone
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Pump();
  EXPECT_EQ(input.States, StatesOf({isRight}));
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  Pump();
  EXPECT_EQ(input.States, StatesOf({isDown, isRight, isButton1, isButton1 + 12}));

  pad.Unplug();
  EXPECT_EQ(Pump(), "");
  EXPECT_EQ(input.Controllers.Count(), 0);
  EXPECT_TRUE(input.States.none());
}

// SDL brings a pulled device's readings back to rest before it reports the
// removal; a removal that comes without that must release all the same.
TEST_F(InputDevicesTest, ARemovalWithoutReadingsAtRestStillReleases) {
  Start();
  VirtualPad pad(VirtualPad::Kind::kController);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Pump();
  ASSERT_EQ(input.States, StatesOf({isUp, isRight, isButton1 + 11}));

  SDL_Event removed{};
  removed.type = SDL_JOYDEVICEREMOVED;
  removed.jdevice.which = pad.InstanceId();
  EXPECT_EQ(devices->Translate(removed, true), "");
  input.Update();
  EXPECT_TRUE(input.States.none());
  // Late readings of the device that went away change nothing.
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  Pump();
  EXPECT_TRUE(input.States.none());
}

// Start pauses and resumes, Back leaves, West fires: they type what the
// commands' keys type, once per press, and only with the focus.
TEST_F(InputDevicesTest, CommandButtonsTypeTheirKeysCharacters) {
  Start();
  VirtualPad pad(VirtualPad::Kind::kController);
  Pump();
  struct Case {
    int button;
    std::string typed;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_START, "p"}, {SDL_CONTROLLER_BUTTON_BACK, "\x1b"}, {SDL_CONTROLLER_BUTTON_X, " "},
      {SDL_CONTROLLER_BUTTON_A, ""},      {SDL_CONTROLLER_BUTTON_B, ""},        {SDL_CONTROLLER_BUTTON_Y, ""},
      {SDL_CONTROLLER_BUTTON_GUIDE, ""},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(c.button)));
    pad.SetButton(c.button, true);
    EXPECT_EQ(Pump(), c.typed);
    EXPECT_EQ(Pump(), "") << "held, not pressed again";
    pad.SetButton(c.button, false);
    EXPECT_EQ(Pump(), "") << "the release types nothing";
  }
  pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(Pump(false), "") << "no window of ours has the focus";
  EXPECT_TRUE(input.Controllers.Attached(pad.InstanceId()));
}

// A device without a controller layout is the plain joystick; only one is
// read, and when it goes the next one takes its place.
TEST_F(InputDevicesTest, JoysticksWithoutALayoutTakeThePlainJoysticksPlace) {
  Start();
  VirtualPad first(VirtualPad::Kind::kJoystick);
  first.SetAxis(0, 32767);
  first.SetButton(1, true);
  Pump();
  EXPECT_EQ(input.Controllers.Count(), 0);
  EXPECT_EQ(input.States, StatesOf({isRight, isButton1 + 1}));

  VirtualPad second(VirtualPad::Kind::kJoystick);
  second.SetAxis(1, -32768);
  Pump();
  Pump();
  EXPECT_EQ(input.States, StatesOf({isRight, isButton1 + 1})) << "a second joystick is not read";

  first.Unplug();
  Pump();
  EXPECT_EQ(input.States, StatesOf({isUp})) << "the second one, with its stick held, from its first reading";
  second.SetAxis(1, 0);
  second.SetButton(3, true);
  Pump();
  EXPECT_EQ(input.States, StatesOf({isButton1 + 3}));
  second.Unplug();
  Pump();
  EXPECT_TRUE(input.States.none());
}

// Layouts from the player: SDL_GAMECONTROLLERCONFIG and gamecontrollerdb.txt
// in the per-user folder make a plain device a controller; where both name
// it, the environment wins.  A broken file adds nothing.
TEST_F(InputDevicesTest, ThePlayersMappingsGiveADeviceItsLayout) {
  struct Case {
    const char* what;
    std::optional<std::string> environment, file;  // mapping text after the GUID
    bool controller;
    int southButton;  // the device button that works as the throttle
  };
  const Case cases[] = {
      {"none", std::nullopt, std::nullopt, false, -1},
      {"file", std::nullopt, "Pad from the file,a:b2,start:b3,leftx:a0,lefty:a1,platform:Linux,", true, 2},
      {"environment", "Pad from the environment,a:b1,leftx:a0,lefty:a1,", std::nullopt, true, 1},
      {"both", "Pad from the environment,a:b1,leftx:a0,lefty:a1,",
       "Pad from the file,a:b2,leftx:a0,lefty:a1,platform:Linux,", true, 1},
      {"broken file", std::nullopt, "\xff\xfe garbage,,,\n\n,a:b9", false, -1},
  };
  // SDL reads the environment when its joystick support starts, so the
  // device's identity is learnt first, from a device of the same kind.
  std::string guid;
  {
    VirtualPad probe(VirtualPad::Kind::kJoystick);
    guid = probe.Guid();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    if (c.environment) setenv("SDL_GAMECONTROLLERCONFIG", (guid + "," + *c.environment).c_str(), 1);
    SetUp();
    VirtualPad pad(VirtualPad::Kind::kJoystick);
    ASSERT_EQ(pad.Guid(), guid);
    const std::string file = PerUserFile(internal::kControllerMappingsFile);
    if (c.file)
      ::trassa::testing::WriteBytes(file, (c.what == std::string("broken file") ? "" : guid + ",") + *c.file + "\n");
    else
      ::unlink(file.c_str());
    Start();
    EXPECT_EQ(input.Controllers.Attached(pad.InstanceId()), c.controller);
    for (int button = 0; button < 4; ++button) {
      pad.SetButton(button, true);
      Pump();
      const bool throttle = input.States.test(isRight);
      EXPECT_EQ(throttle, button == c.southButton) << "device button " << button;
      pad.SetButton(button, false);
      Pump();
    }
    pad.Unplug();
    Pump();
    EXPECT_TRUE(input.States.none());
  }
}

// A controller held when the level starts, and one plugged in later: both
// count, each from its first reading.
TEST_F(InputDevicesTest, ControllersAttachedBeforeTheStartAndAfterItBothCount) {
  VirtualPad early(VirtualPad::Kind::kController);
  early.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  Start();
  EXPECT_TRUE(input.Controllers.Attached(early.InstanceId()));
  EXPECT_TRUE(input.States.test(isRight));

  VirtualPad late(VirtualPad::Kind::kController);
  late.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  Pump();
  Pump();
  EXPECT_EQ(input.Controllers.Count(), 2);
  EXPECT_TRUE(input.States.test(isDown));
  EXPECT_TRUE(input.States.test(isRight));
  early.Unplug();
  Pump();
  EXPECT_EQ(input.States, StatesOf({isDown}));
  devices.reset();  // the level ends: every device is closed and let go
  EXPECT_EQ(input.Controllers.Count(), 0);
}

}  // namespace
}  // namespace trassa::game
