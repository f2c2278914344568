// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Racing the best run: the best run's level is played beside the race from
// its tape (a SimulatedLevel of its own, which shares nothing with the
// race), and after each of the race's frames the ghost notes into the
// frame's picture where the best run's motorcycle was at this moment and,
// at each 100 m mark, how the race stands against it.  It only reads the
// race: the race is the same with or without it.
//
// The moment is the race clock: the best run's frame whose clock (after
// its tick) is the race's.  The two clocks count the same (one tick a frame
// while distance is left), so the best run is found where it was at this
// time of the whole race, levels before included; before the best run
// started this level, and once it had no distance left, it is not shown.
// Across the road the ghost rides at the best run's height; along the road
// the difference of the two runs' distances is drawn at kPixelsPerMetre (the
// road moves 17 pixels a metre without the throttle and 15 with it held).
//
// The split time at a mark is the race clock now less the best run's clock
// when it passed the same mark (DistanceLeft falling to 1100, 1000, ...,
// 100 and 0), in seconds of the race clock: the ticks of the difference
// divided by the level's ticks a clock second (30 in the first level, 60
// after), shown to the hundredth, rounded half away from zero.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/frame_picture.h"
#include "levels/level_config.h"
#include "levels/race_state.h"

namespace trassa::levels {

class SimulatedLevel;
class TForm1;
struct GhostRun;

class Ghost {
 public:
  static constexpr int kPixelsPerMetre = 15;
  // Frames a split time stays on screen (about 1.5 s of the race's pace).
  static constexpr int kSplitFrames = 1500;
  static constexpr int kMarkMetres = 100;

  Ghost(const LevelConfig& config, const GhostRun& run);
  ~Ghost();
  Ghost(const Ghost&) = delete;
  Ghost& operator=(const Ghost&) = delete;

  // After a frame of the race: `race` as the frame left it, its distance
  // before the frame's display step; notes the ghost and the split time
  // into `picture`.
  void AfterFrame(TForm1& race, std::int32_t distanceBefore, FramePicture& picture);

  // The split time's text: "−1.23" (ahead), "+0.45" (behind), "0.00".
  static std::string SplitText(int hundredths);
  // Hundredths of a second of `ticks` clock ticks at `ticksPerSecond`.
  static int Hundredths(std::int64_t ticks, int ticksPerSecond);

 private:
  struct Sample {
    std::int64_t clock;     // the clock after the frame, in ticks
    std::int64_t position;  // distance ridden, in 1/51 m (a metre's ticks)
    std::int32_t distanceLeft;
    int y;
    int pattern;
  };
  // Runs the best run one frame on; false once it has ended.
  bool Extend();

  const LevelConfig& config_;
  std::unique_ptr<SimulatedLevel> run_;
  bool ended_ = false;
  std::vector<Sample> samples_;
  std::size_t cursor_ = 0;
  // The best run's clock at each mark, by the metres left over 100 (the
  // marks at 0 to 1100 metres left).
  std::array<std::optional<std::int64_t>, 12> marks_{};
  std::int32_t ghostDistance_;
  std::optional<int> split_;
  int splitFrames_ = 0;
};

// The clock of `state` in ticks of the level's clock second.
std::int64_t ClockInTicks(const RaceState& state, int ticksPerSecond);
// The distance ridden so far in 1/51 m.
std::int64_t DistanceRidden(const RaceState& state);

}  // namespace trassa::levels
