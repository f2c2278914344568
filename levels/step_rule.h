// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The step rule every move of the race is paced by, and the speed tiers that
// choose its base from the measured frame rate.
#include <cstdint>
#include <optional>

#include "levels/race_state.h"
#include "platform/audio/sound_events.h"

namespace trassa::levels {

// The paces of the step rule: a move of pace P steps on the frames on which
// FrameCounter is a multiple of TickBase - P.  Each is named after its
// modulus at the normal tier's TickBase 30; at TickBase 29 every modulus is
// one less, so Every2nd steps on every frame there.
enum class StepPace : int {
  Every30th = 0,   // the sky
  Every12th = 18,  // the throttle's push of the back layer
  Every11th = 19,  // the back layer
  Every5th = 25,   // steering
  Every4th = 26,   // most of the throttle's pushes
  Every3rd = 27,   // the road and what is fixed to it
  Every2nd = 28,   // the traffic car and the projectile
};

// True on the frames on which FrameCounter is a multiple of TickBase - pace.
// The modulus is signed (TickBase 0, left by a failed start-up, gives negative
// moduli, which behave like their absolute value); a modulus of 0 never steps
// rather than dividing by zero.
inline bool Steps(const RaceState& state, StepPace pace) {
  const int modulus = static_cast<int>(state.TickBase) - static_cast<int>(pace);
  if (modulus == 0) return false;
  return static_cast<int>(state.FrameCounter) % modulus == 0;
}

// A speed tier: the frame rates that choose it, and the values it sets all
// at once when chosen.
struct SpeedTier {
  // Chosen when FrameRate is above rateAbove and below rateBelow; an empty
  // bound does not limit.  The bounds themselves match no tier.
  std::optional<int> rateAbove{};
  std::optional<int> rateBelow{};
  std::uint8_t tickBase = 0;
  double animBase = 0.0;           // the nearest doubles to the decimal values
  std::optional<bool> fastTier{};  // empty: FastTier is left as it was
  bool fastestTier = false;
  std::int32_t scrollStep = 0;
};

// The race starts with the normal tier's values (FormCreate).
inline constexpr SpeedTier kNormalTier{
    .rateAbove = 700, .tickBase = 30, .animBase = 9.0, .fastTier = false, .fastestTier = false, .scrollStep = 1};
inline constexpr SpeedTier kFastTier{.rateAbove = 400,
                                     .rateBelow = 700,
                                     .tickBase = 29,
                                     .animBase = 9.013,
                                     .fastTier = true,
                                     .fastestTier = false,
                                     .scrollStep = 1};
inline constexpr SpeedTier kFastestTier{
    .rateBelow = 400, .tickBase = 29, .animBase = 9.023, .fastestTier = true, .scrollStep = 2};
// In the order the choice tests them; at most one holds for a frame rate.
inline constexpr const SpeedTier* kSpeedTiers[] = {&kNormalTier, &kFastTier, &kFastestTier};

// The speed tiers.  Called once a frame with the frame rate of this frame and
// the obstacle's X after this frame's moves: values change only on a frame on
// which the obstacle stands exactly at X = 641, and a rate of exactly 700 or
// 400 matches no tier.
void ChooseSpeedTier(RaceState& state, int frameRate, double obstacleX);

// The tier the flags say was applied last (the fastest one leaves FastTier
// as it was, so it is asked first).
inline audio::SpeedTier TierOf(const RaceState& state) {
  if (state.FastestTier) return audio::SpeedTier::kFastest;
  return state.FastTier ? audio::SpeedTier::kFast : audio::SpeedTier::kNormal;
}

}  // namespace trassa::levels
