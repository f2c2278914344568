#pragma once
// The launcher's application object: the message loop on the user-interface
// thread, the window timers, and the program-wide requests (terminate,
// minimise).  There is one, reached through App().
#include <cstdint>
#include <functional>
#include <vector>

namespace trassa::ui {

class Form;
class Timer;

class Application {
 public:
  // Milliseconds on a monotonic clock.  Tests install a clock of their own.
  using Clock = std::function<std::uint64_t()>;

  // Starts the video system (idempotent).  Every form needs it.
  void Initialize();
  // Closes the fonts and the video system; the last call of the program.
  void Shutdown();
  void SetClock(Clock clock);
  std::uint64_t Now() const;

  // Shows `mainForm` and runs the loop until the form closes or Terminate
  // was called.  Returns after the window is gone.
  void Run(Form& mainForm);
  // Asks the loop to end once the running handler has returned.
  void Terminate() { terminated_ = true; }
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
  bool terminated_ = false;
  Clock clock_;
  Form* mainForm_ = nullptr;
  std::vector<Form*> forms_;
  std::vector<Timer*> timers_;
};

Application& App();

}  // namespace trassa::ui
