// SPDX-License-Identifier: GPL-3.0-or-later
// The present's own work: a 640 x 480 RGB565 frame converted to XRGB8888 and
// scaled by whole pixels into a window-sized picture, with each scaler the
// processor runs (the vector code and the portable tables), against filling
// the same picture with memset in the same iteration: ratio_to_fill 1.0 is
// the memory limit for writing that picture.  The time is the scaler's a
// frame; gb_per_s the bytes it writes a second.  "cold" runs take the
// picture out of the caches before each scale and each fill, as in a real
// present, where the display server has read it since the last frame.
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/copy_ratio.h"
#include "platform/game/display.h"
#include "platform/game/internal/frame_scaler.h"

namespace {

using trassa::game::kScreenHeight;
using trassa::game::kScreenWidth;
namespace internal = trassa::game::internal;

void Evict(const std::vector<std::uint32_t>& picture) {
  const char* bytes = reinterpret_cast<const char*>(picture.data());
  for (std::size_t i = 0; i < picture.size() * sizeof(std::uint32_t); i += 64) _mm_clflush(bytes + i);
  _mm_mfence();
}

void BM_Scale(benchmark::State& state) {
  const internal::FrameScaler& scaler = internal::FrameScalers()[static_cast<std::size_t>(state.range(0))];
  const int factor = static_cast<int>(state.range(1));
  const bool cold = state.range(2) != 0;
  state.SetLabel(std::string(scaler.name) + " " + std::to_string(factor) + "x" + (cold ? " cold" : ""));
  std::vector<std::uint16_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  std::uint32_t seed = 88172645u;
  for (std::uint16_t& pixel : frame) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    pixel = static_cast<std::uint16_t>(seed);
  }
  internal::Rgb565Tables tables;
  tables.Set(0xFF0000, 0xFF00, 0xFF);
  const int width = kScreenWidth * factor, height = kScreenHeight * factor;
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  const std::size_t bytes = target.size() * sizeof(std::uint32_t);
  double scaleSeconds = 0, fillSeconds = 0;
  for (auto _ : state) {
    if (cold) Evict(target);
    const auto t0 = std::chrono::steady_clock::now();
    scaler.scale(frame, tables, target.data(), width, width, height);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    const auto t1 = std::chrono::steady_clock::now();
    if (cold) Evict(target);
    const auto t2 = std::chrono::steady_clock::now();
    std::memset(target.data(), static_cast<int>(seed & 0xFF), bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    const auto t3 = std::chrono::steady_clock::now();
    scaleSeconds += trassa::bench::Seconds(t1 - t0);
    fillSeconds += trassa::bench::Seconds(t3 - t2);
    state.SetIterationTime(trassa::bench::Seconds(t1 - t0));
  }
  state.counters["ratio_to_fill"] = fillSeconds > 0 ? scaleSeconds / fillSeconds : 0;
  state.counters["gb_per_s"] = benchmark::Counter(static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e9,
                                                  benchmark::Counter::kIsRate);
}

void ScaleArguments(benchmark::internal::Benchmark* b) {
  for (std::size_t s = 0; s < internal::FrameScalers().size(); ++s)
    for (int factor = 1; factor <= 4; ++factor)
      for (int cold : {0, 1}) b->Args({static_cast<long>(s), factor, cold});
}
BENCHMARK(BM_Scale)->Apply(ScaleArguments)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
