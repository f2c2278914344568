// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the race: one tick of the game timer, and the frame's picture.
#include "levels/ghost.h"
#include "levels/hud_text.h"
#include "levels/level_form.h"
#include "levels/step_rule.h"
#include "platform/game/canvas.h"
#include "platform/game/input.h"
#include "platform/game/screen.h"

namespace trassa::levels {

namespace {
constexpr const char* kTextFont = "Comic Sans MS";
// Once the finish is reached an obstacle still right of the visible area is
// held here, so no new one comes into view.
constexpr double kParkedX = 700;
// The rightmost column on screen.
constexpr double kLastVisibleX = game::kScreenWidth - 1;

// The big texts over the race ("Финиш", "Конец игры"): plain yellow letters
// of the given size on no background.
void UseBannerFont(game::TCanvas& canvas, int size) {
  canvas.Font.Color = game::clYellow;
  canvas.Brush.Style = game::TBrushStyle::bsClear;
  canvas.Font.Size = size;
  canvas.Font.Name = kTextFont;
  canvas.Font.Style = 0;
}
}  // namespace

// The order matters: the motorcycle and everything moved before the road see
// the previous frame's counter; the tier test sees the obstacle after this
// frame's moves.  The frame draws nothing here: the clear of the back surface
// and the sprite draw are noted where they stand in the frame (the sprites as
// they are after the tier choice, before the finish steps move or show any),
// the finish banner and the on-screen display by their steps, and the frame
// is composed from that by DXDrawCompose when it is shown.
void TForm1::DXTimerTimer(int /*lagCount*/) {
  if (!DXDraw.CanDraw() || !spritesReady_) return;
  picture_.NewFrame();
  DXInput.Update();
  DXSpriteEngine.Move(1);
  DXSpriteEngine.Dead();
  ChooseSpeedTier(state, FrameRate(), car->X);
  sound.EngineLoad(DXInput.States[game::isRight], TierOf(state));
  DXSpriteEngine.TakePicture(picture_.sprites);
  if (state.Finished) FinishSteps();
  const std::int32_t distanceBefore = state.DistanceLeft;
  AllMove();
  // The best run is looked at only after the race's own steps, and only
  // read from them: it changes nothing of the race.
  if (ghost_ != nullptr && ghostShown_) ghost_->AfterFrame(*this, distanceBefore, picture_);
  DXDraw.Flip();
}

// The frame's steps that draw, in their order: the clear, the sprites, the
// finish banner, the on-screen display, and the texts that go over the last
// frame of a race that ended or stands.  What the game adds goes in between:
// the best run's ghost over the sprites, the split time with the display,
// a watched replay's mark.
void TForm1::DXDrawCompose() {
  DXDraw.Fill(0);
  game::TDXSpriteEngine::DrawPicture(picture_.sprites, DXDraw.Surface());
  DrawGhost();
  if (picture_.finishBanner) DrawFinishBanner();
  DrawHud();
  DrawReplayMark();
  if (picture_.gameOverTexts) DrawGameOverTexts();
  if (picture_.pauseText) DrawPauseText();
}

void TForm1::FinishSteps() {
  if (config.finishBanner) picture_.finishBanner = true;
  if (state.DistanceLeft < 0) state.DistanceLeft = 0;
  finish1->Visible = true;
  if (car->X > kLastVisibleX) {
    car->X = kParkedX;
    if (most) most->X = kParkedX;  // the bridge stays with its pit
  }
}

void TForm1::GameOver() {
  sound.GameOver();
  // Drawn over the whole frame (after its on-screen display), so the clear
  // that follows the moves does not take them away.
  picture_.gameOverTexts = true;
  DXTimer.SetEnabled(false);
}

void TForm1::DrawFinishBanner() {
  game::TCanvas canvas = DXDraw.Canvas();
  UseBannerFont(canvas, 70);
  TextOutWithin(canvas, 150, 5, sys::Tr(kFinishText), LimitsOf(config.hud).banner);
  canvas.Release();
}

void TForm1::DrawGameOverTexts() {
  game::TCanvas canvas = DXDraw.Canvas();
  UseBannerFont(canvas, 40);
  TextOutWithin(canvas, 200, 150, sys::Tr(kGameOverText), LimitsOf(config.hud).banner);
  canvas.Font.Color = game::clWhite;
  canvas.Font.Size = 20;
  TextOutWithin(canvas, 250, 210, sys::Tr(kPressEscText), LimitsOf(config.hud).banner);
  canvas.Release();
}

}  // namespace trassa::levels
