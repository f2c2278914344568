// SPDX-License-Identifier: GPL-3.0-or-later
// The engine voice on rendered buffers: its fundamental follows the load,
// a change of load or a pause never clicks, and it stays below its peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/audio/effects.h"
#include "platform/audio/engine_voice.h"
#include "tests/audio/signal.h"

namespace trassa::audio {
namespace {

using testing::LargestStep;
using testing::Peak;
using testing::Rms;
using testing::StrongestFrequency;

constexpr double kRate = kSampleRate;

std::vector<float> Render(EngineVoice& engine, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  engine.Render(out);
  return out;
}

// The fundamental once the glide has settled, measured from the last half
// second of two.
double SettledFundamental(bool throttle, SpeedTier tier) {
  EngineVoice engine(kRate);
  engine.SetRunning(true);
  engine.SetLoad(throttle, tier);
  Render(engine, 2.0);
  const std::vector<float> tail = Render(engine, 0.5);
  return StrongestFrequency(tail, kRate, 25, 220);
}

TEST(EngineVoice, TheFundamentalRisesWithTheThrottleAndTheTier) {
  double previousThrottle = 0;
  for (SpeedTier tier : {SpeedTier::kNormal, SpeedTier::kFast, SpeedTier::kFastest}) {
    SCOPED_TRACE(static_cast<int>(tier));
    const double cruise = SettledFundamental(false, tier);
    const double throttle = SettledFundamental(true, tier);
    EXPECT_NEAR(cruise, EngineVoice::TargetFrequency(false, tier), 0.04 * cruise);
    EXPECT_NEAR(throttle, EngineVoice::TargetFrequency(true, tier), 0.04 * throttle);
    EXPECT_GT(throttle, 1.5 * cruise);
    EXPECT_GT(throttle, previousThrottle);
    previousThrottle = throttle;
  }
}

// While the throttle is held the pitch climbs smoothly: each quarter second
// higher than the one before, none of them at the target at once.
TEST(EngineVoice, ThePitchGlidesUp) {
  EngineVoice engine(kRate);
  engine.SetRunning(true);
  Render(engine, 1.5);
  engine.SetLoad(true, SpeedTier::kNormal);
  double previous = engine.Frequency();
  for (int quarter = 1; quarter <= 4; ++quarter) {
    Render(engine, 0.25);
    EXPECT_GT(engine.Frequency(), previous + 1.0) << quarter;
    previous = engine.Frequency();
  }
  EXPECT_LT(previous, EngineVoice::TargetFrequency(true, SpeedTier::kNormal));
}

// A click is a step between two samples far above what the waveform itself
// steps; the steps around a change stay within those of the steady sound.
TEST(EngineVoice, ChangesOfLoadAndPauseAreFreeOfClicks) {
  struct Change {
    const char* name;
    bool throttleBefore, throttleAfter;
    SpeedTier tierBefore, tierAfter;
    bool runningAfter;
  };
  const Change changes[] = {
      {"throttle on", false, true, SpeedTier::kNormal, SpeedTier::kNormal, true},
      {"throttle off", true, false, SpeedTier::kNormal, SpeedTier::kNormal, true},
      {"tier up", true, true, SpeedTier::kNormal, SpeedTier::kFastest, true},
      {"tier down at cruise", false, false, SpeedTier::kFastest, SpeedTier::kNormal, true},
      {"pause", true, true, SpeedTier::kFast, SpeedTier::kFast, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    EngineVoice engine(kRate);
    engine.SetRunning(true);
    engine.SetLoad(c.throttleBefore, c.tierBefore);
    Render(engine, 1.5);
    const float before = LargestStep(Render(engine, 0.5));
    engine.SetLoad(c.throttleAfter, c.tierAfter);
    engine.SetRunning(c.runningAfter);
    const std::vector<float> change = Render(engine, 0.3);
    Render(engine, 1.5);
    const float after = LargestStep(Render(engine, 0.5));
    EXPECT_LE(LargestStep(change), 1.15f * std::max(before, after));
    EXPECT_LE(LargestStep(change), 0.2f * EngineVoice::kPeak);
    if (!c.runningAfter) {
      EXPECT_LT(Peak(std::span(change).last(4800)), 1e-4f);  // silent within the change
    }
  }
}

TEST(EngineVoice, StaysBelowItsPeakAndIsSilentUntilRunning) {
  EngineVoice engine(kRate);
  engine.SetLoad(true, SpeedTier::kFastest);
  EXPECT_EQ(Peak(Render(engine, 0.2)), 0.0f);
  engine.SetRunning(true);
  Render(engine, 0.1);
  const std::vector<float> loud = Render(engine, 3.0);
  EXPECT_LT(Peak(loud), EngineVoice::kPeak);
  EXPECT_GT(Rms(loud), 0.15f * EngineVoice::kPeak);
}

// The device asks for buffers of any size: the sound is the same sample for
// sample however it is cut, through changes of load, pauses and the long
// steady stretches where the voice's settings stay as they are.
TEST(EngineVoice, TheSameSamplesWhateverTheBufferSizes) {
  auto ride = [](std::initializer_list<std::size_t> sizes) {
    EngineVoice engine(kRate);
    std::vector<float> out;
    std::vector<float> buffer(600);
    std::size_t turn = 0;
    for (int tenth = 0; tenth < 60; ++tenth) {
      // Throttle in the first and the last 2 s; a pause from 3.0 to 3.3 s.
      engine.SetLoad(tenth < 20 || tenth >= 40, static_cast<SpeedTier>(tenth / 20));
      engine.SetRunning(tenth < 30 || tenth >= 33);
      for (std::size_t left = static_cast<std::size_t>(kRate / 10); left > 0;) {
        const std::size_t size = std::min(left, *(sizes.begin() + turn++ % sizes.size()));
        engine.Render({buffer.data(), size});
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
        left -= size;
      }
    }
    return out;
  };
  const std::vector<float> whole = ride({256});
  ASSERT_EQ(whole.size(), static_cast<std::size_t>(6 * kRate));
  EXPECT_GT(Rms(whole), 0.01);
  for (const auto& sizes : {std::initializer_list<std::size_t>{1}, {31, 33}, {32}, {100, 7, 600}}) {
    const std::vector<float> cut = ride(sizes);
    ASSERT_EQ(cut.size(), whole.size());
    std::size_t first = 0;
    while (first < whole.size() && cut[first] == whole[first]) ++first;
    EXPECT_EQ(first, whole.size()) << "first differing sample, buffers of " << *sizes.begin();
  }
}

}  // namespace
}  // namespace trassa::audio
