// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/video_driver.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace trassa::sys {
namespace {

// The waits between tries of the video start: the first one short, each
// next one twice as long, none longer than the last; no try starts later
// than the span after the first.  A reset of a busy X server takes a few
// hundred milliseconds.
constexpr std::chrono::milliseconds kFirstRetryWait{20};
constexpr std::chrono::milliseconds kLongestRetryWait{640};
constexpr std::chrono::milliseconds kRetrySpan{5000};

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

bool ShowsNothing(const char* driver) {
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// Whether SDL's driver hint (or its environment variable) names `driver`
// among its comma-separated choices.
bool AskedFor(const char* driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!hint || !driver) return false;
  const std::string choices(hint);
  const std::size_t length = std::strlen(driver);
  for (std::size_t start = 0; start <= choices.size();) {
    std::size_t end = choices.find(',', start);
    if (end == std::string::npos) end = choices.size();
    if (end - start == length && SDL_strncasecmp(choices.c_str() + start, driver, length) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool VideoShowsNothingUnasked() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return ShowsNothing(driver) && !AskedFor(driver);
}

namespace {

// While it lives, a SIGPIPE raised on this thread is held back, and when it
// ends one raised meanwhile is dropped: a server that closes a connection
// before the client has written its greeting makes the write raise one,
// which would otherwise end the program instead of failing that try.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~PipeSignalHeld() {
    if (sigismember(&before_, SIGPIPE) == 0) {
      const timespec now{};
      while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t before_{};
};

}  // namespace

VideoStart StartVideo() {
  const PipeSignalHeld pipeSignal;
  const auto first = std::chrono::steady_clock::now();
  std::chrono::milliseconds wait = kFirstRetryWait;
  for (;;) {
    VideoStart start;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      start.error = SDL_GetError();
    } else if (!VideoShowsNothingUnasked()) {
      start.started = true;
      return start;
    } else {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!DisplayNamed() || std::chrono::steady_clock::now() + wait > first + kRetrySpan) return start;
    std::this_thread::sleep_for(wait);
    wait = std::min(wait * 2, kLongestRetryWait);
  }
}

}  // namespace trassa::sys
