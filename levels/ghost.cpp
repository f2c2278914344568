// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels/ghost.h"

#include <cmath>
#include <cstdlib>

#include "levels/level_form.h"
#include "levels/replay_run.h"
#include "platform/game/canvas.h"
#include "platform/game/image_list.h"
#include "platform/game/screen.h"
#include "platform/system/settings.h"

namespace trassa::levels {

namespace {
constexpr std::int64_t kTicksPerMetre = 51;  // DistanceTicks counts to 51 for a metre
constexpr int kSecondsPerMinute = 60;
// The best run is played this many frames a race frame while it lasts, so
// it is always ahead of the moments asked for; a mark it has not reached
// yet plays it on at once.
constexpr int kFramesAhead = 2;
// The split time: bold, as the distance beside it, to its right on the
// value row, clear of the distance's "1200 m", the clock (x 420 and 550)
// and the fire hint (from x 515).
constexpr int kSplitX = 300;
constexpr int kSplitY = 450;
constexpr int kSplitSize = 9;
}  // namespace

std::int64_t ClockInTicks(const RaceState& s, int ticksPerSecond) {
  return (static_cast<std::int64_t>(s.ClockMinutes) * kSecondsPerMinute + s.ClockSeconds) * ticksPerSecond +
         s.ClockTicks;
}

std::int64_t DistanceRidden(const RaceState& s) {
  return -static_cast<std::int64_t>(s.DistanceLeft) * kTicksPerMetre + s.DistanceTicks;
}

int Ghost::Hundredths(std::int64_t ticks, int ticksPerSecond) {
  if (ticksPerSecond <= 0) return 0;
  const std::int64_t magnitude = (std::llabs(ticks) * 200 / ticksPerSecond + 1) / 2;
  return static_cast<int>(ticks < 0 ? -magnitude : magnitude);
}

std::string Ghost::SplitText(int hundredths) {
  const int magnitude = std::abs(hundredths);
  std::string digits = std::to_string(magnitude % 100);
  if (digits.size() < 2) digits.insert(0, "0");
  const std::string number = std::to_string(magnitude / 100) + "." + digits;
  if (hundredths < 0) return "\u2212" + number;
  if (hundredths > 0) return "+" + number;
  return number;
}

Ghost::Ghost(const LevelConfig& config, const GhostRun& run)
    : config_(config),
      run_(std::make_unique<SimulatedLevel>(config, run.tape, run.start)),
      ghostDistance_(run_->State().DistanceLeft) {}

Ghost::~Ghost() = default;

bool Ghost::Extend() {
  if (ended_) return false;
  if (!run_->NextFrame()) {
    ended_ = true;
    return false;
  }
  const RaceState& s = run_->State();
  const int ticksPerSecond = config_.hud.clockTicksPerSecond;
  const std::int64_t clock = ClockInTicks(s, ticksPerSecond);
  for (std::size_t k = 0; k < marks_.size(); ++k) {
    const std::int32_t mark = static_cast<std::int32_t>(k) * kMarkMetres;
    if (!marks_[k] && ghostDistance_ > mark && s.DistanceLeft <= mark) marks_[k] = clock;
  }
  ghostDistance_ = s.DistanceLeft;
  const TMoto* moto = run_->Form().moto;
  samples_.push_back({clock, DistanceRidden(s), s.DistanceLeft, moto ? static_cast<int>(std::trunc(moto->Y)) : 0,
                      moto ? moto->AnimStart + static_cast<int>(std::trunc(moto->AnimPos)) : 0});
  return true;
}

void Ghost::AfterFrame(TForm1& race, std::int32_t distanceBefore, FramePicture& picture) {
  const RaceState& s = race.state;
  const int ticksPerSecond = config_.hud.clockTicksPerSecond;
  const std::int64_t now = ClockInTicks(s, ticksPerSecond);
  for (int i = 0; i < kFramesAhead; ++i) Extend();
  while (!ended_ && (samples_.empty() || samples_.back().clock <= now)) Extend();

  // A mark passed in this frame: the difference to the best run there.
  for (std::size_t k = 0; k < marks_.size(); ++k) {
    const std::int32_t mark = static_cast<std::int32_t>(k) * kMarkMetres;
    if (!(distanceBefore > mark && s.DistanceLeft <= mark)) continue;
    while (!marks_[k] && Extend()) {
    }
    if (marks_[k]) {
      split_ = Hundredths(now - *marks_[k], ticksPerSecond);
      splitFrames_ = kSplitFrames;
    }
  }
  if (splitFrames_ > 0) {
    --splitFrames_;
    picture.split = split_;
  }

  while (cursor_ + 1 < samples_.size() && samples_[cursor_ + 1].clock <= now) ++cursor_;
  if (samples_.empty() || race.moto == nullptr || race.moto->Image == nullptr) return;
  const Sample& at = samples_[cursor_];
  if (at.clock != now || at.distanceLeft <= 0) return;
  const std::int64_t ahead = (at.position - DistanceRidden(s)) * kPixelsPerMetre / kTicksPerMetre;
  const std::int64_t x = static_cast<std::int64_t>(std::trunc(race.moto->X)) + ahead;
  if (x <= -race.moto->Width || x >= game::kScreenWidth) return;
  picture.ghost = GhostShown{race.moto->Image->Prepared(), static_cast<int>(x), at.y, at.pattern};
}

void TForm1::DrawGhost() {
  if (picture_.ghost) {
    const GhostShown& g = *picture_.ghost;
    game::TPictureCollectionItem::DrawHalf(*g.picture, DXDraw.Surface(), g.x, g.y, g.pattern);
  }
  if (picture_.split) {
    game::TCanvas canvas = DXDraw.Canvas();
    canvas.Brush.Style = game::TBrushStyle::bsClear;
    canvas.Font.Style = game::fsBold;
    canvas.Font.Size = kSplitSize;
    const int split = *picture_.split;
    canvas.Font.Color = split < 0 ? game::Rgb(0, 255, 0) : split > 0 ? game::clRed : game::clYellow;
    canvas.TextOut(kSplitX, kSplitY, Ghost::SplitText(split));
    canvas.Release();
  }
}

// G (and the Russian layout's П on that key) switches the best run's ghost
// and split times, and the setting with them.  Only in a race: a watched or
// played tape's characters change nothing here.  Switched off, they leave
// the picture at once: while the race stands (paused, or over) its last
// frame is shown again without them; a running race's next frame has none.
void TForm1::SwitchGhost() {
  if (kind_ != RunKind::kRace) return;
  ghostShown_ = !ghostShown_;
  const bool shown = ghostShown_;
  sys::ChangeSettings([shown](sys::Settings& settings) { settings.ghost = shown; });
  if (shown || (!picture_.ghost && !picture_.split)) return;
  picture_.ghost.reset();
  picture_.split.reset();
  if (!DXTimer.Enabled()) DXDraw.Flip();
}

}  // namespace trassa::levels
