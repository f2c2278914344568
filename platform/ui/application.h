// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's application object: the message loop on the user-interface
// thread, the window timers, and the program-wide requests (terminate,
// minimise).  There is one, reached through App().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trassa::ui {

class Form;
class PadKeys;
class Timer;

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Milliseconds on a monotonic clock.  Tests install a clock of their own.
  using Clock = std::function<std::uint64_t()>;

  // Starts the video system (idempotent; a failed start stays failed).  Every form needs it.  SDL's drivers that put nothing
  // on a screen (offscreen, dummy) count only when asked for by name, as the
  // tests do: without a display SDL falls back on them, and the window would
  // be one nobody can see.
  void Initialize();
  bool VideoReady() const { return initialized_; }
  // Why the last start failed, for the error box.
  const std::string& VideoFailure() const { return videoFailure_; }
  // Closes the fonts and the video system; the last call of the program.
  void Shutdown();
  void SetClock(Clock clock);
  std::uint64_t Now() const;

  // Shows `mainForm` and runs the loop until the form closes or Terminate
  // was called.  Returns after the window is gone: true, or false when the
  // window could not be shown (the error box has said why).
  bool Run(Form& mainForm);
  // Asks the loop to end once the running handler has returned.
  void Terminate() { terminated_ = true; }
  // Takes a terminate request back: the handler that made it found that
  // the program has to stay (not after the window system asked to quit).
  void CancelTerminate() { terminated_ = quitAsked_; }
  bool Terminated() const { return terminated_; }
  // Minimises the application's window to the taskbar.
  void Minimize();
  // Handles every pending window-system event and puts pending paints on
  // the screen, then returns.
  void ProcessMessages();
  // Fires every enabled timer whose interval has passed on the clock, each
  // at most once (late ticks are not caught up), and paints what they
  // changed.  The loop calls it; tests call it after moving their clock.
  void RunDueTimers();

  Form* MainForm() const { return mainForm_; }
  void AddForm(Form* f);
  void RemoveForm(Form* f);
  void AddTimer(Timer* t);
  void RemoveTimer(Timer* t);

 private:
  void HandleEvent(const void* sdlEvent);
  void PaintDirtyForms();
  int MillisecondsToNextTimer() const;

  bool initialized_ = false;
  std::string videoFailure_;
  bool videoFailed_ = false;
  bool terminated_ = false;
  bool quitAsked_ = false;
  Clock clock_;
  Form* mainForm_ = nullptr;
  std::vector<Form*> forms_;
  std::vector<Timer*> timers_;
  std::unique_ptr<PadKeys> pads_;
};

Application& App();

}  // namespace trassa::ui
