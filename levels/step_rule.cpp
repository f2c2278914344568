// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/step_rule.h"

#include "platform/game/screen.h"

namespace trassa::levels {

namespace {
// The obstacle's X at which a tier is chosen: 641, one column right of the
// first column beyond the screen, where an obstacle comes back (and so
// never stands at the gate).
constexpr double kTierGate = game::kScreenWidth + 1.0;

bool Chooses(const SpeedTier& tier, int frameRate) {
  return (!tier.rateAbove || frameRate > *tier.rateAbove) && (!tier.rateBelow || frameRate < *tier.rateBelow);
}

void Apply(const SpeedTier& tier, RaceState& state) {
  state.TickBase = tier.tickBase;
  state.AnimBase = tier.animBase;
  if (tier.fastTier) state.FastTier = *tier.fastTier;
  state.FastestTier = tier.fastestTier;
  state.ScrollStep = tier.scrollStep;
}
}  // namespace

void ChooseSpeedTier(RaceState& state, int frameRate, double obstacleX) {
  if (obstacleX != kTierGate) return;
  for (const SpeedTier* tier : kSpeedTiers)
    if (Chooses(*tier, frameRate)) Apply(*tier, state);
}

}  // namespace trassa::levels
