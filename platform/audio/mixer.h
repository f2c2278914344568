// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's mixer: the engine voice and up to kVoices effects at once,
// under one master gain.  It knows nothing of devices: the audio device's
// thread calls Mix for each buffer it needs, the program's thread sends it
// commands, and a test calls both from one thread and reads the buffers.
//
// Commands go through a lock-free queue and the engine's load through
// atomics, so the program's thread never waits for the mixer and the
// mixer's thread never waits for anything; a command is heard from the next
// buffer on.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/effects.h"
#include "platform/audio/engine_voice.h"
#include "platform/audio/sound_events.h"
#include "platform/audio/spsc_ring.h"

namespace trassa::audio {

class Mixer {
 public:
  static constexpr int kVoices = 8;
  // The engine falls quiet by itself when no load has come for this long
  // (the race's frames have stopped: the window lost the focus, the game is
  // over, the program hangs).
  static constexpr double kEngineTimeoutSeconds = 0.5;
  // Nothing leaves the mixer louder than this.  The sounds are made to stay
  // below it together, as a race has them; a peak limiter holds the rare
  // pile-up (a crash, a shot and a blast in one frame) to it without clipping.
  static constexpr float kLimit = 0.9f;

  explicit Mixer(double sampleRate = kSampleRate);

  // Before the first Mix: the samples of an effect (an effect without any
  // stays silent).
  void SetSound(Effect effect, std::vector<float> samples);
  bool HasSound(Effect effect) const;
  std::span<const float> Sound(Effect effect) const;

  // ---- the program's side (one thread) -------------------------------
  // Starts an effect; `stamp` is the caller's, returned in the start record.
  // False when the queue is full (the effect is dropped).
  bool Play(Effect effect, std::int64_t stamp = 0);
  // The engine's load; each call also tells that the race still runs.
  void SetEngineLoad(bool throttle, SpeedTier tier);
  // Pause, game over and the end of the program stop the engine; resuming
  // lets the next load start it again.
  void SetEngineRunning(bool running);
  // Master gain, 0..1 (volume and mute); glided, so a change never clicks.
  void SetGain(float gain);
  float Gain() const { return gain_.load(std::memory_order_relaxed); }

  // ---- the device's side ------------------------------------------------
  // `mixStamp` is the caller's (the time the device asked), kept in the
  // start records of the effects that begin in this buffer.
  void Mix(std::span<float> out, std::int64_t mixStamp = 0);
  // The same, as signed 16-bit samples.
  void Mix(std::span<std::int16_t> out, std::int64_t mixStamp = 0);

  // ---- what either side may ask -------------------------------------------
  std::uint64_t SamplesMixed() const { return samplesMixed_.load(std::memory_order_acquire); }
  // Something is still audible (an effect, or the engine not yet faded).
  bool Sounding() const { return sounding_.load(std::memory_order_acquire); }

  // Where each effect began in the output: kept when recording is on (at most
  // kStartRecords of them; later ones are not kept).
  struct StartRecord {
    Effect effect;
    std::int64_t stamp;          // as given to Play
    std::uint64_t startSample;   // index in the output of its first sample
    std::int64_t mixStamp;       // as given to the Mix that started it
  };
  static constexpr std::size_t kStartRecords = 4096;
  void RecordStarts() { recordStarts_ = true; }
  // Program side: the records so far, in order (each handed out once).
  std::vector<StartRecord> TakeStartRecords();

 private:
  struct Command {
    Effect effect = Effect::kCrash;
    std::int64_t stamp = 0;
  };
  struct Voice {
    const float* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
  };
  void StartVoice(const Command& command, std::int64_t mixStamp);
  void MixBlock(float* out, std::size_t frames);
  // Commands, then the buffer block by block; `store` takes each block.
  template <typename Store>
  void MixInto(std::size_t frames, std::int64_t mixStamp, Store store);

  std::vector<float> sounds_[kEffectCount];
  SpscRing<Command, 256> commands_;
  SpscRing<StartRecord, kStartRecords> starts_;
  bool recordStarts_ = false;

  std::atomic<bool> throttle_{false};
  std::atomic<int> tier_{0};
  std::atomic<std::uint32_t> loads_{0};
  std::atomic<bool> engineRunning_{true};
  std::atomic<float> gain_{1.0f};

  // The device thread's own state.
  EngineVoice engine_;
  Voice voices_[kVoices];
  std::uint32_t lastLoads_ = 0;
  bool loaded_ = false;
  std::uint64_t samplesSinceLoad_ = 0;
  std::uint64_t timeoutSamples_;
  synth::Ramp master_;
  float limiterRelease_;
  float envelope_ = 0.0f;
  std::atomic<std::uint64_t> samplesMixed_{0};
  std::atomic<bool> sounding_{false};
  static constexpr std::size_t kBlock = 256;
  float scratch_[kBlock] = {};
  float effects_[kBlock] = {};
};

}  // namespace trassa::audio
