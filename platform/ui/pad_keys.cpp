// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/pad_keys.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/controller_layouts.h"

namespace trassa::ui {
namespace {

// Pushed more than half way counts, as in a level; back below a quarter
// lets go, so a stick resting near the mark does not flicker.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 8192;

// Other means that the button has no key, and Translate drops it.
Key KeyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_A: return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START: return Key::Start;
    default: return Key::Other;
  }
}

}  // namespace

// If SDL's controller support does not start, started_ stays false, and Translate and the
// destructor then do nothing. The layouts go in before Translate can open a controller.
PadKeys::PadKeys() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  started_ = true;
  sys::AddPlayerControllerLayouts();
}

PadKeys::~PadKeys() {
  // Once SDL has ended, the stored pointers are stale and must not be closed. Otherwise the
  // controllers are closed first, while the subsystem is still up.
  if (!started_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  for (const Open& pad : open_) SDL_GameControllerClose(pad.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void PadKeys::StickMoved(int instance, int axis, int value, std::vector<KeyChange>& out) {
  auto stick =
      std::find_if(sticks_.begin(), sticks_.end(), [instance](const Stick& s) { return s.instance == instance; });
  // Must come before held is bound below: inserting can move the elements, and a reference into
  // sticks_ would dangle.
  if (stick == sticks_.end()) stick = sticks_.insert(sticks_.end(), Stick{instance});
  Key& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? stick->x : stick->y;
  const Key negative = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Left : Key::Up;
  const Key positive = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Right : Key::Down;
  // Starts from the held key, so a value between the two marks changes nothing. With Right held,
  // 10000 keeps it, 8000 lets it go, and -20000 gives Right up, then Left down.
  Key now = held;
  if (value > kStickPress)
    now = positive;
  else if (value < -kStickPress)
    now = negative;
  else if (value < kStickRelease && value > -kStickRelease)
    now = Key::Other;
  if (now == held) return;
  if (held != Key::Other) out.push_back({held, false});
  if (now != Key::Other) out.push_back({now, true});
  held = now;
}

std::vector<PadKeys::KeyChange> PadKeys::Translate(const SDL_Event& event) {
  std::vector<KeyChange> out;
  if (!started_) return out;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // An added event carries a device index, while the other controller events carry the
      // instance id, so the id is looked up before it is compared with open_.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
      // A controller that is already open is skipped, which keeps one entry and one open call for
      // each.
      if (std::any_of(open_.begin(), open_.end(), [id](const Open& p) { return p.instance == id; })) break;
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
        open_.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller});
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int id = event.cdevice.which;
      const auto pad = std::find_if(open_.begin(), open_.end(), [id](const Open& p) { return p.instance == id; });
      if (pad == open_.end()) break;
      SDL_GameControllerClose(pad->controller);
      open_.erase(pad);
      // What the stick held is let go with it.
      for (auto stick = sticks_.begin(); stick != sticks_.end(); ++stick) {
        if (stick->instance != id) continue;
        for (Key held : {stick->x, stick->y})
          if (held != Key::Other) out.push_back({held, false});
        // Erased only after both axes were read. The loop has to stop here, because erasing
        // invalidates its iterator.
        sticks_.erase(stick);
        break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const Key key = KeyOfButton(event.cbutton.button); key != Key::Other)
        out.push_back({key, event.type == SDL_CONTROLLERBUTTONDOWN});
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Letting only the left stick through is what allows StickMoved to treat an axis other than
      // X as Y.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        StickMoved(event.caxis.which, event.caxis.axis, event.caxis.value, out);
      break;
    default: break;
  }
  return out;
}

}  // namespace trassa::ui
