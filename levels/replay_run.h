// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A race's levels played from their tapes inside one process, without a
// window, files, programs or sound: the level is the same form as in the
// race (TForm1 with RunKind::kSimulated), driven by the same level host on
// a clock of its own that moves a millisecond a pass, so the tape's frames
// and characters reach it exactly as in the race and as fast as the
// machine runs them.  `--check-replay` plays a whole replay so, and the
// ghost of the best run is one level played so beside the race.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "levels/level_config.h"
#include "levels/race_state.h"
#include "platform/game/race_tape.h"
#include "shared/replay_file.h"

namespace trassa::game {
class LevelHost;
class ManualClock;
}  // namespace trassa::game

namespace trassa::levels {

class TForm1;

class SimulatedLevel {
 public:
  // The level of `config` from the hand-over `start` (the clock; and the
  // name, which decides nothing), driven by `tape`.
  SimulatedLevel(const LevelConfig& config, game::RaceTape tape, const shared::RaceClock& start,
                 const std::string& playerName = {});
  ~SimulatedLevel();
  SimulatedLevel(const SimulatedLevel&) = delete;
  SimulatedLevel& operator=(const SimulatedLevel&) = delete;

  // Runs until one more frame has run; false (and nothing run) once the
  // level has ended: closed, or its tape unable to end it.
  bool NextFrame();
  // Runs to the level's end.
  void RunToEnd();
  bool Ended() const;
  // The level ended by its close with the finish reached: its hand-off ran.
  bool Finished() const;
  // The clock the level hands on (seconds and ticks raised by the
  // hand-off); as it stands when it did not finish.
  shared::RaceClock EndClock() const;
  const RaceState& State() const;
  const TForm1& Form() const;

 private:
  std::unique_ptr<game::ManualClock> clock_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<game::LevelHost> host_;
};

// The levels of a race in their order (the build's list of levels), their
// tables only.
std::span<const LevelConfig* const> RaceLevels();

// The tape of the replay's level `number`, or nothing when it has none or
// the tape is broken.
std::optional<game::RaceTape> TapeOfLevel(const shared::Replay& replay, int number);

struct ReplayCheck {
  enum class Outcome {
    kSame,           // the reproduced total is the recorded one
    kDiffers,        // another total, or the race does not finish
    kNotThisVersion  // not a whole replay this build can play
  };
  Outcome outcome = Outcome::kNotThisVersion;
  int recorded = 0;               // the replay's score value
  std::optional<int> reproduced;  // the total the levels reached; none when one did not finish
};

// Plays the replay's levels one after another, each from the clock the
// previous one handed on (the first from 0:0:0), and compares the last
// level's clock with the replay's entry.  A replay that does not fit this
// build (ReplayFits), has not a tape for each level of the race or has a
// broken tape is not played.
ReplayCheck CheckReplay(const shared::Replay& replay);

}  // namespace trassa::levels
