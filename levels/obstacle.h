// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The obstacle's move and the motorcycle's contact handling, one function per
// level where the step really differs in shape.  LevelConfig names them.
namespace trassa::game {
class TImageSprite;
}

namespace trassa::levels {

class TForm1;
class TCar;

// Traffic car: its own pace, eight looks, a new look and place when it has
// left the screen on the left.
void TrafficCarMove(TForm1& form, TCar& car, int moveCount);
// The pit, fixed to the road, carrying the bridge with it.
void PitMove(TForm1& form, TCar& pit, int moveCount);
// The barrier, fixed to the road.
void BarrierMove(TForm1& form, TCar& barrier, int moveCount);

// Any touch of the obstacle is a crash; the obstacle jumps back to the right
// edge.  Game over once the life bar is at 0 or below.
void CrashOnTouch(TForm1& form, game::TImageSprite& other);
// The pit: a crash unless the motorcycle rides over the bridge.  Game over only
// once the life bar is below 0.
void PitContact(TForm1& form, game::TImageSprite& other);

// Shared by crashes and the frame's game-over handling.
void StartExplosion(TForm1& form);

}  // namespace trassa::levels
