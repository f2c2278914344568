// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/engine_voice.h"

#include <cmath>

namespace trassa::audio {
namespace {

// Firing frequency while rolling without throttle and with it held; the
// faster tiers turn the engine a little higher (the race moves more per
// frame there, the rider is in a higher gear of sorts).
constexpr float kCruiseHz = 52.0f;
constexpr float kThrottleHz = 92.0f;
constexpr float kTierFactor[] = {1.0f, 1.08f, 1.16f};
// Revving up is quicker than falling back.
constexpr double kRiseSeconds = 0.30;
constexpr double kFallSeconds = 0.55;
constexpr double kLoadSeconds = 0.15;
constexpr double kFadeSeconds = 0.025;
constexpr double kStrokeSeconds = 0.003;
// Roughness: the share of rasp and lope, from cruising to full load, and
// what each faster tier adds.
constexpr float kRoughCruise = 0.25f;
constexpr float kRoughThrottle = 0.65f;
constexpr float kRoughPerTier = 0.08f;
// The scale of the mix: the loudest ride (full throttle, fastest tier) peaks
// near kPeak.
constexpr float kLevel = 0.18f;
// Parameters that cost a little to set are refreshed once a block.
constexpr int kBlock = 32;

int TierIndex(SpeedTier tier) { return static_cast<int>(tier); }

}  // namespace

EngineVoice::EngineVoice(double sampleRate, std::uint32_t seed)
    : rate_(sampleRate),
      noise_(seed),
      targetFrequency_(kCruiseHz),
      frequency_(kRiseSeconds, sampleRate, kCruiseHz),
      load_(kLoadSeconds, sampleRate, 0.0f),
      rough_(kLoadSeconds, sampleRate, kRoughCruise),
      gain_(kFadeSeconds, sampleRate, 0.0f),
      stroke_(kStrokeSeconds, sampleRate, 1.0f) {
  targetRough_ = kRoughCruise;
  toneFilter_.SetCutoff(3200.0, sampleRate);
  UpdateBlock();
}

float EngineVoice::TargetFrequency(bool throttle, SpeedTier tier) {
  return (throttle ? kThrottleHz : kCruiseHz) * kTierFactor[TierIndex(tier)];
}

void EngineVoice::SetLoad(bool throttle, SpeedTier tier) {
  targetFrequency_ = TargetFrequency(throttle, tier);
  targetLoad_ = throttle ? 1.0f : 0.0f;
  targetRough_ = (throttle ? kRoughThrottle : kRoughCruise) + kRoughPerTier * static_cast<float>(TierIndex(tier));
}

// Brighter with load: the harmonics fall off more slowly; the second (the
// twin's other cylinder) stands out a little.
void EngineVoice::UpdateBlock() {
  const float load = load_.Value();
  frequency_.SetTime(targetFrequency_ > frequency_.Value() ? kRiseSeconds : kFallSeconds, rate_);
  const float tilt = 1.6f - 0.7f * load;
  float sum = 0.0f;
  for (int h = 0; h < kHarmonics; ++h) {
    float a = std::pow(static_cast<float>(h + 1), -tilt);
    if (h == 1) a *= 1.3f;
    // Nothing near the top of the band.
    if (static_cast<double>(h + 1) * frequency_.Value() > 0.4 * rate_) a = 0.0f;
    harmonics_[h] = a;
    sum += a;
  }
  for (float& a : harmonics_) a /= sum;
  raspFilter_.SetCutoff(900.0 + 1800.0 * load, rate_);
}

void EngineVoice::Render(std::span<float> out) {
  for (float& sample : out) {
    if (blockLeft_-- <= 0) {
      UpdateBlock();
      blockLeft_ = kBlock - 1;
    }
    const float f = frequency_.Next(targetFrequency_);
    load_.Next(targetLoad_);
    const float rough = rough_.Next(targetRough_);
    const float gain = gain_.Next(running_ ? 1.0f : 0.0f);

    phase_ += f / rate_;
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
      // Each stroke a little louder or softer than the last; the change is
      // glided over a few milliseconds.
      strokeTarget_ = 1.0f + 0.35f * rough * noise_.Next();
    }
    halfPhase_ += 0.5 * f / rate_;
    if (halfPhase_ >= 1.0) halfPhase_ -= 1.0;

    // The harmonics by the angle-sum recurrence: one sine and one cosine a sample.
    const double x = synth::kTwoPi * phase_;
    const float c2 = 2.0f * static_cast<float>(std::cos(x));
    float previous = 0.0f;
    float current = static_cast<float>(std::sin(x));
    float body = 0.0f;
    for (float a : harmonics_) {
      body += a * current;
      const float next = c2 * current - previous;
      previous = current;
      current = next;
    }
    const float lope = static_cast<float>(std::sin(synth::kTwoPi * halfPhase_));
    // The rasp pulses with the firing: loudest at the start of each stroke.
    const float window = 0.5f + 0.5f * static_cast<float>(std::cos(x));
    const float rasp = raspFilter_.Process(noise_.Next()) * window * window;

    const float stroke = stroke_.Next(strokeTarget_);
    const float mix = stroke * (body + 0.2f * rough * lope) + 1.6f * rough * rasp;
    sample = kLevel * gain * toneFilter_.Process(mix);
  }
}

}  // namespace trassa::audio
