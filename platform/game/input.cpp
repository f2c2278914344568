// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/game/race_tape.h"

namespace trassa::game {

TKeyAssigns DefaultKeyAssigns() {
  // Zeroed first: 0 marks an unused slot, and states not named below, isLeft among them, start
  // without a key.
  TKeyAssigns assigns{};
  assigns[isUp] = {VK_UP, 0, 0};
  assigns[isDown] = {VK_DOWN, 0, 0};
  assigns[isRight] = {VK_RIGHT, 0, 0};
  return assigns;
}

void TDXInput::KeyboardDevice::SetKey(std::uint32_t virtualKey, bool down) {
  if (virtualKey == 0 || virtualKey >= keys_.size()) return;
  keys_.set(virtualKey, down);
}

bool TDXInput::KeyboardDevice::KeyDown(std::uint32_t virtualKey) const {
  // Unused slots in Assigns hold 0, so key 0 must read as up; otherwise they could hold a state
  // down.
  return virtualKey != 0 && virtualKey < keys_.size() && keys_.test(virtualKey);
}

namespace {
// A raw position (-32768..32767) scaled to -range..range; 0 within the dead
// zone, given in percent of the travel from the centre to either end.
int ScaleAxis(int raw, int deadZonePercent, int range) {
  // Drops the one extra step on the negative side, so that both ends of the travel reach exactly
  // -range and range.
  raw = std::clamp(raw, -32767, 32767);
  // Widened because raw times range can exceed 32 bits. With range 1000, raw 16384 gives 500; the
  // division cuts towards 0.
  const long long scaled = static_cast<long long>(raw) * range / 32767;
  // With range 1000 and a dead zone of 10 percent, 100 still gives 0 and 101 is returned as 101:
  // the travel beyond the zone is not stretched to start from 0.
  if (std::llabs(scaled) * 100 <= static_cast<long long>(deadZonePercent) * range) return 0;
  return static_cast<int>(scaled);
}
}  // namespace

// The raw value is kept and scaled when read, so a changed dead zone or range applies to the
// position already held.
void TDXInput::JoystickDevice::SetRawAxis(int axis, int raw) {
  if (axis == 0 || axis == 1) raw_[axis] = raw;
}

void TDXInput::JoystickDevice::SetButton(int button, bool down) {
  // Buttons count from 1, so button 1 is bit 0 and button 32 is bit 31. The check also keeps the
  // shift inside the 32-bit word.
  if (button < 1 || button > 32) return;
  const std::uint32_t bit = 1u << (button - 1);
  buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
}

void TDXInput::JoystickDevice::ReleaseAll() {
  raw_[0] = raw_[1] = 0;
  buttons_ = 0;
}

int TDXInput::JoystickDevice::X() const { return ScaleAxis(raw_[0], DeadZoneX, RangeX); }
int TDXInput::JoystickDevice::Y() const { return ScaleAxis(raw_[1], DeadZoneY, RangeY); }

bool TDXInput::JoystickDevice::Button(int button) const {
  return button >= 1 && button <= 32 && (buttons_ & (1u << (button - 1))) != 0;
}

// The pointer leads into pads_, so it must not be kept across Attach or Detach.
TDXInput::ControllerDevices::Pad* TDXInput::ControllerDevices::Find(int id) {
  for (Pad& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

bool TDXInput::ControllerDevices::Attached(int id) const {
  return std::any_of(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
}

void TDXInput::ControllerDevices::Attach(int id) {
  // Attaching an id a second time keeps the pad's held buttons and axes.
  if (Find(id) == nullptr) pads_.push_back(Pad{id, {}, 0});
}

void TDXInput::ControllerDevices::Detach(int id) {
  std::erase_if(pads_, [id](const Pad& pad) { return pad.id == id; });
}

void TDXInput::ControllerDevices::SetAxis(int id, PadAxis axis, int raw) {
  const int index = static_cast<int>(axis);
  Pad* pad = Find(id);
  // Input for a pad that is not attached is dropped; it does not attach the pad.
  if (pad == nullptr || index < 0 || index >= kPadAxisCount) return;
  pad->axes[static_cast<std::size_t>(index)] = raw;
}

void TDXInput::ControllerDevices::SetButton(int id, PadButton button, bool down) {
  const int index = static_cast<int>(button);
  Pad* pad = Find(id);
  if (pad == nullptr || index < 0 || index >= kPadButtonCount) return;
  const std::uint32_t bit = 1u << index;
  pad->buttons = down ? (pad->buttons | bit) : (pad->buttons & ~bit);
}

void TDXInput::ControllerDevices::ReleaseAll() {
  // The id is carried over, so the pad stays attached with its axes centred and its buttons up.
  for (Pad& pad : pads_) pad = Pad{pad.id, {}, 0};
}

void TDXInput::ReleaseAll() {
  Keyboard.ReleaseAll();
  Joystick.ReleaseAll();
  Controllers.ReleaseAll();
}

void TDXInput::SetApplicationActive(bool active) {
  // Releases on the change to inactive, so that what was held at that moment does not still count
  // as held on return. Repeated calls with the same value release nothing.
  if (active_ && !active) ReleaseAll();
  active_ = active;
}

// Adds to the states and clears none, so several pads and the other devices combine. The dead
// zones and ranges are the Joystick's, whether or not Joystick is enabled.
void TDXInput::AddControllerStates(const ControllerDevices::Pad& pad, TDXInputStates& states) const {
  auto axis = [&pad](PadAxis a) { return pad.axes[static_cast<std::size_t>(a)]; };
  auto held = [&pad](PadButton b) { return (pad.buttons & (1u << static_cast<int>(b))) != 0; };
  const int x = ScaleAxis(axis(PadAxis::kLeftX), Joystick.DeadZoneX, Joystick.RangeX);
  const int y = ScaleAxis(axis(PadAxis::kLeftY), Joystick.DeadZoneY, Joystick.RangeY);
  const int trigger = ScaleAxis(axis(PadAxis::kRightTrigger), Joystick.DeadZoneZ, Joystick.RangeZ);
  if (x < 0 || held(PadButton::kDpadLeft)) states.set(isLeft);
  if (x > 0 || held(PadButton::kDpadRight) || held(PadButton::kSouth) || trigger > 0) states.set(isRight);
  if (y < 0 || held(PadButton::kDpadUp)) states.set(isUp);
  if (y > 0 || held(PadButton::kDpadDown)) states.set(isDown);
  // A button with a direction above sets its own state too: kSouth gives isRight and its isButton
  // state. Pad buttons count from 0, so nothing is subtracted here.
  for (int button = 0; button < kPadButtonCount; ++button)
    if ((pad.buttons & (1u << button)) != 0) states.set(static_cast<std::size_t>(isButton1 + button));
}

void TDXInput::Update() {
  const TDXInputStates read = ReadDevices();
  // The devices are read in either case; with a tape, what it returns for the reading becomes the
  // frame's States.
  States = tape_ != nullptr ? tape_->FrameStates(read) : read;
}

TDXInputStates TDXInput::ReadDevices() const {
  TDXInputStates states;
  // An inactive application gives empty states, which Update() still passes through the tape.
  if (ActiveOnly && !active_) return states;
  if (Keyboard.Enabled) {
    // One held key of a state's slots is enough, and a key assigned to several states sets each of
    // them.
    for (int state = 0; state < kInputStateCount; ++state)
      for (std::uint32_t key : Keyboard.Assigns[static_cast<std::size_t>(state)])
        if (Keyboard.KeyDown(key)) states.set(static_cast<std::size_t>(state));
  }
  if (Joystick.Enabled) {
    const int x = Joystick.X();
    const int y = Joystick.Y();
    // X() and Y() are 0 within the dead zone, so a resting stick sets neither direction.
    if (x < 0) states.set(isLeft);
    if (x > 0) states.set(isRight);
    if (y < 0) states.set(isUp);
    if (y > 0) states.set(isDown);
    for (int button = 1; button <= 32; ++button)
      if (Joystick.Button(button)) states.set(static_cast<std::size_t>(isButton1 + button - 1));
  }
  if (Controllers.Enabled)
    for (const ControllerDevices::Pad& pad : Controllers.pads_) AddControllerStates(pad, states);
  return states;
}

}  // namespace trassa::game
