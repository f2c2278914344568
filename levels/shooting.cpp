// The projectile of the third level.
#include "levels/level_form.h"

namespace trassa::levels {

// For now the projectile rests.
void TFire::DoMove(int moveCount) { TImageSprite::DoMove(moveCount); }

void TFire::DoCollision(game::TImageSprite& /*other*/) {}

}  // namespace trassa::levels
