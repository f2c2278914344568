// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game controllers in the launcher's window: every controller SDL has a
// layout for (its own, SDL_GAMECONTROLLERCONFIG, the player's
// gamecontrollerdb.txt in the per-user folder), opened as it is plugged in,
// its buttons and left stick turned into the keys that move the focus and
// press: the d-pad and the stick (pushed more than half way) are the arrows,
// the south button is Return, the east button and Back are Esc, and Start is
// Key::Start.  Platform code of the toolkit; the launcher sees only keys.
#include <vector>

#include "platform/ui/types.h"

union SDL_Event;
struct _SDL_GameController;

namespace trassa::ui {

class PadKeys {
 public:
  struct KeyChange {
    Key key;
    bool down;
    bool operator==(const KeyChange&) const = default;
  };

  // Starts SDL's controller support (nothing works without it, and nothing
  // fails either); the attached controllers arrive as added events.
  PadKeys();
  // Closes the controllers, unless SDL has ended already.
  ~PadKeys();
  PadKeys(const PadKeys&) = delete;
  PadKeys& operator=(const PadKeys&) = delete;

  // The keys one event presses or lets go (a stick moved from one side to
  // the other lets go of one arrow and presses the other).
  std::vector<KeyChange> Translate(const SDL_Event& event);

 private:
  struct Stick {
    int instance = 0;
    Key x = Key::Other;  // the arrow the stick holds on each axis, or Other
    Key y = Key::Other;
  };
  struct Open {
    int instance = 0;
    _SDL_GameController* controller = nullptr;
  };
  void StickMoved(int instance, int axis, int value, std::vector<KeyChange>& out);

  bool started_ = false;
  std::vector<Open> open_;
  std::vector<Stick> sticks_;
};

}  // namespace trassa::ui
