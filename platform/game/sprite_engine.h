// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sprites of a level and the engine that owns, moves and draws them.
#include <memory>
#include <utility>
#include <vector>

#include "platform/game/rect.h"

namespace trassa::game {

class PreparedPicture;
class Surface565;
class TDXSpriteEngine;
class TImageSprite;
class TPictureCollectionItem;

// What a frame shows of the sprites, noted when the frame's rules have run
// and drawn when the frame is composed: the visible sprites that overlap the
// screen, bottom to top, each as the pattern it draws at its place cut to
// whole pixels.  It holds the pictures it draws, so freeing the picture list
// afterwards does not take them out of the noted frame.
struct SpritePicture {
  struct Entry {
    const TImageSprite* sprite;  // which sprite it was (tests and diagnostics; never dereferenced here)
    std::shared_ptr<const PreparedPicture> picture;
    int x, y, pattern;
  };
  std::vector<Entry> entries;
};

// The base step of every sprite's move (pure, for reuse and tests).
struct AnimState {
  double pos = 0;
  double speed = 0;
};
// AnimPos += AnimSpeed * moveCount; looped: reduced modulo count into
// [0, count), or 0 when count <= 0; not looped: a position of count or more
// becomes count - 1 with speed 0, then a negative position becomes 0 with
// speed 0.
AnimState AnimStep(AnimState state, int count, bool looped, int moveCount);

class TImageSprite {
 public:
  // Sprites are created through TDXSpriteEngine::Add, which owns them.
  explicit TImageSprite(TDXSpriteEngine& engine);
  virtual ~TImageSprite();
  TImageSprite(const TImageSprite&) = delete;
  TImageSprite& operator=(const TImageSprite&) = delete;

  double X = 0;  // screen pixels of the top-left corner
  double Y = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;  // hidden sprites still move and still collide
  int AnimStart = 0;
  int AnimCount = 0;
  double AnimPos = 0;
  double AnimSpeed = 0;  // patterns per move step
  bool AnimLooped = false;
  TPictureCollectionItem* Image = nullptr;

  int Z() const { return z_; }
  // A new value re-sorts the sprite: it goes below the sprites already at that Z.
  void SetZ(int z);

  // Marks the sprite for removal by the engine's Dead().
  void Dead() { dead_ = true; }
  bool IsDead() const { return dead_; }

  TDXSpriteEngine& Engine() { return *engine_; }

  // Called by Collision() for each sprite this one overlaps; empty here.
  virtual void DoCollision(TImageSprite& other);
  // A sprite draws pattern AnimStart + whole part of AnimPos of its Image at
  // (X, Y) cut towards zero (TDXSpriteEngine::TakePicture notes it so).
  // Runs AnimStep; level sprites call this first.
  virtual void DoMove(int moveCount);
  // X and Y cut to whole numbers towards zero, extended by Width and Height.
  virtual TRect BoundsRect() const;
  virtual bool TestCollision(TImageSprite& other);

  // The collision pass: every other sprite of the engine in creation order,
  // hidden ones included, whose bounds overlap this one's with positive area
  // (and TestCollision holds) gets one DoCollision call.
  void Collision();

 private:
  friend class TDXSpriteEngine;
  TDXSpriteEngine* engine_;
  int z_ = 0;
  bool dead_ = false;
};

class TDXSpriteEngine {
 public:
  TDXSpriteEngine();
  ~TDXSpriteEngine();
  TDXSpriteEngine(const TDXSpriteEngine&) = delete;
  TDXSpriteEngine& operator=(const TDXSpriteEngine&) = delete;

  // Creates a sprite owned by the engine: T(engine, args...).
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto sprite = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *sprite;
    Register(std::move(sprite));
    return ref;
  }

  int Count() const { return static_cast<int>(sprites_.size()); }
  // In creation order.
  TImageSprite& operator[](int index) { return *sprites_[index]; }

  // DoMove of every sprite in creation order, visible or not.
  void Move(int moveCount);
  // Removes the sprites marked dead.
  void Dead();
  // Notes what a draw would paint now (the picture is cleared first and
  // keeps its room, so a frame allocates nothing): the visible sprites that
  // overlap the 640 x 480 screen, in ascending Z; of equal Z the later created
  // or re-sorted one lies below.  A picture item whose settings changed is
  // converted here, so drawing the picture changes nothing.
  void TakePicture(SpritePicture& picture);
  // Paints a noted picture, bottom to top.
  static void DrawPicture(const SpritePicture& picture, Surface565& dest);
  // Both at once: paints the sprites as they stand now.
  void Draw(Surface565& dest);

  // Bottom to top, as Draw paints them (for tests and diagnostics).
  std::vector<TImageSprite*> DrawOrder() const { return drawOrder_; }

 private:
  friend class TImageSprite;
  void Register(std::unique_ptr<TImageSprite> sprite);
  void Resort(TImageSprite* sprite);

  std::vector<std::unique_ptr<TImageSprite>> sprites_;
  std::vector<TImageSprite*> drawOrder_;
};

}  // namespace trassa::game
