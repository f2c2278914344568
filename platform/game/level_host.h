// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program entry and message loop of a full-screen level window.  A level
// derives its form from LevelForm, which holds the game components under the
// names the level code uses, and overrides the handlers it needs.  The host
// runs every handler through the runtime's error handling: an error ends that
// handler and is shown in the error box.
//
// Order: FormCreate (before the window is shown; the window opens even when it
// fails) -> window shown -> display set up -> DXDrawInitialize -> frames from
// the idle pass while the timer is enabled and the window active, with
// FormKeyPress for each typed character between frames -> the end of the loop
// (after Close() or Terminate()) -> display torn down -> DXDrawFinalize.
// DXDrawCompose draws a finished frame into the back surface when the display
// takes it for the screen or something reads the back surface: after the
// DXTimerTimer (or FormKeyPress) that finished it, before the next one.
//
// The tape deck (race_tape.h) sits between the sources and the level: the
// input's states and the timer's rate go through it, and so do the typed
// characters, which the host hands it.  Playing a tape, the host gives the
// level the tape's characters (FormKeyPress) where they came between the
// frames, and the player's own keys to WatcherKeyPress instead; while the
// deck is held no frame runs and no character of the tape comes.
#include <deque>
#include <optional>
#include <string>

#include "platform/game/clock.h"
#include "platform/game/display.h"
#include "platform/game/image_list.h"
#include "platform/game/input.h"
#include "platform/game/race_tape.h"
#include "platform/game/sprite_engine.h"
#include "platform/game/timer.h"

namespace trassa::game {

struct LevelOptions {
  TDXDraw::Mode displayMode = TDXDraw::Mode::kHeadless;
  Clock* clock = nullptr;  // nullptr: the machine's clock
  // The window's title for the desktop, UTF-8.
  std::string windowTitle = {};
  // The folder in the desktop's pictures folder that F12's screenshots go to.
  std::string screenshotFolder = {};
};

class LevelForm {
 public:
  explicit LevelForm(const LevelOptions& options = {});
  virtual ~LevelForm();
  LevelForm(const LevelForm&) = delete;
  LevelForm& operator=(const LevelForm&) = delete;

  TDXDraw DXDraw;
  TDXImageList DXImageList1;  // bound to DXDraw
  TDXSpriteEngine DXSpriteEngine;
  TDXTimer DXTimer;  // OnTimer runs DXTimerTimer
  TDXInput DXInput;
  // Records or plays what the level reads from outside; off unless told.
  TapeDeck Tape;

  virtual void FormCreate() {}
  virtual void DXDrawInitialize() {}
  virtual void DXDrawFinalize() {}
  virtual void DXTimerTimer(int /*lagCount*/) {}
  // Draws the frame the last tick finished from what that tick noted; it
  // changes nothing but the back surface.
  virtual void DXDrawCompose() {}
  // One typed character as a Windows-1251 byte (Esc 27, Backspace 8, Enter 13,
  // Ctrl+letter 1..26).
  virtual void FormKeyPress(char& /*key*/) {}
  // Playing a tape: a character the player typed (the tape's own go to
  // FormKeyPress).
  virtual void WatcherKeyPress(char /*key*/) {}
  // Playing a tape: the tape cannot end the level.  The level stands (its
  // timer off) with none of the tape's characters due, which could switch
  // it on again, or it has run kTapeRunOutFrames frames past the tape's end
  // with all its characters given; told once.
  virtual void TapeRanOut() {}
  static constexpr std::uint32_t kTapeRunOutFrames = 5000;
  // Runs inside Close(); an error raised here abandons the close.
  virtual void FormClose() {}
  // A screenshot (F12) has been saved.
  virtual void ScreenshotSaved() {}
  const std::string& ScreenshotFolder() const { return screenshotFolder_; }

  // The window's close operation: runs FormClose; unless that ends with an
  // error the window closes and the loop ends after the running handler,
  // without another frame.  The caller's handler goes on to its end.
  void Close();
  // The application's terminate request: the loop ends after the messages
  // already queued, without another frame; FormClose does not run.
  void Terminate() { terminated_ = true; }

  bool Closed() const { return closed_; }
  bool Terminated() const { return terminated_; }

 private:
  bool closed_ = false;
  bool closing_ = false;
  bool terminated_ = false;
  std::string screenshotFolder_;
};

// Drives a level form; RunLevelProgram pumps it from the window's events,
// tests push characters and close requests and step it by hand.
class LevelHost {
 public:
  explicit LevelHost(LevelForm& form);
  ~LevelHost();  // tears the display down when Finish() has not run
  LevelHost(const LevelHost&) = delete;
  LevelHost& operator=(const LevelHost&) = delete;

  // FormCreate, window shown, display set up, DXDrawInitialize.  Returns
  // false when no window could be opened at all (the loop has then ended).
  bool Start();

  // Queued messages, handled in order at the start of the next Step().
  void PushChar(char key);
  void PushCloseRequest();
  // The window gained or lost the focus; losing it releases every held
  // key, stick and button of the level's input.
  void SetActive(bool active);
  bool Active() const { return active_; }
  // Alt+Enter: full screen <-> window.  The level sees nothing of it.
  void ToggleWindowMode();
  // F12: the level's picture as the player sees it, the 640 x 480 back
  // surface, saved as a new PNG file in the desktop's pictures folder
  // (sys::SaveScreenshot); then ScreenshotSaved.  A failure is one line on
  // standard error and nothing else.  Returns whether it was saved.
  bool SaveScreenshot();

  // One pass of the loop: every queued message, then, unless the loop has
  // ended, the idle pass (a timer tick when due) and the present of a frame
  // still waiting for the display.  Returns Running().
  bool Step();
  bool Running() const;

  // While the timer runs: microseconds until the loop's next wake (0: a
  // tick is due now), which lets the ticks of up to kLetTicksWaitMicros
  // after the next deadline wait and is never later than the moment the
  // display can take the next frame; the loop then steps until no tick is
  // due.  The ticks so run keep every rule of a tick run at its deadline
  // (TDXTimer::PlanWake); of them, only the last frame is shown.
  std::int64_t MicrosUntilWake();
  // The ticks due now of the run begun at the planned wake (0 while the
  // window is inactive): while there are any, the loop steps on without
  // reading the window's events.
  std::int64_t TicksOfTheRunDue();
  // Two wakes a refresh of a 60 Hz display (wakes cost more than ticks):
  // the loop wakes about 120 times a second instead of 1000, and a tick
  // runs at most 8 ms after its deadline when the system wakes the loop on
  // time.
  static constexpr std::int64_t kLetTicksWaitMicros = 8000;

  // Ends the loop's life: tears the display down (DXDrawFinalize).
  void Finish();

 private:
  struct Message {
    enum class Kind { kChar, kClose } kind;
    char key = 0;
  };
  void Handle(const Message& message);

  LevelForm& form_;
  std::deque<Message> queue_;
  bool started_ = false;
  bool finished_ = false;
  bool windowFailed_ = false;
  bool active_ = true;
  bool ranOutTold_ = false;
};

// The program entry of a level: window, display and the message loop until
// the level ends.  Returns the process exit code.
int RunLevelProgram(LevelForm& form);

}  // namespace trassa::game
