// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace trassa::audio::synth {
namespace {

// The polyBLEP residual that smooths a unit step at phase 0 of a cycle
// advancing by `dt` per sample.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    // Just after the step, t is rescaled to 0..1 and the result is -(1 - t)^2. At t = 0 it is -1,
    // which brings a pulse of +1 to 0, the middle of its jump.
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    // Just before the step, t is rescaled to -1..0 and the result is (1 + t)^2, growing from 0 to
    // 1 as the step nears.
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::Sine() const { return static_cast<float>(std::sin(kTwoPi * phase_)); }

float Oscillator::Triangle() const {
  // Folds the cycle in half: phases 0, 0.25, 0.5 and 0.75 give -1, 0, 1 and 0.
  const double p = phase_ < 0.5 ? phase_ : 1.0 - phase_;
  return static_cast<float>(4.0 * p - 1.0);
}

float Oscillator::Pulse(double duty) const {
  double value = phase_ < duty ? 1.0 : -1.0;
  value += PolyBlep(phase_, step_);
  // The pulse falls at `duty`, so its second correction needs the phase counted from there,
  // wrapped into 0..1. With duty 0.25, phase 0.1 becomes 0.85.
  double shifted = phase_ - duty;
  if (shifted < 0.0) shifted += 1.0;
  value -= PolyBlep(shifted, step_);
  // A plain +1/-1 pulse averages 2 * duty - 1; taking that off keeps a
  // narrow pulse free of a DC offset, which would click where a note starts
  // or stops and take headroom from everything mixed with it.
  return static_cast<float>(value - (2.0 * duty - 1.0));
}

void Smoother::SetTime(double seconds, double sampleRate) {
  // After `seconds` worth of samples e^-1, about 37 %, of the distance remains. A time of zero or
  // less gives 1, which jumps to the target in one step.
  coefficient_ = seconds <= 0.0 ? 1.0f : static_cast<float>(1.0 - std::exp(-1.0 / (seconds * sampleRate)));
}

void OnePole::SetCutoff(double hz, double sampleRate) {
  // Cutoff 0 gives 0, which freezes the output; higher cutoffs approach 1, which passes the input
  // through. 1000 Hz at 48000 gives about 0.12.
  a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / sampleRate));
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  // Dividing by a0 here spares Process a division per sample. The filter's past samples are kept,
  // so it can be retuned while it runs.
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(a1 / a0);
  a2_ = static_cast<float>(a2 / a0);
}

void Biquad::LowPass(double hz, double q, double sampleRate) {
  // The cap stays below half the sample rate, where sin(w) would reach 0 and leave the filter
  // without damping. At 48000 it is 23520 Hz.
  const double w = kTwoPi * std::min(hz, 0.49 * sampleRate) / sampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  // The b terms sum to the same value as the a terms, 2 - 2c, so a constant input passes at gain
  // 1.
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hz, double q, double sampleRate) {
  const double w = kTwoPi * std::min(hz, 0.49 * sampleRate) / sampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  // Here the b terms sum to 0, so a constant input is removed.
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hz, double q, double sampleRate) {
  const double w = kTwoPi * std::min(hz, 0.49 * sampleRate) / sampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float AttackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  // An attack of 0 skips the rise, and its division, and starts at 1.
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

float AttackHoldRelease(double t, double attack, double hold, double release) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  // From here t counts from the start of each stage. With attack 0.1, hold 0.2 and release 0.4, t
  // = 0.5 ends as 0.2 into the release and gives 0.5.
  t -= attack;
  if (t < hold) return 1.0f;
  t -= hold;
  if (t < release) return static_cast<float>(1.0 - t / release);
  return 0.0f;
}

Buffer::Buffer(double seconds, double sampleRate)
    : rate_(sampleRate), samples_(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f) {}

void Buffer::Add(const Buffer& other, double atSeconds, float gain) {
  // A negative time counts as 0. Samples are added one for one, so both buffers need the same
  // rate.
  const auto start = static_cast<std::size_t>(std::max(0.0, atSeconds) * rate_ + 0.5);
  for (std::size_t i = 0; i < other.samples_.size() && start + i < samples_.size(); ++i)
    samples_[start + i] += gain * other.samples_[i];
}

void Buffer::Normalize(float peak) {
  float largest = 0.0f;
  for (float s : samples_) largest = std::max(largest, std::fabs(s));
  // Silence would otherwise divide by zero.
  if (largest <= 0.0f) return;
  const float scale = peak / largest;
  for (float& s : samples_) s *= scale;
}

void Buffer::FadeOut(double seconds) {
  const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
  // Counts back from the end: with n = 4 the last samples are scaled by 0.75, 0.5, 0.25 and 0.
  for (std::size_t i = 0; i < n; ++i) samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace trassa::audio::synth
