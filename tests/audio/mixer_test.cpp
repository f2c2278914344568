// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer on rendered buffers: when an effect starts, how the engine
// follows pause and silence, and the loudest moments of a race.
#include <gtest/gtest.h>

#include <vector>

#include "art/sound/sounds.h"
#include "platform/audio/mixer.h"
#include "tests/audio/signal.h"

namespace trassa::audio {
namespace {

using testing::LargestStep;
using testing::Peak;
using testing::Rms;

constexpr std::size_t kBuffer = 256;

class MixerTest : public ::testing::Test {
 protected:
  MixerTest() {
    for (int i = 0; i < kEffectCount; ++i)
      mixer.SetSound(static_cast<Effect>(i), art_sound::RenderEffect(static_cast<Effect>(i), kSampleRate));
  }
  // `seconds` of output, mixed buffer by buffer as a device asks; `each`
  // runs before every buffer (the program's side).
  template <typename Each>
  std::vector<float> Run(double seconds, Each each) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kSampleRate) / kBuffer * kBuffer);
    for (std::size_t at = 0; at < out.size(); at += kBuffer) {
      each();
      mixer.Mix(std::span(out).subspan(at, kBuffer));
    }
    return out;
  }
  std::vector<float> Run(double seconds) {
    return Run(seconds, [] {});
  }
  std::vector<float> Ride(double seconds, bool throttle = true, SpeedTier tier = SpeedTier::kNormal) {
    return Run(seconds, [&] { mixer.SetEngineLoad(throttle, tier); });
  }
  Mixer mixer;
};

// The whole delay inside the mixer is the wait for the next buffer: an
// effect raised between two buffers begins with the first sample of the
// next one, exactly as rendered.
TEST_F(MixerTest, AnEffectStartsWithTheNextBuffer) {
  std::vector<float> first(kBuffer);
  mixer.Mix(first);
  EXPECT_EQ(Peak(first), 0.0f);
  mixer.Play(Effect::kShot, 77);
  std::vector<float> next(kBuffer);
  mixer.Mix(next);
  const std::span<const float> shot = mixer.Sound(Effect::kShot);
  for (std::size_t i = 0; i < kBuffer; ++i) ASSERT_FLOAT_EQ(next[i], shot[i]) << i;
  EXPECT_EQ(mixer.SamplesMixed(), 2 * kBuffer);
}

TEST_F(MixerTest, StartRecordsSayWhereEachEffectBegan) {
  mixer.RecordStarts();
  Run(0.1);
  mixer.Play(Effect::kCrash, 1);
  mixer.Play(Effect::kFinish, 2);
  std::vector<float> out(kBuffer);
  mixer.Mix(out, 99);
  const auto records = mixer.TakeStartRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].effect, Effect::kCrash);
  EXPECT_EQ(records[1].stamp, 2);
  EXPECT_EQ(records[1].mixStamp, 99);
  EXPECT_EQ(records[0].startSample, static_cast<std::uint64_t>(0.1 * kSampleRate) / kBuffer * kBuffer);
  EXPECT_TRUE(mixer.TakeStartRecords().empty());
}

// Pause and game over silence the engine within a few hundredths of a
// second; resuming brings it back with the next load.  Without loads (no
// frames) it falls quiet by itself.
TEST_F(MixerTest, TheEngineFollowsTheRace) {
  EXPECT_EQ(Peak(Run(0.2)), 0.0f);  // no load yet: no engine
  const float riding = Rms(Ride(1.0));
  EXPECT_GT(riding, 0.03f);
  mixer.SetEngineRunning(false);
  const std::vector<float> pause = Ride(0.5);
  EXPECT_LT(Peak(std::span(pause).subspan(static_cast<std::size_t>(0.1 * kSampleRate))), 1e-4f);
  EXPECT_FALSE(mixer.Sounding());
  mixer.SetEngineRunning(true);
  const std::vector<float> resumed = Ride(0.5);
  EXPECT_GT(Rms(std::span(resumed).last(kBuffer * 20)), 0.5f * riding);
  // The frames stop: after the timeout and the fade, silence.
  const std::vector<float> stalled = Run(Mixer::kEngineTimeoutSeconds + 0.2);
  EXPECT_GT(Rms(std::span(stalled).first(kBuffer * 20)), 0.5f * riding);
  EXPECT_LT(Peak(std::span(stalled).last(kBuffer * 4)), 1e-4f);
}

// Mute glides: no step above the engine's own.
TEST_F(MixerTest, MuteAndVolumeNeverClick) {
  Ride(1.5);
  const float steady = LargestStep(Ride(0.5));
  mixer.SetGain(0.0f);
  const std::vector<float> muting = Ride(0.2);
  EXPECT_LE(LargestStep(muting), steady);
  EXPECT_LT(Peak(std::span(muting).last(kBuffer)), 1e-4f);
  mixer.SetGain(0.5f);
  const std::vector<float> half = Ride(0.5);
  EXPECT_LE(LargestStep(half), steady);
  mixer.SetGain(1.0f);
  Ride(0.2);
  const std::vector<float> full = Ride(0.5);
  EXPECT_NEAR(Rms(std::span(half).last(kBuffer * 40)) / Rms(full), 0.5f, 0.15f);
}

// The loud moments of a race stay below the limit by themselves over the
// loudest engine (the limiter never acts): a police crash that ends the
// game, a fall into the pit that does, the finish over a crash, a blast and
// a shot.  Three effects in one frame (a crash as the barrier blows up and
// a shot leaves) are held at the limit, not clipped.
TEST_F(MixerTest, TheLoudestMomentsStayBelowFullScale) {
  struct Moment {
    std::vector<Effect> effects;
    bool limited;
  };
  const Moment moments[] = {
      {{Effect::kPoliceCrash, Effect::kGameOver}, false},
      {{Effect::kPitFall, Effect::kGameOver}, false},
      {{Effect::kFinish, Effect::kCrash}, false},
      {{Effect::kExplosion, Effect::kShot}, false},
      {{Effect::kExplosion, Effect::kCrash, Effect::kShot}, true},
  };
  for (const Moment& moment : moments) {
    Mixer m;
    for (Effect e : moment.effects) m.SetSound(e, art_sound::RenderEffect(e, kSampleRate));
    std::vector<float> warm(kSampleRate * 2);
    for (std::size_t at = 0; at < warm.size(); at += kBuffer) {
      m.SetEngineLoad(true, SpeedTier::kFastest);
      m.Mix(std::span(warm).subspan(at, kBuffer));
    }
    for (Effect e : moment.effects) m.Play(e);
    std::vector<float> out(kSampleRate * 2);
    for (std::size_t at = 0; at < out.size(); at += kBuffer) {
      m.SetEngineLoad(true, SpeedTier::kFastest);
      m.Mix(std::span(out).subspan(at, kBuffer));
    }
    const int first = static_cast<int>(moment.effects.front());
    if (moment.limited) {
      EXPECT_LE(Peak(out), Mixer::kLimit + 1e-6f) << first;
      EXPECT_GT(Peak(out), 0.8f * Mixer::kLimit) << first;
    } else {
      EXPECT_LT(Peak(out), Mixer::kLimit) << first;
    }
  }
}

// More effects at once than voices: the newest always sounds, the one
// closest to its end gives way.
TEST_F(MixerTest, MoreEffectsThanVoices) {
  mixer.SetGain(0.1f);  // eight at once would be held by the limiter
  Run(0.1);
  for (int i = 0; i < Mixer::kVoices; ++i) mixer.Play(Effect::kGameOver);
  Run(0.5);
  mixer.Play(Effect::kShot);
  std::vector<float> out(kBuffer);
  mixer.Mix(out);
  const std::span<const float> shot = mixer.Sound(Effect::kShot);
  const std::span<const float> over = mixer.Sound(Effect::kGameOver);
  const std::size_t at = static_cast<std::size_t>(0.5 * kSampleRate) / kBuffer * kBuffer;
  ASSERT_LT(Peak(out), 0.5f);
  // Seven game-over phrases go on, one gave way to the shot.
  EXPECT_NEAR(out[10], 0.1f * (7 * over[at + 10] + shot[10]), 1e-5f);
}

}  // namespace
}  // namespace trassa::audio
