#include "platform/game/input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace trassa::game {

TKeyAssigns DefaultKeyAssigns() {
  TKeyAssigns assigns{};
  assigns[isUp] = {VK_UP, 0, 0};
  assigns[isDown] = {VK_DOWN, 0, 0};
  assigns[isRight] = {VK_RIGHT, 0, 0};
  assigns[isButton1] = {VK_ESCAPE, 0, 0};
  assigns[isButton9] = {VK_F2, 0, 0};
  return assigns;
}

void TDXInput::KeyboardDevice::SetKey(std::uint32_t virtualKey, bool down) {
  if (virtualKey == 0 || virtualKey >= keys_.size()) return;
  keys_.set(virtualKey, down);
}

bool TDXInput::KeyboardDevice::KeyDown(std::uint32_t virtualKey) const {
  return virtualKey != 0 && virtualKey < keys_.size() && keys_.test(virtualKey);
}

namespace {
// A raw position (-32768..32767) scaled to -range..range; 0 within the dead
// zone, given in percent of the travel from the centre to either end.
int ScaleAxis(int raw, int deadZonePercent, int range) {
  raw = std::clamp(raw, -32767, 32767);
  const long long scaled = static_cast<long long>(raw) * range / 32767;
  if (std::llabs(scaled) * 100 <= static_cast<long long>(deadZonePercent) * range) return 0;
  return static_cast<int>(scaled);
}
}  // namespace

void TDXInput::JoystickDevice::SetRawAxis(int axis, int raw) {
  if (axis == 0 || axis == 1) raw_[axis] = raw;
}

void TDXInput::JoystickDevice::SetButton(int button, bool down) {
  if (button < 1 || button > 32) return;
  const std::uint32_t bit = 1u << (button - 1);
  buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
}

int TDXInput::JoystickDevice::X() const { return ScaleAxis(raw_[0], DeadZoneX, RangeX); }
int TDXInput::JoystickDevice::Y() const { return ScaleAxis(raw_[1], DeadZoneY, RangeY); }

bool TDXInput::JoystickDevice::Button(int button) const {
  return button >= 1 && button <= 32 && (buttons_ & (1u << (button - 1))) != 0;
}

struct TDXInput::Device {
  SDL_Joystick* joystick = nullptr;
  ~Device() {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
  }
};

TDXInput::TDXInput() = default;
TDXInput::~TDXInput() = default;

bool TDXInput::OpenFirstJoystick() {
  if (device_ != nullptr && device_->joystick != nullptr) return true;
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  if (SDL_NumJoysticks() < 1) return false;
  SDL_Joystick* joystick = SDL_JoystickOpen(0);
  if (joystick == nullptr) return false;
  device_ = std::make_unique<Device>();
  device_->joystick = joystick;
  return true;
}

void TDXInput::Update() {
  TDXInputStates states;
  if (ActiveOnly && !active_) {
    States = states;
    return;
  }
  if (device_ != nullptr && device_->joystick != nullptr) {
    SDL_JoystickUpdate();
    SDL_Joystick* joystick = device_->joystick;
    Joystick.SetRawAxis(0, SDL_JoystickGetAxis(joystick, 0));
    Joystick.SetRawAxis(1, SDL_JoystickGetAxis(joystick, 1));
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int i = 0; i < buttons; ++i) Joystick.SetButton(i + 1, SDL_JoystickGetButton(joystick, i) != 0);
  }
  if (Keyboard.Enabled) {
    for (int state = 0; state < kInputStateCount; ++state)
      for (std::uint32_t key : Keyboard.Assigns[static_cast<std::size_t>(state)])
        if (Keyboard.KeyDown(key)) states.set(static_cast<std::size_t>(state));
  }
  if (Joystick.Enabled) {
    const int x = Joystick.X();
    const int y = Joystick.Y();
    if (x < 0) states.set(isLeft);
    if (x > 0) states.set(isRight);
    if (y < 0) states.set(isUp);
    if (y > 0) states.set(isDown);
    for (int button = 1; button <= 32; ++button)
      if (Joystick.Button(button)) states.set(static_cast<std::size_t>(isButton1 + button - 1));
  }
  States = states;
}

}  // namespace trassa::game
