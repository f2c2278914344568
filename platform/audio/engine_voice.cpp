// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/engine_voice.h"

#include <algorithm>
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
  const bool rising = targetFrequency_ > frequency_.Value();
  // Nothing near the top of the band: the harmonics below it.
  int inBand = 0;
  while (inBand < kHarmonics && static_cast<double>(inBand + 1) * frequency_.Value() <= 0.4 * rate_) ++inBand;
  // Once the glides have settled (a steady load), every block is set alike.
  if (blockSet_ && load == blockLoad_ && rising == blockRising_ && inBand == blockInBand_) return;
  blockSet_ = true;
  blockLoad_ = load;
  blockRising_ = rising;
  blockInBand_ = inBand;

  frequency_.SetTime(rising ? kRiseSeconds : kFallSeconds, rate_);
  const float tilt = 1.6f - 0.7f * load;
  float sum = 0.0f;
  for (int h = 0; h < kHarmonics; ++h) {
    float a = std::pow(static_cast<float>(h + 1), -tilt);
    if (h == 1) a *= 1.3f;
    if (h >= inBand) a = 0.0f;
    harmonics_[h] = a;
    sum += a;
  }
  for (float& a : harmonics_) a /= sum;
  raspFilter_.SetCutoff(900.0 + 1800.0 * load, rate_);
}

void EngineVoice::Render(std::span<float> out) {
  // Block by block, since the harmonics change only between blocks.
  while (!out.empty()) {
    if (blockLeft_ <= 0) {
      UpdateBlock();
      blockLeft_ = kBlock;
    }
    const std::size_t n = std::min(out.size(), static_cast<std::size_t>(blockLeft_));
    RenderBlock(out.first(n));
    blockLeft_ -= static_cast<int>(n);
    out = out.subspan(n);
  }
}

// Three passes, each sample computed as one sample at a time would be: what
// runs on from sample to sample (the glides, the phases, the noise, the
// filters) in order, but the harmonics of all the block's samples side by
// side, where the processor can work on several at once.
void EngineVoice::RenderBlock(std::span<float> out) {
  const std::size_t n = out.size();
  float c2[kBlock], current[kBlock], rough[kBlock], gain[kBlock], lope[kBlock], rasp[kBlock], stroke[kBlock];
  for (std::size_t i = 0; i < n; ++i) {
    const float f = frequency_.Next(targetFrequency_);
    load_.Next(targetLoad_);
    rough[i] = rough_.Next(targetRough_);
    gain[i] = gain_.Next(running_ ? 1.0f : 0.0f);

    phase_ += f / rate_;
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
      // Each stroke a little louder or softer than the last; the change is
      // glided over a few milliseconds.
      strokeTarget_ = 1.0f + 0.35f * rough[i] * noise_.Next();
    }
    halfPhase_ += 0.5 * f / rate_;
    if (halfPhase_ >= 1.0) halfPhase_ -= 1.0;

    // The harmonics by the angle-sum recurrence: one sine and one cosine a sample.
    const double x = synth::kTwoPi * phase_;
    const float cosine = static_cast<float>(std::cos(x));
    c2[i] = 2.0f * cosine;
    current[i] = static_cast<float>(std::sin(x));
    lope[i] = static_cast<float>(std::sin(synth::kTwoPi * halfPhase_));
    // The rasp pulses with the firing: loudest at the start of each stroke.
    const float window = 0.5f + 0.5f * cosine;
    rasp[i] = raspFilter_.Process(noise_.Next()) * window * window;
    stroke[i] = stroke_.Next(strokeTarget_);
  }

  float body[kBlock] = {}, previous[kBlock] = {};
  for (float a : harmonics_) {
    for (std::size_t i = 0; i < n; ++i) {
      body[i] += a * current[i];
      const float next = c2[i] * current[i] - previous[i];
      previous[i] = current[i];
      current[i] = next;
    }
  }

  for (std::size_t i = 0; i < n; ++i) {
    const float mix = stroke[i] * (body[i] + 0.2f * rough[i] * lope[i]) + 1.6f * rough[i] * rasp[i];
    out[i] = kLevel * gain[i] * toneFilter_.Process(mix);
  }
}

}  // namespace trassa::audio
