// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sprite classes of the race.  Each level creates exactly one instance of
// each of its classes (the level's table says which), owned by the sprite
// engine and reached through the form's references; none is destroyed during
// a level.  Every move starts with the engine's base step (AnimStep).
#include "platform/game/sprite_engine.h"

namespace trassa::levels {

class TForm1;

// A level sprite: an image sprite that knows its level.
class TLevelSprite : public game::TImageSprite {
 public:
  TLevelSprite(game::TDXSpriteEngine& engine, TForm1& form) : TImageSprite(engine), form_(form) {}

 protected:
  TForm1& Form() { return form_; }

 private:
  TForm1& form_;
};

// The player's motorcycle: steering, throttle, the road band, the collision
// pass.
class TMoto : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
  void DoMove(int moveCount) override;
  void DoCollision(game::TImageSprite& other) override;
};

// The obstacle: the traffic car, the pit or the barrier.
class TCar : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
  void DoMove(int moveCount) override;
};

// The road; its move advances the frame counter that paces everything.
class TRoad : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
  void DoMove(int moveCount) override;
};

// The back layer (forest band or mountains).
class TBackFon : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
  void DoMove(int moveCount) override;
};

class TSky : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
  void DoMove(int moveCount) override;
};

// The bridge over the pit; moved by the pit's move and the throttle.
class TMost : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
};

// The crash explosion; only its animation runs by itself.
class TBang : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
};

// The explosion of a shot-down barrier.
class TBang2 : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
};

// The finish line; dragged by the road once the finish distance is reached.
class TFinish1 : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
};

// The projectile; its move and contact live with the shooting code.
class TFire : public TLevelSprite {
 public:
  using TLevelSprite::TLevelSprite;
  void DoMove(int moveCount) override;
  void DoCollision(game::TImageSprite& other) override;
};

}  // namespace trassa::levels
