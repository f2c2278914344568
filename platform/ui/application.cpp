// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/fonts/fonts.h"
#include "platform/system/app_identity.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#include "platform/system/video_driver.h"
#include "platform/ui/form.h"
#include "platform/ui/pad_keys.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

namespace trassa::ui {
namespace {

// Drives the program from SDL's event queue: each event becomes a call on the form whose window it
// names, due timers fire, and forms that need it are repainted. Run starts the video, shows the
// main form and then loops, waiting for an event no longer than the next timer allows, emptying
// the queue and calling RunDueTimers, which ends with a paint pass. Forms and timers are held as
// plain pointers that are not owned here, so each must be removed before it is destroyed. A quit
// event sets terminated_, which ends the loop.
ShiftState ModifiersNow() {
  const SDL_Keymod mod = SDL_GetModState();
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  ShiftState s;
  s.shift = (mod & KMOD_SHIFT) != 0;
  s.ctrl = (mod & KMOD_CTRL) != 0;
  s.alt = (mod & KMOD_ALT) != 0;
  s.left = (buttons & SDL_BUTTON_LMASK) != 0;
  s.right = (buttons & SDL_BUTTON_RMASK) != 0;
  s.middle = (buttons & SDL_BUTTON_MMASK) != 0;
  return s;
}

// Keys not listed become Key::Other and are still delivered. Letters are matched by keycode, so
// they follow the keyboard layout and not the key's position.
Key KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    default: return Key::Other;
  }
}

// SDL gives a null driver name while no video runs, which counts as not X11.
bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

Application::Application() = default;
Application::~Application() = default;

Application& App() {
  static Application app;
  return app;
}

void Application::Initialize() {
  // Repeated calls do nothing, so Run may call this after the program already has. A failure is
  // remembered as well; only Shutdown clears it and allows another try.
  if (initialized_ || videoFailed_) return;
  // A click that activates the window also presses what lies under it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  sys::UseAppIdForWindows();
  const sys::VideoStart video = sys::StartVideo();
  if (!video.started) {
    // The failure is stored, not raised. An empty error means SDL came up only on a driver that
    // shows nothing, so the text is made here from whether a display variable is set.
    if (!video.error.empty())
      videoFailure_ = video.error;
    else
      videoFailure_ = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")
                          ? "no display could be reached (see DISPLAY and WAYLAND_DISPLAY)"
                          : "no display (neither DISPLAY nor WAYLAND_DISPLAY names one)";
    videoFailed_ = true;
    return;
  }
  videoFailure_.clear();
  initialized_ = true;
  // The error box is modal: nothing paints while it is up, so the windows
  // behind it are painted as the failed handler left them first.
  sys::SetErrorBoxBackdrop([this] {
    for (Form* f : forms_) f->ApplyGeometry();
    PaintDirtyForms();
  });
  // On X11 the window's picture goes up through the server's own shared
  // images; SDL would otherwise start a GL renderer for a window this small.
  if (OnX11()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  pads_ = std::make_unique<PadKeys>();
}

void Application::Shutdown() {
  // Also after a failed start: fonts may have been opened without video.
  videoFailed_ = false;
  // The callback captures `this` and paints the forms, so it is taken away before SDL stops.
  sys::SetErrorBoxBackdrop(nullptr);
  // Fonts and controllers are let go while SDL is still up; SDL_Quit comes after them.
  fonts::CloseAllFonts();
  pads_.reset();
  SDL_Quit();
  initialized_ = false;
}

void Application::SetClock(Clock clock) { clock_ = std::move(clock); }

// A clock set from outside replaces SDL's ticks for all timer decisions, so it must count
// milliseconds too.
std::uint64_t Application::Now() const { return clock_ ? clock_() : SDL_GetTicks64(); }

void Application::AddForm(Form* f) { forms_.push_back(f); }

void Application::RemoveForm(Form* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  // Minimize and the controller keys use mainForm_, so it must not outlive the form.
  if (mainForm_ == f) mainForm_ = nullptr;
}

void Application::AddTimer(Timer* t) { timers_.push_back(t); }

void Application::RemoveTimer(Timer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

void Application::Minimize() {
  if (mainForm_ && mainForm_->PlatformWindow() && mainForm_->PlatformWindow()->window)
    SDL_MinimizeWindow(mainForm_->PlatformWindow()->window);
}

void Application::RunDueTimers() {
  // Read once, so every timer of this pass is measured against the same moment however long the
  // handlers take.
  const std::uint64_t now = Now();
  // A handler may enable or disable timers (or end the program); work on a
  // snapshot and skip timers that went away or stopped meanwhile.
  const std::vector<Timer*> snapshot = timers_;
  for (Timer* t : snapshot) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    if (!t->Enabled() || t->Interval() <= 0 || t->Due() > now) continue;
    sys::RunHandler([t, now] { t->Fire(now); });
    if (terminated_) break;
  }
  // Done after the handlers, so a form they moved or changed is painted in its new state in this
  // same pass, also when the program is ending.
  for (Form* f : forms_) {
    f->ApplyGeometry();
    f->UpdateHover();
  }
  PaintDirtyForms();
}

int Application::MillisecondsToNextTimer() const {
  const std::uint64_t now = Now();
  // The wait is at most 100 ms, even with no timer. At now = 1000 a timer due at 1040 gives 40;
  // one due at 990 is lifted to 1000 and gives 0, where the unsigned subtraction would otherwise
  // wrap.
  std::uint64_t next = now + 100;
  for (const Timer* t : timers_)
    if (t->Enabled() && t->Interval() > 0) next = std::min(next, std::max(t->Due(), now));
  return static_cast<int>(next - now);
}

void Application::PaintDirtyForms() {
  for (Form* f : forms_) {
    if (f->Closed()) continue;
    // A form that needs both is only painted.
    if (f->NeedsPaint())
      f->PaintNow();
    else if (f->NeedsPresent())
      f->Present();
  }
}

// Empties the queue without waiting and fires no timers; those run only from RunDueTimers.
void Application::ProcessMessages() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
  PaintDirtyForms();
}

void Application::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  Form* form = nullptr;
  Uint32 windowId = 0;
  switch (e.type) {
    case SDL_QUIT: terminated_ = quitAsked_ = true; return;
    case SDL_WINDOWEVENT: windowId = e.window.windowID; break;
    case SDL_MOUSEMOTION: windowId = e.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: windowId = e.button.windowID; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: windowId = e.key.windowID; break;
    case SDL_TEXTINPUT: windowId = e.text.windowID; break;
    default:
      // A controller belongs to no window: its keys go to the main form
      // (SDL passes them on only while the program has the focus).
      if (pads_) {
        // Before Run has set a main form, the first registered form gets the keys.
        Form* target = mainForm_ != nullptr ? mainForm_ : forms_.empty() ? nullptr : forms_.front();
        for (const PadKeys::KeyChange& change : pads_->Translate(e)) {
          // Tested for each change, because the key before it may have closed the form.
          if (target == nullptr || target->Closed()) break;
          if (change.down)
            target->InjectKey(change.key);
          else
            target->InjectKeyUp(change.key);
        }
      }
      return;
  }
  for (Form* f : forms_) {
    const Form::Window* w = f->PlatformWindow();
    if (w && w->window && SDL_GetWindowID(w->window) == windowId) form = f;
  }
  // An event for a window that no longer belongs to a form is dropped.
  if (!form) return;
  // Returns false for other buttons and leaves `out` unset, so callers must leave before using it.
  auto button = [](Uint8 b, MouseButton& out) {
    if (b == SDL_BUTTON_LEFT) out = MouseButton::Left;
    else if (b == SDL_BUTTON_RIGHT) out = MouseButton::Right;
    else if (b == SDL_BUTTON_MIDDLE) out = MouseButton::Middle;
    else return false;
    return true;
  };
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: form->InjectActivate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: form->InjectActivate(false); break;
        case SDL_WINDOWEVENT_LEAVE: form->InjectMouseExit(); break;
        // The form's content has not changed here, so it is only marked to be shown again; the
        // next paint pass does it.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: form->MarkPresent(); break;
        case SDL_WINDOWEVENT_CLOSE: form->Close(); break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION: {
      int x = form->ToForm(e.motion.x), y = form->ToForm(e.motion.y);
      if (form->CaptureControl() && OnX11()) {
        // While the window follows the pointer, events queued before a move
        // carry places relative to the old position; the pointer's place on
        // the screen against the form's own idea of its place is exact.
        form->PointerPlace(x, y);
      }
      form->InjectMouseMove(x, y, ModifiersNow());
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      MouseButton b;
      if (!button(e.button.button, b)) break;
      // Capture keeps moves and the release coming when a drag leaves the window.
      SDL_CaptureMouse(SDL_TRUE);
      const int x = form->ToForm(e.button.x), y = form->ToForm(e.button.y);
      // SDL counts quick clicks on: 1 and 3 arrive as presses, 2 and 4 as double clicks, which
      // take the place of the press.
      if (b == MouseButton::Left && e.button.clicks >= 2 && e.button.clicks % 2 == 0)
        form->InjectDoubleClick(x, y, ModifiersNow());
      else
        form->InjectMouseDown(b, x, y, ModifiersNow());
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      MouseButton b;
      if (!button(e.button.button, b)) break;
      int x = form->ToForm(e.button.x), y = form->ToForm(e.button.y);
      if (OnX11()) form->PointerPlace(x, y);
      // Capture ends only when none of the three buttons is held, so letting go of the left one
      // during a right drag keeps it.
      if ((SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK)) == 0)
        SDL_CaptureMouse(SDL_FALSE);
      form->InjectMouseUp(b, x, y, ModifiersNow());
      break;
    }
    case SDL_KEYDOWN: {
      // The press does not reach the form, and holding the key saves one picture. Its release
      // still arrives as Key::Other.
      if (e.key.keysym.sym == SDLK_F12) {
        if (e.key.repeat == 0) form->SaveScreenshot();
        break;
      }
      ShiftState s = ModifiersNow();
      form->InjectKey(KeyOf(e.key.keysym.sym), s, e.key.repeat != 0);
      break;
    }
    case SDL_KEYUP: form->InjectKeyUp(KeyOf(e.key.keysym.sym)); break;
    case SDL_TEXTINPUT: form->InjectTextInput(e.text.text); break;
    default: break;
  }
}

bool Application::Run(Form& mainForm) {
  Initialize();
  mainForm_ = &mainForm;
  // Without a window (no display) the failure goes to the error box and
  // the program ends.
  if (!terminated_ && !sys::RunHandler([&] { mainForm.ShowWindow(); })) return false;
  while (!terminated_ && !mainForm.Closed()) {
    SDL_Event e;
    // At least 1 ms, since an overdue timer gives 0 and SDL would then only poll.
    if (SDL_WaitEventTimeout(&e, std::max(1, MillisecondsToNextTimer()))) {
      HandleEvent(&e);
      while (!terminated_ && !mainForm.Closed() && SDL_PollEvent(&e)) HandleEvent(&e);
    }
    // Checked again after the events, so no timer handler runs once the main form has closed.
    if (terminated_ || mainForm.Closed()) break;
    RunDueTimers();
  }
  // Reached on every way out of the loop, so a quit event closes the main form too.
  mainForm.Close();
  return true;
}

}  // namespace trassa::ui
