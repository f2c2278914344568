// SPDX-License-Identifier: GPL-3.0-or-later
// The size of a race's replay and the CPU that `--check-replay` spends on it.
//
// Usage: replay_bench [FILE...]
// Without files: a whole race on a rider's tapes made here, each level ridden
// for long with the throttle held most of the time, steering up and down every
// second or so, shots where the level has them, a pause and its end, and the
// frame rate changing now and then (so the tiers change); the shortcut to the
// finish is typed at the latest frame from which the level still finishes
// (searched downwards from a whole ride), so the tapes are as long as a
// rider's who keeps his lives.  With files: those replays (a records folder's
// "replays/*.replay"), read as the game reads them.
//
// Prints per replay: its bytes, its frames in all, the state changes, and the
// CPU (user + system over every thread of the process, getrusage) of the best
// of three checks, also per frame of the tapes, with the check's verdict.
#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "levels/level_config.h"
#include "levels/replay_run.h"
#include "platform/game/input.h"
#include "platform/game/race_tape.h"
#include "shared/replay_file.h"

namespace {

using namespace trassa;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::uint64_t Bit(int state) { return std::uint64_t{1} << state; }

// A rider's tape: the shortcut typed after frame `shortcutAt`.
game::RaceTape RiderTape(const levels::LevelConfig& config, std::uint32_t seed, std::uint32_t shortcutAt) {
  game::RaceTape tape;
  tape.seed = seed;
  tape.frames = shortcutAt + 3000;
  std::uint64_t last = 0;
  for (std::uint32_t frame = 1; frame <= tape.frames; ++frame) {
    const std::uint32_t second = frame / 60;
    std::uint64_t states = 0;
    if (second % 7 != 6) states |= Bit(game::isRight);
    const std::uint32_t phase = (frame / 70) % 4;
    if (phase == 1) states |= Bit(game::isUp);
    if (phase == 3) states |= Bit(game::isDown);
    if (states != last) tape.states.push_back({frame, states});
    last = states;
  }
  const int rates[] = {60, 58, 61, 120, 60, 45, 60};
  int lastRate = 0;
  for (std::uint32_t frame = 1, i = 0; frame <= tape.frames; frame += 1500, ++i) {
    const int rate = rates[i % std::size(rates)];
    if (rate != lastRate) tape.rates.push_back({frame, rate});
    lastRate = rate;
  }
  // A pause and its end; shots (Space) where the level has them; the shortcut.
  tape.typed = {{900, 'p'}, {900, 'p'}};
  if (config.finishBanner)
    for (std::uint32_t frame = 1000; frame < shortcutAt; frame += 450) tape.typed.push_back({frame, ' '});
  for (const char c : {'j', 'u', 'm'}) tape.typed.push_back({shortcutAt, c});
  return tape;
}

// A whole race on rider's tapes, each level from the clock the last handed on.
std::optional<shared::Replay> RiderRace() {
  shared::Replay replay = shared::NewReplay();
  replay.name = "bench";
  shared::RaceClock clock;
  std::uint32_t seed = 20261220;
  for (const levels::LevelConfig* config : levels::RaceLevels()) {
    bool finished = false;
    for (std::uint32_t at = 60'000; at >= 1000 && !finished; at = at * 3 / 4) {
      const game::RaceTape tape = RiderTape(*config, seed, at);
      levels::SimulatedLevel level(*config, tape, clock, replay.name);
      level.RunToEnd();
      if (!level.Finished()) continue;
      finished = true;
      replay.levels.push_back({config->number, clock, level.EndClock(), game::EncodeTape(tape)});
      clock = level.EndClock();
    }
    if (!finished) return std::nullopt;
    ++seed;
  }
  replay.value = shared::ScoreValue(clock);
  return replay;
}

void Report(const std::string& what, const shared::Replay& replay) {
  std::uint64_t frames = 0, changes = 0;
  for (const shared::ReplayLevel& level : replay.levels) {
    if (const std::optional<game::RaceTape> tape = game::DecodeTape(level.tape)) {
      frames += tape->frames;
      changes += tape->states.size();
    }
  }
  double best = 1e9;
  levels::ReplayCheck check;
  for (int run = 0; run < 3; ++run) {
    const double before = CpuSeconds();
    check = levels::CheckReplay(replay);
    best = std::min(best, CpuSeconds() - before);
  }
  const char* verdict = check.outcome == levels::ReplayCheck::Outcome::kSame      ? "same"
                        : check.outcome == levels::ReplayCheck::Outcome::kDiffers ? "differs"
                                                                                  : "refused";
  std::printf("%s bytes=%zu frames=%llu state_changes=%llu time=%s check_cpu_s=%.3f us_per_frame=%.2f verdict=%s\n",
              what.c_str(), shared::EncodeReplay(replay).size(), static_cast<unsigned long long>(frames),
              static_cast<unsigned long long>(changes), shared::ScoreText(replay.value).c_str(), best,
              frames ? best * 1e6 / static_cast<double>(frames) : 0.0, verdict);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    const std::optional<shared::Replay> race = RiderRace();
    if (!race) {
      std::fprintf(stderr, "replay_bench: the rider's tapes finish no race\n");
      return 1;
    }
    Report("rider", *race);
    return 0;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::optional<shared::Replay> replay = shared::ReadReplayFile(argv[i]);
    if (!replay) {
      std::fprintf(stderr, "replay_bench: %s is no replay\n", argv[i]);
      status = 1;
      continue;
    }
    Report(argv[i], *replay);
  }
  return status;
}
