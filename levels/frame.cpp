// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the race: one tick of the game timer.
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

int TForm1::FrameRate() const { return frameRateOverride ? *frameRateOverride : DXTimer.FrameRate(); }

// The order matters: the motorcycle and everything moved before the road see
// the previous frame's counter; the tier test sees the obstacle after this
// frame's moves; texts drawn during the moves would be cleared by the fill,
// so the game-over texts are drawn last.
void TForm1::DXTimerTimer(int /*lagCount*/) {
  if (!DXDraw.CanDraw() || !spritesReady_) return;
  DXInput.Update();
  DXSpriteEngine.Move(1);
  DXSpriteEngine.Dead();
  DXDraw.Fill(0);
  ChooseSpeedTier(state, FrameRate(), car->X);
  sound.EngineLoad(DXInput.States[game::isRight], TierOf(state));
  DXSpriteEngine.Draw();
  if (state.Finished) FinishSteps();
  AllMove();
  if (gameOverTextsPending_) {
    DrawGameOverTexts();
    gameOverTextsPending_ = false;
  }
  DXDraw.Flip();
}

void TForm1::FinishSteps() {
  if (config.finishBanner) {
    game::TCanvas canvas = DXDraw.Canvas();
    UseBannerFont(canvas, 70);
    TextOutWithin(canvas, 150, 5, sys::Tr(kFinishText), LimitsOf(config.hud).banner);
    canvas.Release();
  }
  if (state.DistanceLeft < 0) state.DistanceLeft = 0;
  finish1->Visible = true;
  if (car->X > kLastVisibleX) {
    car->X = kParkedX;
    if (most) most->X = kParkedX;  // the bridge stays with its pit
  }
}

void TForm1::GameOver() {
  sound.GameOver();
  gameOverTextsPending_ = true;
  DXTimer.SetEnabled(false);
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
