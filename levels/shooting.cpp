// SPDX-License-Identifier: GPL-3.0-or-later
// The projectile of the level that shoots, and the barrier's second
// explosion.  One projectile exists; every shot re-uses it.
#include "levels/level_form.h"
#include "levels/step_rule.h"
#include "platform/game/rounding.h"

namespace trassa::levels {

namespace {
// Rest position, inside the motorcycle's picture; Y 0 is far above any
// barrier, so a resting projectile never touches one.
constexpr double kRestX = 150;
constexpr double kRestY = 0;
// A shot past this X has left the screen: a miss.
constexpr double kMissX = 670;
// One pixel a flight step.
constexpr StepPace kFlightPace = StepPace::Every2nd;

// The barrier's explosion: placed off the barrier where it was hit, above
// everything else, three patterns; it ends once its position rounds to 3.
constexpr double kBlastDx = -40;
constexpr double kBlastDy = -10;
constexpr int kBlastPatterns = 3;
constexpr double kBlastSpeedOffset = 8.955;
constexpr int kBlastEndsAtRounded = 3;
constexpr int kBlastZ = 1;
// A shot-down barrier comes back further right than one that left the
// screen or was crashed into.
constexpr double kBarrierBackX = 700;
constexpr std::int16_t kHitsToBlow = 2;

void ResetProjectile(TFire& fire, RaceState& state) {
  fire.X = kRestX;
  state.FireActive = false;
  fire.Visible = false;
  fire.Y = kRestY;
}
}  // namespace

// Moved before the explosions, the motorcycle, the barrier and the road: it
// sees the frame counter and the explosion as the previous frame left them.
void TFire::DoMove(int moveCount) {
  TImageSprite::DoMove(moveCount);
  TForm1& f = Form();
  RaceState& s = f.state;
  if (s.FireActive && Steps(s, kFlightPace)) {
    Visible = true;
    X += 1;
  }
  if (X > kMissX) {
    ResetProjectile(*this, s);
    s.HitCount = 0;
  }
  // Holds on every frame from the first position above 2.5 until the base
  // step stops the explosion at 2: the barrier is put back on each of them.
  if (game::RoundHalfEven(f.bang2->AnimPos) == kBlastEndsAtRounded) {
    f.bang2->Visible = false;
    const ObstacleRespawn& r = f.config.respawn;
    f.car->Y = r.yBase + f.random.Uniform(0, r.ySpan);
    f.car->X = kBarrierBackX;
    ResetProjectile(*this, s);
    s.HitCount = 0;
  }
  if (s.HitCount == kHitsToBlow) s.HitCount = 0;
  Collision();
}

// Hidden projectiles take part too: a launched one hits before its first
// flight step when the barrier covers the rest position.
void TFire::DoCollision(game::TImageSprite& other) {
  TForm1& f = Form();
  if (&other != f.car) return;
  RaceState& s = f.state;
  ResetProjectile(*this, s);
  ++s.HitCount;
  if (s.HitCount != kHitsToBlow) {
    f.sound.BarrierHit();
    return;
  }
  f.sound.Explosion();
  TBang2& blast = *f.bang2;
  blast.Visible = true;
  blast.AnimStart = 0;
  blast.AnimPos = 0;
  blast.X = other.X + kBlastDx;
  blast.Y = other.Y + kBlastDy;
  blast.SetZ(kBlastZ);
  blast.AnimCount = kBlastPatterns;
  blast.AnimSpeed = s.AnimBase - kBlastSpeedOffset;
}

}  // namespace trassa::levels
