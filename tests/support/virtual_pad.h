// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers and joysticks made up inside the test process with SDL's
// virtual joystick support: plugged in, moved, pressed and pulled out again
// through the same device layer that real ones go through.
#pragma once

#include <string>

struct _SDL_Joystick;

namespace trassa::testing {

class VirtualPad {
 public:
  enum class Kind {
    kController,  // SDL gives it the standard controller layout
    kJoystick,    // two axes and four buttons, no layout
  };
  // Plugs the device in (the joystick subsystem must be running); the test
  // fails when SDL refuses.
  explicit VirtualPad(Kind kind);
  // Pulls it out unless Unplug() did already.
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Controllers: SDL's axis and button numbers (SDL_CONTROLLER_AXIS_*,
  // SDL_CONTROLLER_BUTTON_*); joysticks: their own.  Axes take -32768..32767;
  // a controller's trigger rests at -32768 and is fully pressed at 32767.
  void SetAxis(int axis, int value);
  void SetButton(int button, bool down);
  void Unplug();

  bool Plugged() const { return joystick_ != nullptr; }
  int InstanceId() const { return id_; }
  // SDL's identity of the device, as mapping lines name it.
  std::string Guid() const;

 private:
  _SDL_Joystick* joystick_ = nullptr;
  int deviceIndex_ = -1;
  int id_ = -1;
};

}  // namespace trassa::testing
