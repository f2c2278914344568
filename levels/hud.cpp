// SPDX-License-Identifier: GPL-3.0-or-later
// The race's book and the on-screen display, once a frame after the draw.
#include <algorithm>
#include <string>

#include "levels/hud_leave.h"
#include "levels/hud_text.h"
#include "levels/level_form.h"
#include "platform/game/canvas.h"
#include "platform/game/rounding.h"
#include "platform/game/screen.h"

namespace trassa::levels {

namespace {
// One metre each time the counter passes this; the throttle adds a second
// count per frame, so a held throttle halves the frames per metre.
constexpr std::int32_t kTicksPerMetre = 50;
constexpr std::int32_t kSecondsPerMinute = 60;

constexpr int kLabelSize = 8;
constexpr int kValueSize = 9;

// The life bar: a red frame and one line a unit of Lives, left to right.
constexpr int kBarLeft = 10;  // x of unit i is kBarLeft + i
constexpr int kBarTop = 450;
constexpr int kBarBottom = 465;  // excluded, like every line's end point
constexpr int kBarFrameLeft = 11;
constexpr int kBarFrameRight = 110;
constexpr int kBarRedBase = 155;

// The fire hint of the level that shoots: text in a red box between two
// fans of red lines, brighter towards the box above it, darker away below.
constexpr int kHintTextX = 522;
constexpr int kHintTextY = 443;
constexpr int kHintBoxLeft = 520;
constexpr int kHintBoxTop = 442;
constexpr int kHintBoxRight = 576;
constexpr int kHintBoxBottom = 457;
constexpr int kHintUpperLeft = 515;
constexpr int kHintUpperRight = 581;
constexpr int kHintUpperY = 438;
constexpr int kHintLowerY = 455;
constexpr int kHintRows = 4;

// The finish is near when DistanceLeft < kFinishReach - (moto X + offset).
constexpr double kFinishReach = 700;

// Pure red of an intensity taken modulo 256, as the hint's and the bar's
// colour arithmetic wraps.
game::TColor RedOf(int intensity, int green = 0) {
  return game::Rgb(static_cast<std::uint8_t>(intensity & 0xFF), static_cast<std::uint8_t>(green & 0xFF), 0);
}

// A text ends this far before the item after it.
constexpr int kTextGap = 4;

void DrawFireHint(game::TCanvas& canvas, int right) {
  canvas.Font.Color = game::clWhite;
  TextOutWithin(canvas, kHintTextX, kHintTextY, sys::Tr(kFireHintText), right);
  canvas.Rectangle(kHintBoxLeft, kHintBoxTop, kHintBoxRight, kHintBoxBottom);  // still the red pen
  for (int i = 1; i <= kHintRows; ++i) {
    canvas.Pen.Color = RedOf(50 * i + 30);
    canvas.MoveTo(kHintUpperLeft + i, kHintUpperY + i);
    canvas.LineTo(kHintUpperRight - i, kHintUpperY + i);
    canvas.Pen.Color = RedOf(30 - 50 * i);
    canvas.MoveTo(kHintBoxLeft - i, kHintLowerY + i);
    canvas.LineTo(kHintBoxRight + i, kHintLowerY + i);
  }
}

void DrawLifeBar(game::TCanvas& canvas, std::int32_t lives) {
  for (std::int32_t i = 1; i <= lives; ++i) {
    canvas.Pen.Color = RedOf(static_cast<int>(i) + kBarRedBase, static_cast<int>(i));
    canvas.MoveTo(kBarLeft + static_cast<int>(i), kBarTop);
    canvas.LineTo(kBarLeft + static_cast<int>(i), kBarBottom);
  }
}
}  // namespace

void TextOutWithin(game::TCanvas& canvas, int x, int y, std::string_view utf8Text, int right) {
  const int size = canvas.Font.Size;
  while (canvas.Font.Size > kSmallestTextSize && x + canvas.TextWidth(utf8Text) > right) --canvas.Font.Size;
  canvas.TextOut(x, y, utf8Text);
  canvas.Font.Size = size;
}

HudLimits LimitsOf(const HudLayout& hud) {
  HudLimits limits{};
  limits.lifeLabel = hud.distanceLabel.x - kTextGap;
  limits.distanceLabel = hud.clockLabel.x - kTextGap;
  // The clock label's row holds the frame rate in some levels, and the fire
  // hint's lines reach up beside it.
  int clockRight = game::kScreenWidth;
  if (hud.fps.y == hud.clockLabel.y && hud.fps.x > hud.clockLabel.x) clockRight = hud.fps.x;
  if (hud.fireHint) clockRight = std::min(clockRight, kHintUpperLeft);
  limits.clockLabel = clockRight - kTextGap;
  limits.fireHint = game::kScreenWidth - kTextGap;
  limits.pauseText = (hud.clockLabel.x > kPauseTextX ? hud.clockLabel.x : game::kScreenWidth) - kTextGap;
  limits.banner = game::kScreenWidth - kTextGap;
  return limits;
}

std::string DistanceText(std::int32_t distanceLeft) {
  return distanceLeft > 0 ? std::to_string(distanceLeft) + " m" : std::string("0 m");
}

std::string ClockText(std::int32_t minutes, std::int32_t seconds, std::int32_t ticks) {
  return std::to_string(minutes) + ":" + std::to_string(seconds) + ":" + std::to_string(ticks);
}

void AdvanceClock(RaceState& state, int ticksPerSecond) {
  if (state.DistanceLeft > 0) ++state.ClockTicks;
  if (state.ClockTicks == ticksPerSecond) {
    state.ClockTicks = 0;
    ++state.ClockSeconds;
  }
  if (state.ClockSeconds == kSecondsPerMinute) {
    state.ClockSeconds = 0;
    ++state.ClockMinutes;
  }
}

// The order is the level's: the metre is taken after the labels and before
// the distance is drawn, so a metre taken at 1 already shows "0 m" and stops
// the clock in the same frame; the close runs the hand-off at once, and the
// steps after it still run in this frame.  The display's steps (the canvas
// taken, the labels, the values, the life bar's frame, the fire hint, the
// bar, the canvas released) draw nothing here: what they show is noted after
// the metre, where every value they draw stands as they draw it (nothing
// between there and the clock's tick changes one), and DrawHud draws it when
// the frame is composed.  The book itself, which used to be kept among those
// drawing steps, is all here in its order.
void TForm1::AllMove() {
  const HudLayout& hud = config.hud;
  ++state.DistanceTicks;

  if (state.DistanceTicks > kTicksPerMetre) {
    --state.DistanceLeft;
    state.DistanceTicks = 0;
  }

  HudShown& shown = picture_.hud.emplace();
  if (state.ShowFps) shown.frameRate = FrameRate();
  shown.distanceLeft = state.DistanceLeft;
  shown.clockMinutes = state.ClockMinutes;
  shown.clockSeconds = state.ClockSeconds;
  shown.clockTicks = state.ClockTicks;
  shown.lives = state.Lives;

  if (!state.Finished && state.DistanceLeft < kFinishReach - (moto->X + hud.finishOffset)) {
    state.Finished = true;
    sound.Finish();
  }

  const auto closeTest = [this] {
    if (FinishLineGone(*this)) Close();
  };
  const auto explosionEnd = [this] {
    if (game::RoundHalfEven(bang->AnimPos) == config.explosion.hideAtRounded) bang->Visible = false;
  };
  if (hud.closeTestBeforeExplosionEnd) {
    closeTest();
    explosionEnd();
  } else {
    explosionEnd();
    closeTest();
  }

  AdvanceClock(state, hud.clockTicksPerSecond);
}

// In the order AllMove's steps drew: a canvas with the default font, pen and
// brush, the labels, the values, the life bar's frame, the fire hint, the bar.
void TForm1::DrawHud() {
  if (!picture_.hud) return;
  const HudShown& shown = *picture_.hud;
  const HudLayout& hud = config.hud;
  game::TCanvas canvas = DXDraw.Canvas();
  canvas.Font.Color = game::clYellow;
  canvas.Brush.Style = game::TBrushStyle::bsClear;
  canvas.Font.Style = 0;
  canvas.Font.Size = kLabelSize;
  if (shown.frameRate) canvas.TextOut(hud.fps.x, hud.fps.y, std::to_string(*shown.frameRate));
  const HudLimits limits = LimitsOf(hud);
  TextOutWithin(canvas, hud.lifeLabel.x, hud.lifeLabel.y, sys::Tr(kLifeLabel), limits.lifeLabel);
  TextOutWithin(canvas, hud.clockLabel.x, hud.clockLabel.y, sys::Tr(kClockLabel), limits.clockLabel);
  TextOutWithin(canvas, hud.distanceLabel.x, hud.distanceLabel.y, sys::Tr(kDistanceLabel), limits.distanceLabel);

  canvas.Font.Style = game::fsBold;
  canvas.Font.Size = kValueSize;
  canvas.TextOut(hud.distanceValue.x, hud.distanceValue.y, DistanceText(shown.distanceLeft));
  canvas.TextOut(hud.clockValue.x, hud.clockValue.y,
                 ClockText(shown.clockMinutes, shown.clockSeconds, shown.clockTicks));

  canvas.Pen.Color = game::clRed;
  canvas.Rectangle(kBarFrameLeft, kBarTop, kBarFrameRight, kBarBottom);

  if (hud.fireHint) DrawFireHint(canvas, limits.fireHint);

  DrawLifeBar(canvas, shown.lives);
  canvas.Release();
}

}  // namespace trassa::levels
