// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/step_rule.h"

namespace trassa::levels {

namespace {
// The obstacle's X at which a tier is chosen.
constexpr double kTierGate = 641.0;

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
