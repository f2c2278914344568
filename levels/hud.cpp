// The on-screen display and the race's book, once a frame after the draw.
#include "levels/level_form.h"
#include "platform/game/random.h"

namespace trassa::levels {

namespace {
constexpr std::int32_t kTicksPerMetre = 50;
}  // namespace

// For now: the metres and the explosion's end only.
void TForm1::AllMove() {
  ++state.DistanceTicks;
  if (state.DistanceTicks > kTicksPerMetre) {
    --state.DistanceLeft;
    state.DistanceTicks = 0;
  }
  if (game::RoundHalfEven(bang->AnimPos) == config.explosion.hideAtRounded) bang->Visible = false;
}

}  // namespace trassa::levels
