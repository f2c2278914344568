#include "platform/game/level_host.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/game/internal/input_devices.h"
#include "platform/game/internal/key_codes.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"

namespace trassa::game {

LevelForm::LevelForm(const LevelOptions& options)
    : DXDraw(options.displayMode),
      DXImageList1(&DXDraw),
      DXSpriteEngine(&DXDraw),
      DXTimer(options.clock != nullptr ? *options.clock : SteadyClock()) {
  DXDraw.OnInitialize = [this] { sys::RunHandler([this] { DXDrawInitialize(); }); };
  DXDraw.OnFinalize = [this] { sys::RunHandler([this] { DXDrawFinalize(); }); };
  DXTimer.OnTimer = [this](int lagCount) { sys::RunHandler([this, lagCount] { DXTimerTimer(lagCount); }); };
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
  form_.DXInput.SetApplicationActive(active_);
  form_.DXTimer.Idle(active_);
  return Running();
}

void LevelHost::Finish() {
  if (finished_) return;
  finished_ = true;
  form_.DXDraw.Finalize();
}

namespace {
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
          if (form.DXDraw.CanDraw()) form.DXDraw.Flip();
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
    if (!form.DXTimer.Enabled() || !host.Active()) {
      // Nothing to tick: wait for the next message instead of spinning.
      SDL_WaitEventTimeout(nullptr, 20);
    } else if (const std::int64_t wait = form.DXTimer.MicrosUntilDue(); wait > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
  }
  host.Finish();
  // Closes SDL's own connections (input methods, the session bus) before exit.
  SDL_Quit();
  return 0;
}

}  // namespace trassa::game
