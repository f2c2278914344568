// SPDX-License-Identifier: GPL-3.0-or-later
// The player's motorcycle.  It keeps its X; steering moves it across the road
// band, and the throttle shows speed by pushing the world further left.
#include "levels/level_form.h"
#include "levels/step_rule.h"
#include "platform/game/input.h"

namespace trassa::levels {

namespace {
// Animation speeds are AnimBase minus these, so the faster tiers animate
// faster per frame.
constexpr double kRideAnimOffset = 8.989;
constexpr double kThrottleAnimOffset = 8.98;
// Patterns: 0-1 straight, 2-3 steering up, 4-5 steering down.
constexpr int kStraightPose = 0;
constexpr int kUpPose = 2;
constexpr int kDownPose = 4;
constexpr int kPoseFrames = 2;
// The band: the bottom edge stays between 11 px below the road's top edge and
// 6 px above its bottom edge.
constexpr int kBandTopInset = 6 + 5;
constexpr int kBandBottomInset = 6;

// Pixels of one steering step on this frame: up to three conditions hold.
int SteerPixels(const RaceState& s) {
  int pixels = 0;
  if (Steps(s, StepPace::Every5th)) ++pixels;
  if (Steps(s, StepPace::Every5th) && s.FastTier) ++pixels;
  if (Steps(s, StepPace::Every3rd) && s.FastestTier) ++pixels;
  return pixels;
}
}  // namespace

void TMoto::DoMove(int moveCount) {
  TImageSprite::DoMove(moveCount);  // advances by the speed the last frame left
  TForm1& f = Form();
  RaceState& s = f.state;
  const game::TDXInputStates& input = f.DXInput.States;

  AnimSpeed = s.AnimBase - kRideAnimOffset;
  AnimStart = kStraightPose;
  AnimCount = kPoseFrames;

  if (input[game::isRight]) {
    ++s.DistanceTicks;
    AnimSpeed = s.AnimBase - kThrottleAnimOffset;
    if (f.config.throttleSpinsCar) f.car->AnimSpeed = s.AnimBase - f.config.throttleCarAnimOffset;
    for (const PushRow& row : f.config.throttlePushes) {
      if (!Steps(s, row.pace)) continue;
      if (row.needsFinished && !s.Finished) continue;
      if (row.needsFastTier && !s.FastTier) continue;
      f.SpriteOf(row.target)->X -= row.byScrollStep ? s.ScrollStep : 1;
    }
  }
  // Up and down held together: both run, Y stays, the down pose wins.
  if (input[game::isUp]) {
    AnimStart = kUpPose;
    AnimCount = kPoseFrames;
    Y -= SteerPixels(s);
  }
  if (input[game::isDown]) {
    AnimStart = kDownPose;
    AnimCount = kPoseFrames;
    Y += SteerPixels(s);
  }

  const game::TImageSprite& r = *f.road;
  const double upper = r.Y + kBandTopInset - Height;
  if (upper > Y) Y = upper;
  const double lower = r.Height + r.Y - Height - kBandBottomInset;
  if (Y > lower) Y = lower;

  Collision();
}

void TMoto::DoCollision(game::TImageSprite& other) { Form().config.contact(Form(), other); }

}  // namespace trassa::levels
