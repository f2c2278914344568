// SPDX-License-Identifier: GPL-3.0-or-later
// The scenery's own pace.  The world moves right to left past the
// motorcycle; every step is a whole number of pixels and a wrap puts X back
// to exactly 0 (the overshoot is not carried).
#include "levels/level_form.h"
#include "levels/step_rule.h"
#include "platform/game/screen.h"

namespace trassa::levels {

namespace {
constexpr std::uint16_t kCounterWrap = 1000;

// True when the picture's right edge has come left of the screen's.
bool PastWrap(const game::TImageSprite& s) { return game::kScreenWidth - s.Width > s.X; }
}  // namespace

// The road is the pacemaker: it advances the frame counter that every step
// rule reads.  Its steps test the advanced value (1..1000); the counter goes
// back to 0 only after them.
void TRoad::DoMove(int moveCount) {
  TImageSprite::DoMove(moveCount);
  RaceState& s = Form().state;
  ++s.FrameCounter;
  if (Steps(s, StepPace::Every3rd)) X -= s.ScrollStep;
  if (Steps(s, StepPace::Every3rd) && s.Finished) Form().finish1->X -= s.ScrollStep;
  if (PastWrap(*this)) X = 0;
  if (s.FrameCounter == kCounterWrap) s.FrameCounter = 0;
}

void TBackFon::DoMove(int moveCount) {
  TImageSprite::DoMove(moveCount);
  if (Steps(Form().state, StepPace::Every11th)) X -= 1;
  if (PastWrap(*this)) X = 0;
}

void TSky::DoMove(int moveCount) {
  TImageSprite::DoMove(moveCount);
  if (Steps(Form().state, StepPace::Every30th)) X -= 1;
  if (PastWrap(*this)) X = 0;
}

}  // namespace trassa::levels
