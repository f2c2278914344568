// SPDX-License-Identifier: GPL-3.0-or-later
// The obstacle that keeps coming from the right, the crash and the explosion.
#include "levels/obstacle.h"

#include "levels/level_form.h"
#include "levels/step_rule.h"
#include "platform/game/screen.h"

namespace trassa::levels {

namespace {
// The first column beyond the right edge: not drawn, cannot touch the
// motorcycle, and one short of the tier gate, so never standing at it.
constexpr double kRightEdgeX = game::kScreenWidth;
constexpr int kLooks = 8;
constexpr int kPatternsPerLook = 3;
constexpr double kCarAnimOffset = 8.978;
constexpr std::int32_t kCrashCost = 5;
constexpr std::int32_t kDoubleCrashCost = 10;

// The pit comes back 20 px right of its bridge, which overhangs it on both
// sides; the bridge's Y is anywhere its 120 px band allows.
constexpr double kPitX = 770;
constexpr double kPitY = 305;
constexpr double kBridgeX = 750;
constexpr int kBridgeYBase = 305;
constexpr int kBridgeBand = 120;
// A motorcycle more than this far above the bridge's top edge rides into the pit.
constexpr int kBridgeTopMargin = 40;
// ... and one whose bottom edge is lower than this above the bridge's bottom edge.
constexpr int kBridgeBottomMargin = 10;
constexpr int kCrashPose = 4;
constexpr int kCrashPoseFrames = 2;

void NewLook(TForm1& form) {
  form.state.CarAnimStart = kPatternsPerLook * form.random.Uniform(0, kLooks - 1);
}

double RespawnY(TForm1& form) {
  const ObstacleRespawn& r = form.config.respawn;
  return r.yBase + form.random.Uniform(0, r.ySpan);
}

void ReplacePitAndBridge(TForm1& form) {
  TCar& pit = *form.car;
  TMost& bridge = *form.most;
  pit.X = kPitX;
  pit.Y = kPitY;
  bridge.Y = kBridgeYBase + form.random.Uniform(0, kBridgeBand - bridge.Height);
  bridge.X = kBridgeX;
}
}  // namespace

void TCar::DoMove(int moveCount) { Form().config.obstacleMove(Form(), *this, moveCount); }

void TrafficCarMove(TForm1& form, TCar& car, int moveCount) {
  // The base step uses the speed the last car move left, or the throttle's
  // faster one set by the motorcycle earlier in this frame.
  car.game::TImageSprite::DoMove(moveCount);
  RaceState& s = form.state;
  car.AnimSpeed = s.AnimBase - kCarAnimOffset;
  car.AnimStart = s.CarAnimStart;
  car.AnimCount = kPatternsPerLook;
  // Faster than the road.
  if (Steps(s, StepPace::Every2nd)) car.X -= s.ScrollStep;
  if (-car.Width > car.X) {
    car.Y = RespawnY(form);
    car.X = kRightEdgeX;
    NewLook(form);  // shows from the next move on
  }
}

void PitMove(TForm1& form, TCar& pit, int moveCount) {
  pit.game::TImageSprite::DoMove(moveCount);
  RaceState& s = form.state;
  if (Steps(s, StepPace::Every3rd)) {
    pit.X -= s.ScrollStep;
    form.most->X -= s.ScrollStep;
  }
  if (-form.most->Width > pit.X) ReplacePitAndBridge(form);
}

void BarrierMove(TForm1& form, TCar& barrier, int moveCount) {
  barrier.game::TImageSprite::DoMove(moveCount);
  RaceState& s = form.state;
  if (Steps(s, StepPace::Every3rd)) barrier.X -= s.ScrollStep;
  if (-barrier.Width > barrier.X) {
    barrier.Y = RespawnY(form);
    barrier.X = kRightEdgeX;
    s.HitCount = 0;
  }
}

void CrashOnTouch(TForm1& form, game::TImageSprite& other) {
  if (&other != form.car) return;
  const LevelConfig& c = form.config;
  RaceState& s = form.state;
  TCar& car = *form.car;
  // Moved away in the same call, so one contact is one crash.
  car.X = kRightEdgeX;
  if (c.crashResetsHitCount) s.HitCount = 0;
  const bool police = s.CarAnimStart == c.doubleCostAnimStart;
  s.Lives -= police ? kDoubleCrashCost : kCrashCost;
  form.sound.Crash(police);
  car.Y = RespawnY(form);
  StartExplosion(form);
  if (c.newLookOnCrash) NewLook(form);
  if (s.Lives <= 0) form.GameOver();
}

// Every sprite the motorcycle touches is tested, the road on every frame, so
// the second test is in force whenever the bridge has passed the motorcycle,
// until the pit comes back at the right edge.
void PitContact(TForm1& form, game::TImageSprite& other) {
  const game::TImageSprite& m = *form.moto;
  const game::TImageSprite& b = *form.most;
  bool crash = false;
  if (&other == form.car && b.Y - kBridgeTopMargin > m.Y)
    crash = true;
  else if (m.Y + m.Height > b.Y + b.Height - kBridgeBottomMargin && m.X > b.X)
    crash = true;
  if (!crash) return;
  form.sound.PitFall();
  form.moto->AnimStart = kCrashPose;  // drawn this frame; the next move recomputes it
  form.moto->AnimCount = kCrashPoseFrames;
  ReplacePitAndBridge(form);
  StartExplosion(form);
  form.state.Lives -= kCrashCost;
  // An empty bar still rides on here; the next crash ends the game.
  if (form.state.Lives < 0) form.GameOver();
}

// A crash during a running explosion restarts it at the new place; it does
// not follow the motorcycle.
void StartExplosion(TForm1& form) {
  const ExplosionSettings& e = form.config.explosion;
  TBang& bang = *form.bang;
  const game::TImageSprite& m = *form.moto;
  bang.Visible = true;
  bang.AnimStart = 0;
  bang.AnimPos = 0;
  bang.X = m.X + m.Width + e.dxFromMotoRight;
  bang.Y = m.Y + e.dy;
  bang.SetZ(1);  // above everything at Z 0, from now on
  bang.AnimCount = e.animCount;
  bang.AnimSpeed = form.state.AnimBase - e.speedOffset;
}

}  // namespace trassa::levels
