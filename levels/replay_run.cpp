// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/replay_run.h"

#include "levels/level_form.h"
#include "platform/game/clock.h"
#include "platform/game/level_host.h"

namespace trassa::levels {

namespace {
// A pass of the host moves the level's clock so much: the timer's whole
// period, so every pass with the timer on runs a frame.
constexpr std::int64_t kPassMicros = game::TDXTimer::kMinTickMicros;
// Passes without a frame that end the level (a level whose sprites could
// not be made runs none).
constexpr int kMaxIdlePasses = 1000;
}  // namespace

// The form gets only a raw pointer to the clock and the host a reference to the form, so the three
// are made in that order.
SimulatedLevel::SimulatedLevel(const LevelConfig& config, game::RaceTape tape, const shared::RaceClock& start,
                               const std::string& playerName)
    : clock_(std::make_unique<game::ManualClock>()) {
  FormOptions options;
  options.level.displayMode = game::TDXDraw::Mode::kHeadless;
  options.level.clock = clock_.get();
  options.kind = RunKind::kSimulated;
  options.tape = std::move(tape);
  // Name and clock reach the race state only when the level's table sets readsHandOverFile;
  // otherwise FormCreate starts the clock from zero.
  options.startName = playerName;
  options.startClock = start;
  options.blankPictures = true;
  form_ = std::make_unique<TForm1>(config, options);
  host_ = std::make_unique<game::LevelHost>(*form_);
  host_->Start();
}

// Defaulted here, where the member types are complete. Members go in reverse order of declaration:
// host, form, then clock.
SimulatedLevel::~SimulatedLevel() = default;

// A frame is noticed by the tape's frame number changing: from 41, passes repeat until Frame()
// reads something else. The closing frame still returns true, since it is tested before Running()
// is asked again; the next call returns false.
bool SimulatedLevel::NextFrame() {
  const std::uint32_t before = form_->Tape.Frame();
  for (int pass = 0; pass < kMaxIdlePasses && host_->Running(); ++pass) {
    clock_->AdvanceMicros(kPassMicros);
    host_->Step();
    if (form_->Tape.Frame() != before) return true;
  }
  // Still running here means 1000 passes went by without a frame.
  if (host_->Running()) form_->Terminate();
  return false;
}

void SimulatedLevel::RunToEnd() {
  while (NextFrame()) {
  }
}

bool SimulatedLevel::Ended() const { return !host_->Running(); }

// Both tests are needed: the state's flag is set on reaching the finish distance, while the level
// can still be running.
bool SimulatedLevel::Finished() const { return form_->Closed() && form_->state.Finished; }

shared::RaceClock SimulatedLevel::EndClock() const {
  return {form_->state.ClockMinutes, form_->state.ClockSeconds, form_->state.ClockTicks};
}

const RaceState& SimulatedLevel::State() const { return form_->state; }

const TForm1& SimulatedLevel::Form() const { return *form_; }

std::optional<game::RaceTape> TapeOfLevel(const shared::Replay& replay, int number) {
  // The first entry with the number decides, even when its tape does not decode.
  for (const shared::ReplayLevel& level : replay.levels)
    if (level.number == number) return game::DecodeTape(level.tape);
  return std::nullopt;
}

ReplayCheck CheckReplay(const shared::Replay& replay) {
  ReplayCheck check;
  check.recorded = replay.value;
  const std::span<const LevelConfig* const> levels = RaceLevels();
  if (!shared::ReplayFits(replay) || replay.levels.size() != levels.size()) return check;
  std::vector<game::RaceTape> tapes;
  // All tapes are decoded before any level is played, so a broken last tape gives kNotThisVersion,
  // not kDiffers.
  for (const LevelConfig* level : levels) {
    std::optional<game::RaceTape> tape = TapeOfLevel(replay, level->number);
    if (!tape) return check;
    tapes.push_back(std::move(*tape));
  }
  // From here an early return means a level did not finish, and reproduced stays empty.
  check.outcome = ReplayCheck::Outcome::kDiffers;
  shared::RaceClock clock;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SimulatedLevel level(*levels[i], std::move(tapes[i]), clock, replay.name);
    level.RunToEnd();
    if (!level.Finished()) return check;
    clock = level.EndClock();
  }
  check.reproduced = shared::ScoreValue(clock);
  if (*check.reproduced == replay.value) check.outcome = ReplayCheck::Outcome::kSame;
  return check;
}

}  // namespace trassa::levels
