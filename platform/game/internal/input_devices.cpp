// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/input_devices.h"

#include <SDL.h>
#include <errno.h>

#include <algorithm>
#include <cstdio>

#include "platform/system/controller_layouts.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"

namespace trassa::game::internal {
namespace {

// Keeps the level's input in step with the attached devices. Translate takes each window event:
// arrivals and departures go through Added and Removed, which maintain the list of open handles,
// while axis and button events go straight to the controller or plain-joystick part of the shared
// input. The list may hold many controllers but one plain joystick; others wait unopened until it
// leaves. Since an event carries only changes, a device's present readings are copied in when it
// is opened, and whatever it held is let go when it is removed.
static_assert(static_cast<int>(PadButton::kSouth) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::kWest) == SDL_CONTROLLER_BUTTON_X);
static_assert(static_cast<int>(PadButton::kBack) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(static_cast<int>(PadButton::kStart) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadButton::kDpadUp) == SDL_CONTROLLER_BUTTON_DPAD_UP);
static_assert(static_cast<int>(PadButton::kDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::kTouchpad) == SDL_CONTROLLER_BUTTON_TOUCHPAD);
// The copying loops in Added run to these counts and cast the index straight to SDL's enums, so
// the numbering and the totals must agree.
static_assert(kPadButtonCount == SDL_CONTROLLER_BUTTON_MAX);
static_assert(static_cast<int>(PadAxis::kLeftX) == SDL_CONTROLLER_AXIS_LEFTX);
static_assert(static_cast<int>(PadAxis::kLeftY) == SDL_CONTROLLER_AXIS_LEFTY);
static_assert(static_cast<int>(PadAxis::kRightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(kPadAxisCount == SDL_CONTROLLER_AXIS_MAX);

// The plain joystick reads the stick's two axes and the first 32 buttons.
constexpr int kPlainAxes = 2;
// SDL counts buttons from 0 and the input from 1, so SDL button 31 becomes button 32, the highest
// the input takes.
constexpr int kPlainButtons = 32;

}  // namespace

std::string CharsFromPadButton(PadButton button) {
  switch (button) {
    case PadButton::kStart: return "p";
    // Character 27, the same one CharsFromKeyDown gives for the Esc key.
    case PadButton::kBack: return "\x1b";
    case PadButton::kWest: return " ";
    default: return {};
  }
}

InputDevices::InputDevices(TDXInput& input) : input_(input) {
  // On failure started_ stays false: Translate then ignores every event and the destructor has no
  // subsystem to stop.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  started_ = true;
  // The layouts have to be in place before the first added event is translated, because Added
  // chooses between controller and plain joystick once, when it opens the device.
  sys::AddPlayerControllerLayouts();
}

InputDevices::~InputDevices() {
  // After SDL_Quit the devices are closed already, and their handles gone.
  if (!started_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    // Only the input's side is undone here; the handles must not be passed to SDL again. If the
    // start failed, the list is empty and the loop does nothing.
    for (const Open& device : open_) input_.Controllers.Detach(device.id);
    input_.Joystick.ReleaseAll();
    return;
  }
  for (const Open& device : open_) {
    if (device.controller != nullptr) {
      SDL_GameControllerClose(device.controller);
      input_.Controllers.Detach(device.id);
    } else {
      SDL_JoystickClose(device.joystick);
      input_.Joystick.ReleaseAll();
    }
  }
  open_.clear();
  // Balances the constructor's SDL_InitSubSystem, and comes after the closing because the handles
  // belong to the running subsystem.
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool InputDevices::IsOpen(int id) const {
  return std::any_of(open_.begin(), open_.end(), [id](const Open& device) { return device.id == id; });
}

int InputDevices::PlainId() const {
  for (const Open& device : open_)
    if (device.joystick != nullptr) return device.id;
  // Instance ids are never negative, so -1 matches no event's device and also tells Added that the
  // place is free.
  return -1;
}

void InputDevices::Added(int deviceIndex) {
  // An added event carries a device index, which shifts as devices come and go; the instance id
  // stays with the device and is what later events carry. It is -1 if the index no longer names a
  // device.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A joystick that OpenNextPlainJoystick already took may still have its added event waiting in
  // the queue; this keeps it from being opened twice.
  if (id < 0 || IsOpen(id)) return;
  if (SDL_IsGameController(deviceIndex) == SDL_TRUE) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    open_.push_back({id, controller, nullptr});
    input_.Controllers.Attach(id);
    // Whatever is held while it is plugged in counts at once; it types
    // nothing, since no button went down in this window.
    for (int axis = 0; axis < kPadAxisCount; ++axis)
      input_.Controllers.SetAxis(id, static_cast<PadAxis>(axis),
                                 SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)));
    for (int button = 0; button < kPadButtonCount; ++button)
      input_.Controllers.SetButton(
          id, static_cast<PadButton>(button),
          SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0);
    return;
  }
  if (PlainId() < 0) OpenPlainJoystick(deviceIndex);
}

bool InputDevices::OpenPlainJoystick(int deviceIndex) {
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (joystick == nullptr) return false;
  open_.push_back({SDL_JoystickInstanceID(joystick), nullptr, joystick});
  // Clears the previous joystick's readings first, since this one may have fewer axes or buttons
  // and would not overwrite them all.
  input_.Joystick.ReleaseAll();
  const int axes = std::min(SDL_JoystickNumAxes(joystick), kPlainAxes);
  for (int axis = 0; axis < axes; ++axis) input_.Joystick.SetRawAxis(axis, SDL_JoystickGetAxis(joystick, axis));
  const int buttons = std::min(SDL_JoystickNumButtons(joystick), kPlainButtons);
  for (int button = 0; button < buttons; ++button)
    input_.Joystick.SetButton(button + 1, SDL_JoystickGetButton(joystick, button) != 0);
  return true;
}

void InputDevices::OpenNextPlainJoystick() {
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || IsOpen(id) || SDL_IsGameController(index) == SDL_TRUE) continue;
    // A joystick that fails to open is passed over and the next candidate is tried.
    if (OpenPlainJoystick(index)) return;
  }
}

void InputDevices::Removed(int id) {
  const auto device = std::find_if(open_.begin(), open_.end(), [id](const Open& d) { return d.id == id; });
  if (device == open_.end()) return;
  // Copied because erase invalidates the iterator while the handle is still needed for closing.
  const Open gone = *device;
  open_.erase(device);
  // A pulled device's last readings may never have come back to rest.
  if (gone.controller != nullptr) {
    input_.Controllers.Detach(id);
    SDL_GameControllerClose(gone.controller);
    return;
  }
  input_.Joystick.ReleaseAll();
  SDL_JoystickClose(gone.joystick);
  // Reached only when the plain joystick left; a controller's departure frees no place.
  OpenNextPlainJoystick();
}

std::string InputDevices::Translate(const SDL_Event& event, bool active) {
  if (!started_) return {};
  switch (event.type) {
    // Every device, controller or not, is added and removed as a joystick;
    // SDL's controller-added and -removed events repeat these.
    case SDL_JOYDEVICEADDED: Added(event.jdevice.which); break;
    // Here the field holds the instance id, unlike the added event, where it is a device index.
    case SDL_JOYDEVICEREMOVED: Removed(event.jdevice.which); break;
    case SDL_CONTROLLERAXISMOTION:
      input_.Controllers.SetAxis(event.caxis.which, static_cast<PadAxis>(event.caxis.axis), event.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      const auto button = static_cast<PadButton>(event.cbutton.button);
      // Without this check a button of a controller that is not attached would change no state but
      // could still type its character.
      if (!input_.Controllers.Attached(event.cbutton.which)) break;
      input_.Controllers.SetButton(event.cbutton.which, button, down);
      // The state above is set with or without the focus; only typing depends on it. A release
      // types nothing, so one press gives one character.
      if (down && active) return CharsFromPadButton(button);
      break;
    }
    // A controller's own joystick reports its raw readings too; only the
    // plain joystick is read that way.
    case SDL_JOYAXISMOTION:
      // With no plain joystick open PlainId gives -1 and the event is dropped. Axes past the first
      // two are ignored.
      if (event.jaxis.which == PlainId() && event.jaxis.axis < kPlainAxes)
        input_.Joystick.SetRawAxis(event.jaxis.axis, event.jaxis.value);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (event.jbutton.which == PlainId() && event.jbutton.button < kPlainButtons)
        input_.Joystick.SetButton(event.jbutton.button + 1, event.type == SDL_JOYBUTTONDOWN);
      break;
    default: break;
  }
  return {};
}

}  // namespace trassa::game::internal
