// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/level_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/codec/picture.h"
#include "platform/game/internal/frame_scaler.h"
#include "platform/game/internal/input_devices.h"
#include "platform/game/internal/key_codes.h"
#include "platform/game/internal/time_slice.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#include "platform/system/screenshots.h"

namespace trassa::game {

LevelForm::LevelForm(const LevelOptions& options)
    : DXDraw(options.displayMode, options.clock != nullptr ? *options.clock : SteadyClock()),
      DXImageList1(&DXDraw),
      DXTimer(options.clock != nullptr ? *options.clock : SteadyClock()) {
  DXDraw.SetWindowTitle(options.windowTitle);
  screenshotFolder_ = options.screenshotFolder;
  DXDraw.OnInitialize = [this] { sys::RunHandler([this] { DXDrawInitialize(); }); };
  DXDraw.OnFinalize = [this] { sys::RunHandler([this] { DXDrawFinalize(); }); };
  DXTimer.OnTimer = [this](int lagCount) { sys::RunHandler([this, lagCount] { DXTimerTimer(lagCount); }); };
  DXDraw.OnCompose = [this] { sys::RunHandler([this] { DXDrawCompose(); }); };
  DXInput.UseTape(&Tape);
  DXTimer.UseTape(&Tape);
}

LevelForm::~LevelForm() = default;

void LevelForm::Close() {
  // A Close() from within FormClose is part of the close already running.
  if (closed_ || closing_) return;
  closing_ = true;
  const bool completed = sys::RunHandler([this] { FormClose(); });
  closing_ = false;
  if (completed) closed_ = true;
}

LevelHost::LevelHost(LevelForm& form) : form_(form) {}

LevelHost::~LevelHost() {
  if (started_) Finish();
}

bool LevelHost::Start() {
  if (started_) return !windowFailed_;
  started_ = true;
  sys::RunHandler([this] { form_.FormCreate(); });
  if (!form_.DXDraw.OpenWindow()) {
    windowFailed_ = true;
    return false;
  }
  // A display that cannot be set up has shown its error; the window stays
  // open and empty, and typed keys still reach the level.
  form_.DXDraw.Initialize();
  return true;
}

void LevelHost::PushChar(char key) { queue_.push_back({Message::Kind::kChar, key}); }
void LevelHost::PushCloseRequest() { queue_.push_back({Message::Kind::kClose, 0}); }

void LevelHost::SetActive(bool active) {
  active_ = active;
  form_.DXInput.SetApplicationActive(active);
}

bool LevelHost::Running() const {
  return started_ && !finished_ && !windowFailed_ && !form_.Closed() && !form_.Terminated();
}

void LevelHost::Handle(const Message& message) {
  switch (message.kind) {
    case Message::Kind::kChar: {
      char key = message.key;
      if (form_.Tape.Playing()) {
        sys::RunHandler([this, key] { form_.WatcherKeyPress(key); });
        break;
      }
      form_.Tape.Typed(key);
      sys::RunHandler([this, &key] { form_.FormKeyPress(key); });
      break;
    }
    case Message::Kind::kClose:
      form_.Close();
      break;
  }
}

bool LevelHost::Step() {
  if (!started_ || finished_ || windowFailed_) return false;
  // Messages queued before a terminate request are still handled; a closed
  // window takes no more.
  while (!queue_.empty() && !form_.Closed()) {
    const Message message = queue_.front();
    queue_.pop_front();
    Handle(message);
  }
  queue_.clear();
  if (!Running()) return false;
  TapeDeck& tape = form_.Tape;
  if (tape.Playing() && tape.Held()) {
    form_.DXDraw.PresentPending();
    return Running();
  }
  // The tape's characters that came before the next frame, as they came:
  // also while the timer is off (the race's own pause and its resume).
  while (Running()) {
    const std::optional<char> due = tape.DueCharacter();
    if (!due) break;
    char key = *due;
    sys::RunHandler([this, &key] { form_.FormKeyPress(key); });
  }
  if (!Running()) return false;
  // A tape that cannot end the level: its timer is off with none of the
  // tape's characters due (nothing can switch it on again), or the level
  // runs on long past the tape's end.  The level is told once.
  if (tape.Playing() && !ranOutTold_ &&
      (!form_.DXTimer.Enabled() || (tape.AllTyped() && tape.FramesPastEnd() >= LevelForm::kTapeRunOutFrames))) {
    ranOutTold_ = true;
    sys::RunHandler([this] { form_.TapeRanOut(); });
    if (!Running()) return false;
  }
  form_.DXInput.SetApplicationActive(active_);
  // Of the ticks run back to back after a wake only the last frame goes to
  // the screen: the picture is as new as the wake.
  TDXTimer& timer = form_.DXTimer;
  const bool moreDue = TicksOfTheRunDue() > 1;
  form_.DXDraw.HoldPresents(moreDue);
  timer.Idle(active_);
  form_.DXDraw.HoldPresents(false);
  // The newest frame, if the display could not take it when it was composed.
  if (!moreDue) form_.DXDraw.PresentPending();
  return Running();
}

std::int64_t LevelHost::TicksOfTheRunDue() {
  TDXTimer& timer = form_.DXTimer;
  // A held tape runs no tick (Step), so none is due.
  if (form_.Tape.Playing() && form_.Tape.Held()) return 0;
  return active_ || !timer.ActiveOnly ? timer.TicksOfTheRunDue() : 0;
}

std::int64_t LevelHost::MicrosUntilWake() {
  return form_.DXTimer.PlanWake(kLetTicksWaitMicros, form_.DXDraw.MicrosUntilPresent());
}

void LevelHost::ToggleWindowMode() { form_.DXDraw.SetFullScreen(!form_.DXDraw.FullScreen()); }

bool LevelHost::SaveScreenshot() {
  const Surface565& surface = form_.DXDraw.Surface();
  codec::RgbaPicture picture;
  if (!surface.Empty()) {
    // The screen's own widening of the 16-bit pixels, into RGBA bytes.
    internal::Rgb565Tables tables;
    tables.Set(0xFFu, 0xFF00u, 0xFF0000u);
    picture.width = surface.Width();
    picture.height = surface.Height();
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    std::size_t at = 0;
    for (const std::uint16_t pixel : surface.Pixels()) {
      const std::uint32_t rgb = tables.Convert(pixel);
      picture.rgba[at++] = static_cast<std::uint8_t>(rgb);
      picture.rgba[at++] = static_cast<std::uint8_t>(rgb >> 8);
      picture.rgba[at++] = static_cast<std::uint8_t>(rgb >> 16);
      picture.rgba[at++] = 255;
    }
  }
  if (!sys::SaveScreenshot(form_.ScreenshotFolder(), codec::EncodeOpaquePng(picture))) return false;
  sys::RunHandler([this] { form_.ScreenshotSaved(); });
  return true;
}

void LevelHost::Finish() {
  if (finished_) return;
  finished_ = true;
  form_.DXDraw.Finalize();
}

namespace {
// The longest wait for a message while nothing ticks.
constexpr std::int64_t kIdleWaitMs = 20;
// The tick loop's time slice: a tick with its compose takes well under a
// millisecond, so the loop is let on after its sleep before other work's
// slice runs out.
constexpr std::int64_t kTickSliceMicros = 250;

void Translate(const SDL_Event& event, LevelHost& host, LevelForm& form, internal::InputDevices& devices) {
  switch (event.type) {
    case SDL_QUIT:
      host.PushCloseRequest();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: host.PushCloseRequest(); break;
        // The last presented frame stays on screen while no frame runs.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (form.DXDraw.CanDraw()) form.DXDraw.Repaint();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: host.SetActive(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          // Releases every held key and button: their releases made
          // elsewhere never reach us.
          host.SetActive(false);
          break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      form.DXDraw.Restore();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      // Alt+Enter is the window's, not the level's: it types nothing.
      if (down && internal::IsWindowModeToggle(event.key.keysym.scancode, event.key.keysym.mod)) {
        if (event.key.repeat == 0) host.ToggleWindowMode();
        break;
      }
      if (down && event.key.keysym.scancode == SDL_SCANCODE_F12 && event.key.repeat == 0) host.SaveScreenshot();
      form.DXInput.Keyboard.SetKey(internal::VirtualKeyFromScancode(event.key.keysym.scancode), down);
      if (down)
        for (char c : internal::CharsFromKeyDown(event.key.keysym.scancode, event.key.keysym.mod)) host.PushChar(c);
      break;
    }
    case SDL_TEXTINPUT:
      if (!internal::ModsSuppressText(SDL_GetModState()))
        for (char c : internal::CharsFromText(event.text.text)) host.PushChar(c);
      break;
    default:
      // Joysticks and game controllers; their command buttons type as keys.
      for (char c : devices.Translate(event, host.Active())) host.PushChar(c);
      break;
  }
}
}  // namespace

int RunLevelProgram(LevelForm& form) {
  // The ticks run on this thread.
  internal::AskForShortTimeSlices(kTickSliceMicros);
  LevelHost host(form);
  if (!host.Start()) {
    SDL_Quit();
    return 1;
  }
  SDL_StartTextInput();
  internal::InputDevices devices(form.DXInput);
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Translate(event, host, form, devices);
    if (!host.Step()) break;
    // The rest of the run follows at once; what happens meanwhile is read
    // after it (a run takes well under a millisecond).
    bool running = true;
    while (running && host.TicksOfTheRunDue() > 0) running = host.Step();
    if (!running) break;
    // While ticking, until the wake the timer plans: a few milliseconds of
    // ticks at a time, or the next present, whichever comes first (a wake
    // costs more than a tick).  With nothing to tick, until the next
    // message or the next present of a waiting frame, whichever comes first.
    // A watched replay the watcher holds runs nothing until let go.
    if (!form.DXTimer.Enabled() || !host.Active() || (form.Tape.Playing() && form.Tape.Held())) {
      const std::int64_t present = form.DXDraw.MicrosUntilPresent();
      const std::int64_t wait = present < 0 ? kIdleWaitMs : std::min<std::int64_t>(kIdleWaitMs, (present + 999) / 1000);
      if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    } else {
      const std::int64_t wait = host.MicrosUntilWake();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
  }
  host.Finish();
  // Closes SDL's own connections (input methods, the session bus) before exit.
  SDL_Quit();
  return 0;
}

}  // namespace trassa::game
