// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's standard error box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace trassa::sys {

// Shows the message: always on stderr, and in a modal message box when a
// display is available (not under SDL's dummy video driver). A message of
// more than 1000 bytes is cut in the box (and for the hook), with "…";
// standard error has it whole. Blocks until
// the box is dismissed. With a hook set, the hook gets the message instead
// and nothing is shown or printed.
void ShowErrorBox(std::string_view utf8Message);

using ErrorBoxHook = std::function<void(const std::string& utf8Message)>;
// An empty hook restores the real box.
void SetErrorBoxHook(ErrorBoxHook hook);

// Brings the program's windows up to date just before a box (or a test's
// hook) takes the message, so what lies behind the modal box shows what the
// failed handler did up to its error, not the picture from before it.
// Platform code only; an empty function detaches.
using ErrorBoxBackdrop = std::function<void()>;
void SetErrorBoxBackdrop(ErrorBoxBackdrop backdrop);

// The window the box belongs to (kept in front of a full-screen display).
// Platform code only; nullptr detaches.
void SetErrorBoxWindow(SDL_Window* window);

// Test helper: captures every message shown while it lives.
class ErrorBoxCapture {
 public:
  ErrorBoxCapture();
  ~ErrorBoxCapture();
  ErrorBoxCapture(const ErrorBoxCapture&) = delete;
  ErrorBoxCapture& operator=(const ErrorBoxCapture&) = delete;

  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

}  // namespace trassa::sys
