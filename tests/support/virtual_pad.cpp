// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/virtual_pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/virtual_controller.h"

namespace trassa::testing {

VirtualPad::VirtualPad(Kind kind) {
  deviceIndex_ = kind == Kind::kController ? AttachVirtualController()
                                           : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
  if (deviceIndex_ < 0) {
    ADD_FAILURE() << "no virtual device: " << SDL_GetError();
    return;
  }
  // Our own handle sets the readings; the game opens the device with its own.
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  if (joystick_ == nullptr) {
    ADD_FAILURE() << "virtual device cannot be opened: " << SDL_GetError();
    return;
  }
  id_ = SDL_JoystickInstanceID(joystick_);
}

VirtualPad::~VirtualPad() { Unplug(); }

void VirtualPad::SetAxis(int axis, int value) {
  if (joystick_ != nullptr) SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
}

void VirtualPad::SetButton(int button, bool down) {
  if (joystick_ != nullptr) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::Unplug() {
  if (joystick_ == nullptr) return;
  // The device index may have moved since other devices went away.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
      SDL_JoystickDetachVirtual(index);
      break;
    }
  }
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

std::string VirtualPad::Guid() const {
  if (joystick_ == nullptr) return {};
  // Mapping lines leave out the name checksum that SDL keeps in bytes 2
  // and 3; a line that carries it matches nothing.
  SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick_);
  guid.data[2] = guid.data[3] = 0;
  char text[64];
  SDL_JoystickGetGUIDString(guid, text, sizeof text);
  return text;
}

}  // namespace trassa::testing
