// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a records pair of any size: the records panel's ten rows, level
// 3's sort of the plain pair, and the race start's copy and unscrambling.
// Each case reports the peak of the heap during one run (peak_heap_MB) and
// its time against a plain read of the same bytes in the same iteration
// (ratio_to_read), so the figures hold on a noisy machine.  The argument is
// the pair's size in MB (both files together); the shapes are a table of
// ordinary entries, bare line ends, and one line the size of the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/system/folders.h"
#include "shared/records.h"
#include "shared/records_pair.h"
#include "shared/scramble.h"
#include "shared/shown_records.h"

// ---- The heap, counted -------------------------------------------------------

namespace {

std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void* Counted(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = heapNow += malloc_usable_size(p);
  std::size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Uncounted(void* p) {
  if (p == nullptr) return;
  heapNow -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

using namespace trassa;
namespace fs = std::filesystem;

enum Shape { kEntries, kBareLineEnds, kOneLine };
const char* const kShapeNames[] = {"entries", "bare_line_ends", "one_line"};

// A folder for the benchmark's files, removed at exit.
const std::string& Folder() {
  // Never destroyed, so the removal at exit still finds it.
  static const std::string* const folder = [] {
    std::string pattern = (fs::temp_directory_path() / "trassa-records-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    ::setenv("XDG_DATA_HOME", (pattern + "/xdg").c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Folder(), ignored);
    });
    return new std::string(pattern);
  }();
  return *folder;
}

// One file of `bytes` in the shape, plain or scrambled.
void WriteShape(const std::string& path, Shape shape, std::size_t bytes, bool names, bool scrambled) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string chunk;
  const auto line = [&](const std::string& text) {
    chunk += scrambled ? shared::ShiftLine(text, shared::kScrambleOffset) : text;
    chunk += "\r\n";
  };
  std::size_t written = 0;
  std::size_t entry = 0;
  while (written < bytes) {
    chunk.clear();
    switch (shape) {
      case kEntries:
        for (int i = 0; i < 4096; ++i, ++entry) {
          line(names ? "Player " + std::to_string(entry % 100000)
                     : std::to_string(100000 + (entry * 7919) % 900000));
        }
        break;
      case kBareLineEnds:
        chunk.assign(1 << 16, '\n');
        break;
      case kOneLine:
        // Digits, so that the score file's one line is a number's beginning.
        chunk.assign(1 << 16, scrambled ? static_cast<char>('7' + shared::kScrambleOffset) : '7');
        break;
    }
    out << chunk;
    written += chunk.size();
  }
}

// The pair of the given size and shape, made once: scrambled beside a
// "launcher" folder and plain in the per-user Temp folder.
struct Pair {
  std::string launcher;
  std::string plainScores;
  std::string plainNames;
};
const Pair& PairOf(Shape shape, std::size_t megabytes) {
  static std::map<std::pair<int, std::size_t>, Pair> made;
  auto [it, fresh] = made.try_emplace({shape, megabytes});
  if (fresh) {
    Pair& pair = it->second;
    pair.launcher = Folder() + "/" + kShapeNames[shape] + std::to_string(megabytes);
    fs::create_directories(pair.launcher);
    const std::size_t half = (megabytes << 20) / 2;
    WriteShape(pair.launcher + "/ressc.dat", shape, half, false, true);
    WriteShape(pair.launcher + "/resna.dat", shape, half, true, true);
    pair.plainScores = pair.launcher + "/plain_ressc.dat";
    pair.plainNames = pair.launcher + "/plain_resna.dat";
  }
  return it->second;
}

// The time of reading the files' bytes as they are, for the ratio.
double ReadSeconds(const std::vector<std::string>& paths) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<char> buffer(1 << 16);
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs `work` once per iteration, with the heap's peak and the read ratio.
template <typename Work>
void Measure(benchmark::State& state, const std::vector<std::string>& read, Work&& work) {
  double workTotal = 0;
  double readTotal = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    readTotal += ReadSeconds(read);
    heapPeak = heapNow.load();
    const std::size_t base = heapNow.load();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    workTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peak = std::max(peak, heapPeak.load() - base);
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["ratio_to_read"] = readTotal > 0 ? workTotal / readTotal : 0;
}

// The records panel: the ten rows of both files, straight from the pair.
void BM_RecordsPanel(benchmark::State& state) {
  const Pair& pair = PairOf(static_cast<Shape>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  Measure(state, {pair.launcher + "/ressc.dat", pair.launcher + "/resna.dat"}, [&] {
    benchmark::DoNotOptimize(shared::ReadShownLines(pair.launcher + "/ressc.dat", 10, 6));
    benchmark::DoNotOptimize(shared::ReadShownLines(pair.launcher + "/resna.dat", 10, 1024));
  });
}

// The race start: the pair copied into Temp and unscrambled there.
void BM_RaceStartCopy(benchmark::State& state) {
  const Pair& pair = PairOf(static_cast<Shape>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  const std::string windowsDir = sys::WindowsDir();
  Measure(state, {pair.launcher + "/ressc.dat", pair.launcher + "/resna.dat"},
          [&] { shared::FetchRecordsPair(pair.launcher, windowsDir); });
}

// Level 3's sort of the plain pair: read it all, keep and write the best.
void BM_SortRecords(benchmark::State& state) {
  const Pair& pair = PairOf(static_cast<Shape>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  const std::string windowsDir = sys::WindowsDir();
  const std::string scores = windowsDir + "/Temp/ressc.dat";
  const std::string names = windowsDir + "/Temp/resna.dat";
  double workTotal = 0;
  double readTotal = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh plain pair each time: the sort leaves only the best entries.
    shared::FetchRecordsPair(pair.launcher, windowsDir);
    readTotal += ReadSeconds({scores, names});
    heapPeak = heapNow.load();
    const std::size_t base = heapNow.load();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    try {
      shared::SortRecords(scores, names);
    } catch (const std::exception&) {
      // One line the size of the file is no number: refused after its read.
    }
    workTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peak = std::max(peak, heapPeak.load() - base);
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["ratio_to_read"] = readTotal > 0 ? workTotal / readTotal : 0;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int shape : {kEntries, kBareLineEnds, kOneLine}) {
    for (const int megabytes : {4, 100}) b->Args({shape, megabytes});
  }
  b->ArgNames({"shape", "MB"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_RecordsPanel)->Apply(Sizes);
BENCHMARK(BM_SortRecords)->Apply(Sizes);
BENCHMARK(BM_RaceStartCopy)->Apply(Sizes);

}  // namespace
