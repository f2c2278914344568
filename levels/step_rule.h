#pragma once
// The step rule every move of the race is paced by, and the speed tiers that
// choose its base from the measured frame rate.
#include <cstdint>

#include "levels/race_state.h"
#include "platform/audio/sound_events.h"

namespace trassa::levels {

// True on the frames on which FrameCounter is a multiple of TickBase - k.  The
// modulus is signed (TickBase 0, left by a failed start-up, gives negative
// moduli, which behave like their absolute value); a modulus of 0 never steps
// rather than dividing by zero.
inline bool Steps(const RaceState& state, int k) {
  const int modulus = static_cast<int>(state.TickBase) - k;
  if (modulus == 0) return false;
  return static_cast<int>(state.FrameCounter) % modulus == 0;
}

// The speed tiers.  Called once a frame with the frame rate of this frame and
// the obstacle's X after this frame's moves: values change only on a frame on
// which the obstacle stands exactly at X = 641, and a rate of exactly 700 or
// 400 matches no tier.  The fastest tier leaves FastTier as it was.
void ChooseSpeedTier(RaceState& state, int frameRate, double obstacleX);

// The tier the flags say was applied last (the fastest one leaves FastTier
// as it was, so it is asked first).
inline audio::SpeedTier TierOf(const RaceState& state) {
  if (state.FastestTier) return audio::SpeedTier::kFastest;
  return state.FastTier ? audio::SpeedTier::kFast : audio::SpeedTier::kNormal;
}

}  // namespace trassa::levels
