// SPDX-License-Identifier: GPL-3.0-or-later
// The sound's cost and delay.
//
// BM_MixOneSecond: one second of output mixed as the device asks for it
// (256-sample buffers at 48 kHz), with the engine at full load and three
// effects sounding; core_percent is the share of one core that costs.
//
// BM_EffectDelay: effects raised on a real SDL device (the disk driver
// writing to /dev/null, paced like a sound card) at moments that fall
// anywhere between its buffers; the iteration time is the delay from the
// event to the start of the buffer that begins to play it.  What a player
// hears adds the buffer the device is playing then, buffer_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "art/sound/sounds.h"
#include "platform/audio/mixer.h"
#include "platform/audio/speaker.h"
#include "platform/audio/wav.h"

namespace {

using namespace trassa::audio;

void BM_MixOneSecond(benchmark::State& state) {
  Mixer mixer;
  for (Effect e : {Effect::kCrash, Effect::kExplosion, Effect::kGameOver})
    mixer.SetSound(e, trassa::art_sound::RenderEffect(e, kSampleRate));
  std::vector<std::int16_t> buffer(256);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (Effect e : {Effect::kCrash, Effect::kExplosion, Effect::kGameOver}) mixer.Play(e);
    for (int i = 0; i < kSampleRate / 256; ++i) {
      mixer.SetEngineLoad(true, SpeedTier::kFastest);
      mixer.Mix(buffer);
    }
    benchmark::DoNotOptimize(buffer.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Seconds of mixing per second of sound (each iteration mixes 187 buffers
  // of 256, 0.997 s), in per cent.
  const double soundSeconds = static_cast<double>(state.iterations()) * (kSampleRate / 256) * 256.0 / kSampleRate;
  state.counters["core_percent"] = 100.0 * seconds / soundSeconds;
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

void BM_EffectDelay(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  const std::string shot = EncodeWav(trassa::art_sound::RenderEffect(Effect::kShot, kSampleRate), kSampleRate);
  const trassa::EmbeddedFile files[] = {
      {"shot.wav", reinterpret_cast<const unsigned char*>(shot.data()), shot.size()}};
  Speaker speaker("bench", files);
  if (!speaker.Playing()) {
    state.SkipWithError("no SDL disk device");
    return;
  }
  Mixer& mixer = const_cast<Mixer&>(speaker.GetMixer());
  mixer.RecordStarts();
  std::uint32_t wait = 1;
  double largest = 0;
  for (auto _ : state) {
    // A moment anywhere within a buffer: 0.1 to 7 ms after the last.
    wait = wait * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::microseconds(100 + (wait >> 8) % 6900));
    const std::uint64_t before = mixer.SamplesMixed();
    speaker.Shot();
    while (mixer.SamplesMixed() == before) std::this_thread::sleep_for(std::chrono::microseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(6));
    const auto records = mixer.TakeStartRecords();
    if (records.empty()) {
      state.SkipWithError("the effect did not start");
      return;
    }
    const double delay = static_cast<double>(records.back().mixStamp - records.back().stamp) / 1e9;
    largest = std::max(largest, delay);
    state.SetIterationTime(delay);
  }
  state.counters["largest_ms"] = 1000.0 * largest;
  state.counters["buffer_ms"] = 1000.0 * speaker.BufferFrames() / kSampleRate;
}
BENCHMARK(BM_EffectDelay)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
