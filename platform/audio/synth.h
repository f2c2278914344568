// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The building blocks every sound of the game is made of: a seeded noise
// source, oscillators, envelopes, filters and a smoother.  Everything is
// plain arithmetic on floats at a given sample rate, deterministic for a
// given seed, with no state shared between objects.
#include <cstdint>
#include <span>
#include <vector>

namespace trassa::audio::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

// White noise in [-1, 1) from a 32-bit xorshift; the same seed gives the same
// sequence everywhere.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  // A whole number from 0 to n - 1 (n > 0).
  std::uint32_t Below(std::uint32_t n) {
    Next();
    return state_ % n;
  }
  // A number from lo to hi.
  float Between(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  std::uint32_t state_;
};

// A phase that runs from 0 to 1 at a frequency; the waveforms read it and
// Advance moves it on by one sample.  Changing the frequency keeps the
// phase, so a glide never jumps.
class Oscillator {
 public:
  void SetFrequency(double hz, double sampleRate) { step_ = hz / sampleRate; }
  double Phase() const { return phase_; }
  // True when this step wrapped the phase past 1.
  bool Advance() {
    phase_ += step_;
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
      return true;
    }
    return false;
  }
  float Sine() const;
  float Triangle() const;
  // A band-limited (polyBLEP) pulse of the given duty cycle, shifted to a
  // mean of zero (it spans 2 from -2 * duty).
  float Pulse(double duty) const;

 private:
  double phase_ = 0.0;
  double step_ = 0.0;
};

// Moves towards a target with a time constant (63 % of the way in `seconds`).
class Smoother {
 public:
  Smoother() = default;
  Smoother(double seconds, double sampleRate, float start = 0.0f) : value_(start) { SetTime(seconds, sampleRate); }
  void SetTime(double seconds, double sampleRate);
  float Next(float target) {
    value_ += coefficient_ * (target - value_);
    return value_;
  }
  float Value() const { return value_; }
  void Reset(float value) { value_ = value; }

 private:
  float coefficient_ = 1.0f;
  float value_ = 0.0f;
};

// Moves towards a target in a straight line, `seconds` for the whole way
// from 0 to 1: a fade that ends, exactly, at its target.
class Ramp {
 public:
  Ramp() = default;
  Ramp(double seconds, double sampleRate, float start = 0.0f)
      : step_(static_cast<float>(1.0 / (seconds * sampleRate))), value_(start) {}
  float Next(float target) {
    if (value_ < target)
      value_ = value_ + step_ < target ? value_ + step_ : target;
    else if (value_ > target)
      value_ = value_ - step_ > target ? value_ - step_ : target;
    return value_;
  }
  float Value() const { return value_; }

 private:
  float step_ = 1.0f;
  float value_ = 0.0f;
};

// One-pole low-pass: a gentle 6 dB/octave roll-off above the cutoff.
class OnePole {
 public:
  void SetCutoff(double hz, double sampleRate);
  float Process(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// Second-order filter (the usual audio cookbook forms), direct form I.
class Biquad {
 public:
  void LowPass(double hz, double q, double sampleRate);
  void HighPass(double hz, double q, double sampleRate);
  // Band-pass with a peak gain of 1 at the centre.
  void BandPass(double hz, double q, double sampleRate);
  float Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes, as functions of the time since the sound began, in seconds.
// A linear rise over `attack`, then an exponential fall with time constant
// `decay`; 0 before the start.
float AttackDecay(double t, double attack, double decay);
// Rises over `attack`, holds 1 until `attack + hold`, falls linearly to 0
// over `release`; 0 outside.
float AttackHoldRelease(double t, double attack, double hold, double release);

// A mono buffer under construction: sounds are added into it at a place.
class Buffer {
 public:
  Buffer(double seconds, double sampleRate);
  double SampleRate() const { return rate_; }
  std::size_t Size() const { return samples_.size(); }
  std::span<float> Samples() { return samples_; }
  std::span<const float> Samples() const { return samples_; }
  float& operator[](std::size_t i) { return samples_[i]; }
  // Adds `other` from `atSeconds` on, scaled; what falls beyond the end is cut.
  void Add(const Buffer& other, double atSeconds, float gain = 1.0f);
  // Scales so that the largest magnitude becomes `peak` (a silent buffer stays silent).
  void Normalize(float peak);
  // Fades the last `seconds` linearly to zero, so the sound never ends on a step.
  void FadeOut(double seconds);
  std::vector<float> Take() { return std::move(samples_); }

 private:
  double rate_;
  std::vector<float> samples_;
};

}  // namespace trassa::audio::synth
