#include "levels/step_rule.h"

namespace trassa::levels {

namespace {
constexpr double kTierGate = 641.0;
constexpr int kNormalAbove = 700;
constexpr int kFastAbove = 400;
}  // namespace

void ChooseSpeedTier(RaceState& state, int frameRate, double obstacleX) {
  const bool atGate = obstacleX == kTierGate;
  if (frameRate > kNormalAbove && atGate) {
    state.TickBase = 30;
    state.AnimBase = 9.0;
    state.FastTier = false;
    state.FastestTier = false;
    state.ScrollStep = 1;
  }
  if (frameRate > kFastAbove && frameRate < kNormalAbove && atGate) {
    state.TickBase = 29;
    state.AnimBase = 9.013;
    state.FastTier = true;
    state.FastestTier = false;
    state.ScrollStep = 1;
  }
  if (frameRate < kFastAbove && atGate) {
    state.TickBase = 29;
    state.AnimBase = 9.023;
    state.FastestTier = true;
    state.ScrollStep = 2;
  }
}

}  // namespace trassa::levels
