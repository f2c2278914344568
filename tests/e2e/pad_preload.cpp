// SPDX-License-Identifier: GPL-3.0-or-later
// A game controller in the hands of a test script, for any program of the
// game: loaded with LD_PRELOAD, it plugs a virtual controller in as soon as
// the program has SDL's controller subsystem running, and sets its buttons
// and axes as the script says.  The programs start one another with their
// environment, so one LD_PRELOAD reaches the whole chain.  Nothing of this
// is built into the game.
//
// TRASSA_TEST_PAD names a folder the test owns.  In it, for the process
// with id PID:
//   PID.log  written here: "ready PROGRAM" once the program has opened the
//            controller (a press before that would reach nobody), then
//            "done LINE" for every script line carried out, "bad LINE" for a
//            line not understood, "gone LINE" for one that came after the
//            program let go of its controllers;
//   PID.pad  written by the test, read here as it grows: one command a line,
//              press BUTTON | release BUTTON | tap BUTTON (press, 100 ms, release)
//              axis AXIS VALUE (-32768..32767; a trigger rests at -32768)
//              wait Nms
//            BUTTON is one of SDL's controller names (a, b, x, y, back,
//            start, dpup, dpdown, dpleft, dpright, ...) or south, east,
//            west, north; AXIS one of leftx, lefty, rightx, righty,
//            lefttrigger, righttrigger.
// The commands run on a thread of their own, one after another; SDL turns
// the readings into the program's events on its next look at its devices.
#include <SDL.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/virtual_controller.h"

namespace {

constexpr auto kPoll = std::chrono::milliseconds(5);
constexpr auto kTap = std::chrono::milliseconds(100);
constexpr Sint16 kTriggerRest = -32768;

// Lives to the process's end, past the static destructors, since the
// script's thread may still look at it then.
struct Pad {
  std::mutex mutex;  // guards the fields below and every SDL call of the script's thread
  SDL_Joystick* joystick = nullptr;  // our own handle, which sets the readings
  SDL_JoystickID id = -1;
  bool threadStarted = false;
  std::string folder;
};

Pad& ThePad() {
  static Pad* pad = new Pad;
  return *pad;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string FileOf(const char* suffix) { return ThePad().folder + "/" + std::to_string(getpid()) + suffix; }

void Log(const std::string& line) {
  const int fd = ::open(FileOf(".log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
}

std::optional<SDL_GameControllerButton> ButtonNamed(const std::string& name) {
  static constexpr struct {
    const char* alias;
    SDL_GameControllerButton button;
  } kFaces[] = {{"south", SDL_CONTROLLER_BUTTON_A},
                {"east", SDL_CONTROLLER_BUTTON_B},
                {"west", SDL_CONTROLLER_BUTTON_X},
                {"north", SDL_CONTROLLER_BUTTON_Y}};
  for (const auto& face : kFaces)
    if (name == face.alias) return face.button;
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
  return button;
}

// Sets one reading if the program still has SDL's joysticks running.
bool Set(bool button, int number, int value) {
  Pad& pad = ThePad();
  std::lock_guard lock(pad.mutex);
  if (pad.joystick == nullptr) return false;
  SDL_LockJoysticks();
  const int result = button ? SDL_JoystickSetVirtualButton(pad.joystick, number, static_cast<Uint8>(value))
                            : SDL_JoystickSetVirtualAxis(pad.joystick, number, static_cast<Sint16>(value));
  SDL_UnlockJoysticks();
  return result == 0;
}

// Carries one line out; "done", "bad" or "gone".
const char* Run(const std::string& line) {
  std::istringstream words(line);
  std::string verb, name;
  words >> verb >> name;
  std::string rest;
  if (verb == "wait") {
    std::size_t used = 0;
    long ms = -1;
    try {
      ms = std::stol(name, &used);
    } catch (...) {
    }
    if (ms < 0 || name.substr(used) != "ms" || (words >> rest)) return "bad";
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return "done";
  }
  if (verb == "axis") {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    long value = 0;
    if (axis == SDL_CONTROLLER_AXIS_INVALID || !(words >> value) || value < -32768 || value > 32767 || (words >> rest))
      return "bad";
    return Set(false, axis, static_cast<int>(value)) ? "done" : "gone";
  }
  const std::optional<SDL_GameControllerButton> button = ButtonNamed(name);
  if (!button || (words >> rest)) return "bad";
  if (verb == "press" || verb == "release") return Set(true, *button, verb == "press") ? "done" : "gone";
  if (verb == "tap") {
    if (!Set(true, *button, 1)) return "gone";
    std::this_thread::sleep_for(kTap);
    return Set(true, *button, 0) ? "done" : "gone";
  }
  return "bad";
}

// Follows PID.pad as the test appends to it, for the process's life.
void FollowScript() {
  const std::string script = FileOf(".pad");
  int fd = -1;
  std::string pending;
  for (;;) {
    if (fd < 0) {
      fd = ::open(script.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      struct stat info {};
      if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        Log("bad " + script + " is no regular file");
        return;
      }
    }
    char buffer[512];
    const ssize_t got = fd < 0 ? 0 : ::read(fd, buffer, sizeof buffer);
    if (got <= 0) {
      std::this_thread::sleep_for(kPoll);
      continue;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      Log(std::string(Run(line)) + " " + line);
    }
  }
}

// Plugs the controller in once the program's controller subsystem runs.
void AfterInit() {
  Pad& pad = ThePad();
  std::lock_guard lock(pad.mutex);
  if (pad.joystick != nullptr || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  const char* folder = std::getenv("TRASSA_TEST_PAD");
  if (folder == nullptr || *folder == '\0') return;
  pad.folder = folder;
  const int index = trassa::testing::AttachVirtualController();
  SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
  if (joystick == nullptr) {
    Log(std::string("bad no virtual controller: ") + SDL_GetError());
    return;
  }
  pad.joystick = joystick;
  pad.id = SDL_JoystickInstanceID(joystick);
  for (const int trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
    SDL_JoystickSetVirtualAxis(joystick, trigger, kTriggerRest);
  if (!pad.threadStarted) {
    pad.threadStarted = true;
    std::thread(FollowScript).detach();
  }
}

// Pulls the controller out before the program takes SDL's joysticks down.
void BeforeQuit(Uint32 flags) {
  if ((flags & (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER)) == 0) return;
  Pad& pad = ThePad();
  std::lock_guard lock(pad.mutex);
  if (pad.joystick == nullptr) return;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == pad.id) {
      SDL_JoystickDetachVirtual(index);
      break;
    }
  }
  SDL_JoystickClose(pad.joystick);
  pad.joystick = nullptr;
  pad.id = -1;
}

}  // namespace

// The entry points the programs call, each forwarded to SDL's own.
extern "C" {

__attribute__((visibility("default"))) int SDL_Init(Uint32 flags) {
  static const auto next = Next<int (*)(Uint32)>("SDL_Init");
  const int result = next(flags);
  if (result == 0) AfterInit();
  return result;
}

__attribute__((visibility("default"))) int SDL_InitSubSystem(Uint32 flags) {
  static const auto next = Next<int (*)(Uint32)>("SDL_InitSubSystem");
  const int result = next(flags);
  if (result == 0) AfterInit();
  return result;
}

__attribute__((visibility("default"))) void SDL_QuitSubSystem(Uint32 flags) {
  static const auto next = Next<void (*)(Uint32)>("SDL_QuitSubSystem");
  BeforeQuit(flags);
  next(flags);
}

__attribute__((visibility("default"))) void SDL_Quit(void) {
  static const auto next = Next<void (*)()>("SDL_Quit");
  BeforeQuit(SDL_INIT_EVERYTHING);
  next();
}

// The program's own open of the controller: from now on it hears it.
__attribute__((visibility("default"))) SDL_GameController* SDL_GameControllerOpen(int index) {
  static const auto next = Next<SDL_GameController* (*)(int)>("SDL_GameControllerOpen");
  SDL_GameController* controller = next(index);
  if (controller == nullptr) return controller;
  Pad& pad = ThePad();
  std::lock_guard lock(pad.mutex);
  if (pad.joystick != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == pad.id)
    Log(std::string("ready ") + program_invocation_short_name);
  return controller;
}

}  // extern "C"
