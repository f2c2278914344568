// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The joysticks and game controllers of a level window (platform code only):
// opened as they are plugged in, closed as they go, their events fed into the
// level's input, and the command buttons of a controller turned into the
// characters the same commands' keys type.
#include <string>
#include <vector>

#include "platform/game/input.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace trassa::game::internal {

// The characters a controller's button types, as its key would: Start "p"
// (pause and resume), Back Esc, West Space (fire); nothing for the others.
std::string CharsFromPadButton(PadButton button);

class InputDevices {
 public:
  // Starts SDL's controller support, whose layouts come from SDL's own
  // mapping database and from SDL_GAMECONTROLLERCONFIG (read by SDL at this
  // start, and taking precedence), then from gamecontrollerdb.txt in the
  // per-user folder when there is one (read by our file layer, at most
  // 1 MiB: platform/system/controller_layouts.h).  The devices already
  // attached arrive as added events with the window's first messages.
  explicit InputDevices(TDXInput& input);
  // Closes every device and stops the controller support; after SDL_Quit,
  // which has done both, it only lets go of what the devices held.
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  // One event of the window's queue.  Device events change the input; the
  // result is what a command button pressed with this event types (empty for
  // everything else).  Without the focus (`active` false) a controller's
  // buttons type nothing, as keys reach no window that lacks it.
  std::string Translate(const SDL_Event& event, bool active);

  bool Started() const { return started_; }

 private:
  struct Open {
    int id = 0;  // SDL's instance id
    _SDL_GameController* controller = nullptr;  // a controller layout...
    _SDL_Joystick* joystick = nullptr;          // ...or the plain joystick
  };
  void Added(int deviceIndex);
  void Removed(int id);
  // The plain joystick's place is free: the first attached joystick without
  // a layout that is not open yet takes it.
  void OpenNextPlainJoystick();
  bool OpenPlainJoystick(int deviceIndex);
  bool IsOpen(int id) const;
  int PlainId() const;

  TDXInput& input_;
  bool started_ = false;
  std::vector<Open> open_;
};

}  // namespace trassa::game::internal
