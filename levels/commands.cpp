// SPDX-License-Identifier: GPL-3.0-or-later
// Typed commands, handled between frames (also while the timer is off).
#include "levels/hud_leave.h"
#include "levels/hud_text.h"
#include "levels/level_form.h"
#include "platform/game/canvas.h"
#include "platform/system/program_start.h"
#include "shared/chain_files.h"
#include "shared/race_lock.h"

namespace trassa::levels {

namespace {
// The P key with the Latin and the Russian layout, without and with Shift;
// the Cyrillic letters by their Windows-1251 codes.
constexpr unsigned char kPauseKeys[] = {'p', 'P', 231, 199};
// The G key so (п, П).
constexpr unsigned char kGhostKeys[] = {'g', 'G', 239, 207};
constexpr unsigned char kCtrlF = 6;
constexpr unsigned char kSpace = 32;
constexpr unsigned char kEsc = 27;
// The hidden shortcut to the finish, in this order; none of them is a key
// of another command.
constexpr unsigned char kShortcut1 = 'j';
constexpr unsigned char kShortcut2 = 'u';
constexpr unsigned char kShortcut3 = 'm';
constexpr std::int32_t kShortcutDistance = 100;
constexpr std::int32_t kShortcutMinutes = 10;

// The projectile leaves 20 px below the motorcycle's top edge.
constexpr double kFireBelowMoto = 20;

}  // namespace

bool IsPauseKey(unsigned char key) {
  for (unsigned char pauseKey : kPauseKeys)
    if (key == pauseKey) return true;
  return false;
}

bool IsGhostKey(unsigned char key) {
  for (unsigned char ghostKey : kGhostKeys)
    if (key == ghostKey) return true;
  return false;
}

void TForm1::DrawPauseText() {
  game::TCanvas canvas = DXDraw.Canvas();
  canvas.Font.Color = game::clYellow;
  canvas.Brush.Style = game::TBrushStyle::bsClear;
  canvas.Font.Style = game::fsBold;
  canvas.Font.Size = kPauseTextSize;
  TextOutWithin(canvas, kPauseTextX, kPauseTextY, sys::Tr(kPauseText), LimitsOf(config.hud).pauseText);
  canvas.Release();
}

void TForm1::FormKeyPress(char& typed) {
  const auto key = static_cast<unsigned char>(typed);
  // Not a command of the race: the race never sees it.
  if (IsGhostKey(key)) SwitchGhost();
  // Each character belongs to at most one command, so the order of the
  // tests shows only in which commands a level has.
  for (KeyCommand command : config.hud.commands) {
    switch (command) {
      case KeyCommand::Pause:
        if (!IsPauseKey(key)) break;
        if (DXTimer.Enabled()) {
          if (config.hud.pauseText) {
            // Drawn over the last frame and shown at once, so the player sees
            // why the race stands; the next frame draws everything anew.
            picture_.pauseText = true;
            DXDraw.Flip();
          }
          DXTimer.SetEnabled(false);
          sound.Pause();
        } else if (!FinishLineGone(*this)) {
          // A level whose finish line has gone is over; its hand-off has
          // failed if the window is still open, and frames would only
          // repeat the failure (and its error box) on every frame.
          DXTimer.SetEnabled(true);
          sound.Resume();
        }
        break;
      case KeyCommand::ShowFps:
        if (key == kCtrlF) state.ShowFps = !state.ShowFps;
        break;
      case KeyCommand::Fire:
        if (key != kSpace || fire == nullptr || moto == nullptr) break;
        state.FireActive = true;
        fire->Y = moto->Y + kFireBelowMoto;
        sound.Shot();
        break;
      case KeyCommand::Escape:
        if (key != kEsc) break;
        // The race is given up: nothing is handed on, the close handler
        // does not run, and the launcher comes back (not for a level
        // played in this process alone, which only ends).
        ReleasePicturesOnce(*this);
        DXSpriteEngine.Dead();
        Terminate();
        if (kind_ == RunKind::kSimulated) break;
        shared::LeaveRace();
        sys::StartProgram(shared::kLauncherProgram, sys::IfMissing::kIgnore);
        break;
      case KeyCommand::Shortcut:
        if (key == kShortcut1) state.ShortcutStep1 = true;
        if (key == kShortcut2 && state.ShortcutStep1) state.ShortcutStep2 = true;
        if (key == kShortcut3 && state.ShortcutStep1 && state.ShortcutStep2) {
          state.DistanceLeft = kShortcutDistance;
          state.ClockMinutes = kShortcutMinutes;
        }
        break;
    }
  }
}

}  // namespace trassa::levels
