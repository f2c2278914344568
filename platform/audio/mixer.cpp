// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace trassa::audio {
namespace {
// Full volume to silence in this long: quick, yet no step.
constexpr double kGainSeconds = 0.02;
// Release of the peak limiter that keeps the sum below full scale.
constexpr double kLimiterReleaseSeconds = 0.05;
constexpr float kAudible = 0.0f;
}  // namespace

Mixer::Mixer(double sampleRate)
    : engine_(sampleRate),
      timeoutSamples_(static_cast<std::uint64_t>(kEngineTimeoutSeconds * sampleRate)),
      master_(kGainSeconds, sampleRate, 1.0f),
      limiterRelease_(static_cast<float>(std::exp(-1.0 / (kLimiterReleaseSeconds * sampleRate)))) {}

void Mixer::SetSound(Effect effect, std::vector<float> samples) { sounds_[static_cast<int>(effect)] = std::move(samples); }

bool Mixer::HasSound(Effect effect) const { return !sounds_[static_cast<int>(effect)].empty(); }

std::span<const float> Mixer::Sound(Effect effect) const { return sounds_[static_cast<int>(effect)]; }

bool Mixer::Play(Effect effect, std::int64_t stamp) {
  if (!HasSound(effect)) return true;  // nothing to hear; not a loss
  return commands_.Push({effect, stamp});
}

void Mixer::SetEngineLoad(bool throttle, SpeedTier tier) {
  throttle_.store(throttle, std::memory_order_relaxed);
  tier_.store(static_cast<int>(tier), std::memory_order_relaxed);
  loads_.fetch_add(1, std::memory_order_release);
}

void Mixer::SetEngineRunning(bool running) { engineRunning_.store(running, std::memory_order_release); }

void Mixer::SetGain(float gain) { gain_.store(std::clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed); }

std::vector<Mixer::StartRecord> Mixer::TakeStartRecords() {
  std::vector<StartRecord> records;
  while (const auto record = starts_.Pop()) records.push_back(*record);
  return records;
}

// A new effect takes a free voice, or the one closest to its end.
void Mixer::StartVoice(const Command& command, std::int64_t mixStamp) {
  const std::vector<float>& sound = sounds_[static_cast<int>(command.effect)];
  Voice* chosen = &voices_[0];
  for (Voice& v : voices_) {
    if (v.data == nullptr) {
      chosen = &v;
      break;
    }
    if (v.size - v.position < chosen->size - chosen->position) chosen = &v;
  }
  chosen->data = sound.data();
  chosen->size = sound.size();
  chosen->position = 0;
  if (recordStarts_)
    starts_.Push({command.effect, command.stamp, samplesMixed_.load(std::memory_order_relaxed), mixStamp});
}

void Mixer::MixBlock(float* out, std::size_t frames) {
  // The engine: running, loaded at least once, and loaded lately.
  const std::uint32_t loads = loads_.load(std::memory_order_acquire);
  if (loads != lastLoads_) {
    lastLoads_ = loads;
    loaded_ = true;
    samplesSinceLoad_ = 0;
  } else {
    samplesSinceLoad_ += frames;
  }
  engine_.SetLoad(throttle_.load(std::memory_order_relaxed),
                  static_cast<SpeedTier>(tier_.load(std::memory_order_relaxed)));
  engine_.SetRunning(engineRunning_.load(std::memory_order_acquire) && loaded_ &&
                     samplesSinceLoad_ < timeoutSamples_);
  engine_.Render({out, frames});

  std::fill(effects_, effects_ + frames, 0.0f);
  bool effectsLeft = false;
  for (Voice& v : voices_) {
    if (v.data == nullptr) continue;
    const std::size_t n = std::min(frames, v.size - v.position);
    const float* source = v.data + v.position;
    for (std::size_t i = 0; i < n; ++i) effects_[i] += source[i];
    v.position += n;
    if (v.position >= v.size)
      v = Voice{};
    else
      effectsLeft = true;
  }

  const float target = gain_.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < frames; ++i) {
    const float x = master_.Next(target) * (out[i] + effects_[i]);
    // The envelope is never below the sample, so the scaled sample never
    // passes the limit; the gain comes back smoothly with the release.
    const float magnitude = std::fabs(x);
    envelope_ = magnitude > envelope_ ? magnitude : magnitude + limiterRelease_ * (envelope_ - magnitude);
    out[i] = envelope_ > kLimit ? x * (kLimit / envelope_) : x;
  }
  sounding_.store(effectsLeft || (engine_.Level() > kAudible && master_.Value() > kAudible),
                  std::memory_order_release);
}

template <typename Store>
void Mixer::MixInto(std::size_t frames, std::int64_t mixStamp, Store store) {
  // Commands first: an effect raised before this buffer starts in it.
  while (const auto command = commands_.Pop()) StartVoice(*command, mixStamp);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(kBlock, frames - done);
    MixBlock(scratch_, n);
    store(done, n);
    done += n;
    samplesMixed_.fetch_add(n, std::memory_order_release);
  }
}

void Mixer::Mix(std::span<float> out, std::int64_t mixStamp) {
  MixInto(out.size(), mixStamp, [&](std::size_t at, std::size_t n) { std::copy_n(scratch_, n, out.data() + at); });
}

void Mixer::Mix(std::span<std::int16_t> out, std::int64_t mixStamp) {
  MixInto(out.size(), mixStamp, [&](std::size_t at, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[at + i] = static_cast<std::int16_t>(std::lrint(scratch_[i] * 32767.0f));
  });
}

}  // namespace trassa::audio
