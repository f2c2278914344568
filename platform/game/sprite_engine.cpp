// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/sprite_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/game/display.h"
#include "platform/game/image_list.h"

namespace trassa::game {

// Advances sprites, tests them for overlap and paints them. The engine keeps the same sprites in
// two lists: sprites_ owns them in creation order and drives moving and collision, while
// drawOrder_ points at them in ascending Z and drives painting. Adding a sprite enters it in both,
// a new Z moves it only in drawOrder_, and the engine's Dead() takes it out of both. Painting
// first notes picture, place and pattern of each sprite to be shown and then draws from those
// notes alone.
AnimState AnimStep(AnimState state, int count, bool looped, int moveCount) {
  state.pos += state.speed * moveCount;
  if (looped) {
    if (count > 0) {
      // fmod keeps the sign of the position, so an animation running backwards can be left
      // negative: with count 4, -1 stays -1 and the next line makes it 3.
      state.pos = std::fmod(state.pos, static_cast<double>(count));
      if (state.pos < 0) state.pos += count;
      // fmod of a tiny negative value plus count can round up to count itself.
      if (state.pos >= count) state.pos = 0;
    } else {
      state.pos = 0;
    }
  } else {
    // This check has to come first: with count 0 a position of 0 becomes -1 here, and the check
    // below lifts it back to 0.
    if (state.pos >= count) {
      state.pos = count - 1;
      state.speed = 0;
    }
    if (state.pos < 0) {
      state.pos = 0;
      state.speed = 0;
    }
  }
  return state;
}

TImageSprite::TImageSprite(TDXSpriteEngine& engine) : engine_(&engine) {}
TImageSprite::~TImageSprite() = default;

void TImageSprite::SetZ(int z) {
  if (z == z_) return;
  // Stored before Resort, which reads z_ to find the new place.
  z_ = z;
  engine_->Resort(this);
}

void TImageSprite::DoCollision(TImageSprite&) {}

void TImageSprite::DoMove(int moveCount) {
  const AnimState next = AnimStep({AnimPos, AnimSpeed}, AnimCount, AnimLooped, moveCount);
  AnimPos = next.pos;
  AnimSpeed = next.speed;
}

TRect TImageSprite::BoundsRect() const {
  const int left = static_cast<int>(std::trunc(X));
  const int top = static_cast<int>(std::trunc(Y));
  return TRect{left, top, left + Width, top + Height};
}

bool TImageSprite::TestCollision(TImageSprite&) { return true; }

void TImageSprite::Collision() {
  // By index: a DoCollision may not add sprites, but indexing keeps the pass
  // well defined even if one does.
  for (int i = 0; i < engine_->Count(); ++i) {
    TImageSprite& other = (*engine_)[i];
    if (&other == this || other.IsDead()) continue;
    // The bounds are taken anew for each pair, so a DoCollision that moves this sprite affects the
    // tests that follow.
    if (OverlapsWithArea(BoundsRect(), other.BoundsRect()) && TestCollision(other)) DoCollision(other);
  }
}

TDXSpriteEngine::TDXSpriteEngine() = default;
TDXSpriteEngine::~TDXSpriteEngine() = default;

void TDXSpriteEngine::Register(std::unique_ptr<TImageSprite> sprite) {
  // Taken before the move empties the unique_ptr; it stays valid when sprites_ grows, since only
  // the owning pointers are relocated.
  TImageSprite* raw = sprite.get();
  raw->engine_ = this;
  sprites_.push_back(std::move(sprite));
  Resort(raw);
}

void TDXSpriteEngine::Resort(TImageSprite* sprite) {
  // The sprite leaves the list first: its z_ may already have changed, which would break the order
  // the binary search needs, and it must not be listed twice. A newly registered one is not found
  // here.
  auto self = std::find(drawOrder_.begin(), drawOrder_.end(), sprite);
  if (self != drawOrder_.end()) drawOrder_.erase(self);
  // Below every sprite already at this Z: the first position whose Z is not smaller.
  auto at = std::lower_bound(drawOrder_.begin(), drawOrder_.end(), sprite->z_,
                             [](const TImageSprite* s, int z) { return s->z_ < z; });
  drawOrder_.insert(at, sprite);
}

void TDXSpriteEngine::Move(int moveCount) {
  // The size is read again each turn, so a sprite added by a DoMove moves in the same pass.
  for (std::size_t i = 0; i < sprites_.size(); ++i) sprites_[i]->DoMove(moveCount);
}

void TDXSpriteEngine::Dead() {
  // The raw pointers go first, because the test reads through them and erasing from sprites_
  // destroys the sprites.
  std::erase_if(drawOrder_, [](const TImageSprite* s) { return s->IsDead(); });
  std::erase_if(sprites_, [](const std::unique_ptr<TImageSprite>& s) { return s->IsDead(); });
}

void TDXSpriteEngine::TakePicture(SpritePicture& picture) {
  picture.entries.clear();
  const TRect screen{0, 0, kScreenWidth, kScreenHeight};
  for (TImageSprite* sprite : drawOrder_) {
    if (!sprite->Visible || sprite->IsDead() || sprite->Image == nullptr) continue;
    if (!OverlapsWithArea(sprite->BoundsRect(), screen)) continue;
    // The pattern is cut, not rounded: AnimStart 10 with AnimPos 2.9 gives 12.
    picture.entries.push_back({sprite, sprite->Image->Prepared(), static_cast<int>(std::trunc(sprite->X)),
                               static_cast<int>(std::trunc(sprite->Y)),
                               sprite->AnimStart + static_cast<int>(std::trunc(sprite->AnimPos))});
  }
}

void TDXSpriteEngine::DrawPicture(const SpritePicture& picture, Surface565& dest) {
  for (const SpritePicture::Entry& entry : picture.entries)
    TPictureCollectionItem::Draw(*entry.picture, dest, entry.x, entry.y, entry.pattern);
}

void TDXSpriteEngine::Draw(Surface565& dest) {
  SpritePicture picture;
  TakePicture(picture);
  DrawPicture(picture, dest);
}

}  // namespace trassa::game
