// SPDX-License-Identifier: GPL-3.0-or-later
// Checks what the programs of a race played, from the folder their sound
// traces went to (TRASSA_SOUND_TRACE, platform/audio/speaker.h) with SDL's
// disk driver: for each program its trace (what it played, and where in its
// output) and its output (16-bit mono at 48 kHz).
//
// In every race program: engine sound throughout the race (every tenth of
// a second from its first load to the program's end holds sound, except
// while it stood), and at every crash, fall and blast a burst at least
// twice as loud as the engine's usual level.  At least one of those in the whole run.  In the
// launcher: each click is heard.  Prints the delay from each event to the
// buffer that began to play it.
//
// Usage: sound_check FOLDER.  Exit 0 passed, 1 failed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double kRate = 48000;
constexpr int kBufferFrames = 256;

struct Effect {
  std::string name;
  std::uint64_t at;
  double delayMs;
};
struct Trace {
  std::string program;
  std::vector<Effect> effects;
  std::vector<std::pair<std::string, std::uint64_t>> engine;  // "throttle", "cruise", "stop", "run"
};

Trace ReadTrace(const fs::path& path) {
  Trace t;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string kind, what, atWord;
    w >> kind >> what;
    if (kind == "program") t.program = what;
    if (kind == "engine" && (w >> atWord) && atWord == "at") {
      std::uint64_t at = 0;
      w >> at;
      t.engine.emplace_back(what, at);
    }
    if (kind == "effect") {
      std::uint64_t at = 0;
      std::int64_t raised = 0, mixed = 0;
      std::string a, r, m;
      w >> a >> at >> r >> raised >> m >> mixed;
      t.effects.push_back({what, at, static_cast<double>(mixed - raised) / 1e6});
    }
  }
  return t;
}

std::vector<float> ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<float> s(bytes.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto lo = static_cast<unsigned char>(bytes[2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
    s[i] = static_cast<float>(static_cast<std::int16_t>(lo | (hi << 8))) / 32767.0f;
  }
  return s;
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t n) {
  if (from >= s.size()) return 0;
  n = std::min(n, s.size() - from);
  double sum = 0;
  for (std::size_t i = from; i < from + n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

bool IsBurst(const std::string& name) {
  return name == "crash" || name == "police_crash" || name == "pit_fall" || name == "explosion";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_check FOLDER\n");
    return 1;
  }
  int failures = 0, bursts = 0, races = 0;
  std::vector<double> delays;
  const auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "sound_check: %s\n", what.c_str());
    ++failures;
  };
  std::vector<fs::path> traces;
  for (const auto& entry : fs::directory_iterator(argv[1]))
    if (entry.path().extension() == ".trace") traces.push_back(entry.path());
  std::sort(traces.begin(), traces.end());
  for (const fs::path& path : traces) {
    const Trace t = ReadTrace(path);
    fs::path rawPath = path;
    rawPath.replace_extension(".raw");
    const std::vector<float> out = ReadRaw(rawPath);
    const std::string who = path.filename().string();
    for (const Effect& e : t.effects) delays.push_back(e.delayMs);
    if (t.program.rfind("level_", 0) == 0) {
      ++races;
      if (t.engine.empty()) {
        fail(who + ": the engine never ran");
        continue;
      }
      // Tenths of a second from the first load to half a second before the
      // end (the program's last frames and its fade), skipping the stands.
      int windows = 0, quiet = 0;
      std::vector<double> levels;
      const std::size_t tenth = Samples(0.1);
      const std::size_t end = out.size() > Samples(0.5) ? out.size() - Samples(0.5) : 0;
      for (std::size_t at = t.engine.front().second + Samples(0.1); at + tenth <= end; at += tenth) {
        bool standing = false;
        for (const auto& [what, where] : t.engine)
          if (where <= at + tenth) standing = what == "stop";
        if (standing) continue;
        ++windows;
        levels.push_back(Rms(out, at, tenth));
        if (levels.back() < 0.01) ++quiet;
      }
      std::printf("%s: %.1f s of output, engine heard in %d of %d tenths\n", who.c_str(),
                  static_cast<double>(out.size()) / kRate, windows - quiet, windows);
      if (windows == 0 || quiet * 20 > windows) fail(who + ": the engine is missing in " + std::to_string(quiet) +
                                                       " of " + std::to_string(windows) + " tenths of a second");
      // The engine's level: the middle one of the program's tenths.
      std::sort(levels.begin(), levels.end());
      const double engine = levels.empty() ? 0 : levels[levels.size() / 2];
      for (const Effect& e : t.effects) {
        if (!IsBurst(e.name)) continue;
        ++bursts;
        // The loudest 20 ms in the 150 ms after it.
        const std::size_t w = Samples(0.02);
        double burst = 0;
        for (std::size_t at = e.at; at < e.at + Samples(0.15); at += w / 2) burst = std::max(burst, Rms(out, at, w));
        std::printf("  %s at %.2f s: %.3f over an engine of %.3f\n", e.name.c_str(), static_cast<double>(e.at) / kRate,
                    burst, engine);
        if (burst < 0.05 || burst < 2 * engine) fail(who + ": no burst for the " + e.name);
      }
    } else {
      for (const Effect& e : t.effects) {
        if (e.name != "button_click") continue;
        const double loud = Rms(out, e.at, Samples(0.02));
        if (loud < 0.01) fail(who + ": a click was not heard");
      }
    }
  }
  if (races == 0) fail("no race program left a trace");
  if (bursts == 0) fail("the run had no crash, fall or blast to hear");
  if (!delays.empty()) {
    std::sort(delays.begin(), delays.end());
    double sum = 0;
    for (double d : delays) sum += d;
    std::printf("event to its buffer: %zu effects, mean %.2f ms, largest %.2f ms; a buffer plays %.2f ms\n",
                delays.size(), sum / static_cast<double>(delays.size()), delays.back(), 1000.0 * kBufferFrames / kRate);
  }
  return failures == 0 ? 0 : 1;
}
