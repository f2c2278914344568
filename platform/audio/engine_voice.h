// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The motorcycle's engine, synthesised while it plays: a twin's firing pulse
// built from its harmonics, with a half-speed lope, a rasp of noise that
// pulses with the firing, and a per-stroke unevenness.  The load (throttle
// and speed tier) sets a target pitch and roughness, and the voice glides
// there, so a change of load never jumps: the phase runs on, every level
// moves smoothly.
#include <cstdint>
#include <span>

#include "platform/audio/sound_events.h"
#include "platform/audio/synth.h"

namespace trassa::audio {

class EngineVoice {
 public:
  explicit EngineVoice(double sampleRate, std::uint32_t seed = 0x5EED1234u);

  // Where the engine is heading.
  void SetLoad(bool throttle, SpeedTier tier);
  // Running: it fades in within a few hundredths of a second; not running:
  // it fades out as quickly.
  void SetRunning(bool running) { running_ = running; }

  // Writes the next samples (overwriting `out`).
  void Render(std::span<float> out);

  // The firing frequency now and the one the load aims at, in Hz.
  float Frequency() const { return frequency_.Value(); }
  static float TargetFrequency(bool throttle, SpeedTier tier);
  // The current loudness factor, 0 (silent) to 1.
  float Level() const { return gain_.Value(); }

  // The loudest sample the voice can give.
  static constexpr float kPeak = 0.3f;

 private:
  void UpdateBlock();
  // At most kBlock samples, all with this block's harmonics.
  void RenderBlock(std::span<float> out);

  double rate_;
  synth::Noise noise_;
  double phase_ = 0.0;      // of the firing cycle, 0..1
  double halfPhase_ = 0.0;  // of the half-speed lope, 0..1
  float targetFrequency_;
  float targetLoad_ = 0.0f;
  float targetRough_ = 0.0f;
  bool running_ = false;
  synth::Smoother frequency_;
  synth::Smoother load_;
  synth::Smoother rough_;
  synth::Ramp gain_;
  synth::Smoother stroke_;  // the unevenness of this stroke, glided
  float strokeTarget_ = 1.0f;
  synth::OnePole raspFilter_;
  synth::OnePole toneFilter_;
  // Harmonic amplitudes for this block, already divided by their sum.
  static constexpr int kHarmonics = 16;
  // Parameters that cost a little to set are refreshed once a block.
  static constexpr int kBlock = 32;
  float harmonics_[kHarmonics] = {};
  int blockLeft_ = 0;
  // What the block's parameters were last set from.
  bool blockSet_ = false;
  float blockLoad_ = 0.0f;
  bool blockRising_ = false;
  int blockInBand_ = 0;
};

}  // namespace trassa::audio
