// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/error_box.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <errno.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace trassa::sys {
namespace {

ErrorBoxHook& Hook() {
  static ErrorBoxHook hook;
  return hook;
}

ErrorBoxBackdrop& Backdrop() {
  static ErrorBoxBackdrop backdrop;
  return backdrop;
}

// A box raised while the backdrop paints does not paint again.
void PaintBackdrop() {
  static bool painting = false;
  if (painting || !Backdrop()) return;
  painting = true;
  ErrorBoxBackdrop backdrop = Backdrop();
  backdrop();
  painting = false;
}

SDL_Window*& BoxWindow() {
  static SDL_Window* window = nullptr;
  return window;
}

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && std::strcmp(driver, "dummy") == 0) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    const char* current = SDL_GetCurrentVideoDriver();
    return current != nullptr && std::strcmp(current, "dummy") != 0 &&
           std::strcmp(current, "offscreen") != 0;
  }
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The longest message the box shows: every message of the game is far
// shorter, and a box that large could not be made on some displays, which
// would leave the player with no message at all.
constexpr std::size_t kMessageLimit = 1000;

// The message cut to kMessageLimit bytes at a character boundary, with "…".
std::string Fitted(std::string_view utf8) {
  if (utf8.size() <= kMessageLimit) return std::string(utf8);
  std::size_t end = kMessageLimit;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return std::string(utf8.substr(0, end)) + "\u2026";
}

std::string Title() {
  // The program's own name, as the runtime titled its box with the
  // application's title.
  const char* name = ::program_invocation_short_name;
  return name != nullptr && *name != '\0' ? name : "Error";
}

// SDL shows its box from a forked copy of the program (on X11 the box
// itself, on Wayland the helper program it starts), and the program waits
// for that copy.  Killed while it waits, it would leave the copy and its box
// on the screen with no program behind them: every copy forked while a box
// is being shown is told to end with the program.  0 when no box is.
std::atomic<pid_t> boxOwner{0};

void EndWithTheBoxOwner() {
  const pid_t owner = boxOwner.load();
  if (owner == 0) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have ended before the request above, which then comes
  // too late to be carried out.
  if (::getppid() != owner) ::_exit(1);
}

// The real box: blocks until it is dismissed.
void ShowBox(const std::string& message) {
  static std::once_flag registered;
  std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, EndWithTheBoxOwner); });
  boxOwner.store(::getpid());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title().c_str(), message.c_str(), BoxWindow());
  boxOwner.store(0);
}

}  // namespace

void ShowErrorBox(std::string_view utf8Message) {
  const std::string message = Fitted(utf8Message);
  PaintBackdrop();
  if (Hook()) {
    // Copy first: the hook may replace itself.
    ErrorBoxHook hook = Hook();
    hook(message);
    return;
  }
  // Standard error has the whole message: a long path named in it is
  // cut only in the box.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(utf8Message.size()), utf8Message.data());
  std::fflush(stderr);
  if (DisplayAvailable()) ShowBox(message);
}

void SetErrorBoxHook(ErrorBoxHook hook) { Hook() = std::move(hook); }

void SetErrorBoxBackdrop(ErrorBoxBackdrop backdrop) { Backdrop() = std::move(backdrop); }

void SetErrorBoxWindow(SDL_Window* window) { BoxWindow() = window; }

ErrorBoxCapture::ErrorBoxCapture() {
  SetErrorBoxHook([this](const std::string& message) { messages_.push_back(message); });
}

ErrorBoxCapture::~ErrorBoxCapture() { SetErrorBoxHook(nullptr); }

}  // namespace trassa::sys
