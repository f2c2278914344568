// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/sprite_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game/image_list.h"
#include "platform/game/surface.h"

namespace trassa::game {
namespace {

// Pins down how sprites animate, move, sort, collide, get removed and are painted. The AnimStep
// tests feed a table through the free step function and then repeat the rule through DoMove on a
// sprite's own fields. The engine tests share a fixture whose sprites append to one log, so call
// order can be compared as strings, while paint order is read from a noted picture instead of from
// pixels. The last two tests draw on a real 640 x 480 surface and check single pixels.
struct AnimCase {
  const char* name;
  double pos, speed;
  int count;
  bool looped;
  // Multiplies the speed for this one step: 0.75 with a count of 2 advances the position by 1.5,
  // and the speed handed back is still 0.75.
  int moveCount;
  double wantPos, wantSpeed;
};

TEST(AnimStepTest, FollowsTheBaseStepRule) {
  // Looped positions wrap into 0 up to but not including count: -9.5 with count 4 gains 12 and
  // becomes 2.5. Without looping, reaching count parks the position on count - 1 and zeroes the
  // speed, so 4.95 + 0.1 = 5.05 goes back to 4.0. A count of zero must give position 0 in both
  // modes, with no division or negative index coming out of it.
  const AnimCase cases[] = {
      {"looped within range", 1.0, 0.25, 4, true, 1, 1.25, 0.25},
      {"looped wraps past the end", 3.5, 1.0, 4, true, 1, 0.5, 1.0},
      {"looped lands exactly on count", 3.0, 1.0, 4, true, 1, 0.0, 1.0},
      {"looped negative wraps to the top", 0.25, -0.5, 4, true, 1, 3.75, -0.5},
      {"looped far negative", 0.0, -9.5, 4, true, 1, 2.5, -9.5},
      {"looped count zero", 5.0, 1.0, 0, true, 1, 0.0, 1.0},
      {"looped count negative", 2.0, 1.0, -3, true, 1, 0.0, 1.0},
      {"move count scales the speed", 0.0, 0.75, 4, true, 2, 1.5, 0.75},
      {"not looped within range", 1.0, 0.5, 3, false, 1, 1.5, 0.5},
      {"not looped reaching count stops on last", 2.5, 0.5, 3, false, 1, 2.0, 0.0},
      {"not looped beyond count stops on last", 2.5, 4.0, 3, false, 1, 2.0, 0.0},
      {"not looped below zero stops at zero", 0.25, -0.5, 3, false, 1, 0.0, 0.0},
      {"not looped count zero ends at zero", 0.0, 1.0, 0, false, 1, 0.0, 0.0},
      {"not looped still sprite at zero", 0.0, 0.0, 0, false, 1, 0.0, 0.0},
      {"not looped step over the last position", 4.95, 0.1, 5, false, 1, 4.0, 0.0},
  };
  for (const AnimCase& c : cases) {
    const AnimState next = AnimStep({c.pos, c.speed}, c.count, c.looped, c.moveCount);
    EXPECT_DOUBLE_EQ(next.pos, c.wantPos) << c.name;
    EXPECT_DOUBLE_EQ(next.speed, c.wantSpeed) << c.name;
  }
}

TEST(AnimStepTest, BaseDoMoveRunsItOnTheSpriteFields) {
  TDXSpriteEngine engine;
  auto& sprite = engine.Add<TImageSprite>();
  sprite.AnimCount = 3;
  sprite.AnimSpeed = 1.5;
  sprite.AnimLooped = true;
  // Positions run 0, 1.5, 3.0, and 3.0 equals AnimCount, so the second move wraps to 0 and keeps
  // the speed.
  sprite.DoMove(1);
  sprite.DoMove(1);
  EXPECT_DOUBLE_EQ(sprite.AnimPos, 0.0);
  EXPECT_DOUBLE_EQ(sprite.AnimSpeed, 1.5);
  // The same two moves from 0 now stop at 2, the last position, and clear AnimSpeed in the sprite
  // itself.
  sprite.AnimLooped = false;
  sprite.DoMove(1);
  sprite.DoMove(1);
  EXPECT_DOUBLE_EQ(sprite.AnimPos, 2.0);
  EXPECT_DOUBLE_EQ(sprite.AnimSpeed, 0.0);
}

// A sprite that writes what happens to it into a shared log.
class LoggingSprite : public TImageSprite {
 public:
  LoggingSprite(TDXSpriteEngine& engine, std::string name, std::vector<std::string>& log)
      : TImageSprite(engine), name_(std::move(name)), log_(log) {}
  void DoMove(int moveCount) override {
    TImageSprite::DoMove(moveCount);
    log_.push_back("move " + name_);
  }
  // The downcast is unchecked, so a test that runs a collision pass on these sprites must fill the
  // engine with LoggingSprite objects only.
  void DoCollision(TImageSprite& other) override {
    log_.push_back("hit " + static_cast<LoggingSprite&>(other).name_);
  }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  // A reference to the fixture's log, not a copy, so entries of different sprites stand in the
  // order of the calls.
  std::vector<std::string>& log_;
};

class SpriteEngineTest : public ::testing::Test {
 protected:
  SpriteEngineTest() {
    const std::uint8_t rgba[] = {200, 0, 0, 255};
    picture.LoadFromRgba(1, 1, rgba);
  }
  // Leaves Z at its default and returns the sprite held by the engine, so a test can hide it, mark
  // it or set its Z in the same statement.
  LoggingSprite& Make(const std::string& name, double x, double y, int w = 10, int h = 10) {
    auto& s = engine.Add<LoggingSprite>(name, log);
    s.X = x;
    s.Y = y;
    s.Width = w;
    s.Height = h;
    s.Image = &picture;
    return s;
  }
  // The sprites a draw paints, bottom to top.
  std::vector<std::string> Draws() {
    SpritePicture noted;
    // Notes the picture without painting it, which shows visibility, clipping and Z order as plain
    // names.
    engine.TakePicture(noted);
    std::vector<std::string> names;
    for (const SpritePicture::Entry& entry : noted.entries)
      names.push_back("draw " + static_cast<const LoggingSprite*>(entry.sprite)->Name());
    return names;
  }
  TPictureCollectionItem picture;
  TDXSpriteEngine engine;
  std::vector<std::string> log;
};

TEST_F(SpriteEngineTest, NewSpriteHasTheDefaults) {
  auto& s = engine.Add<TImageSprite>();
  EXPECT_EQ(s.X, 0);
  EXPECT_EQ(s.Y, 0);
  EXPECT_EQ(s.Z(), 0);
  EXPECT_TRUE(s.Visible);
  EXPECT_FALSE(s.AnimLooped);
  EXPECT_EQ(s.AnimStart, 0);
  EXPECT_EQ(s.AnimCount, 0);
  EXPECT_EQ(s.AnimPos, 0);
  EXPECT_EQ(s.AnimSpeed, 0);
  EXPECT_EQ(s.Image, nullptr);
  EXPECT_EQ(&s.Engine(), &engine);
}

// Neither hiding b nor putting c at Z -5 affects the move pass: it follows creation, whereas
// drawing follows Z.
TEST_F(SpriteEngineTest, MovesEverySpriteInCreationOrderVisibleOrNot) {
  Make("a", 0, 0);
  Make("b", 0, 0).Visible = false;
  Make("c", 0, 0).SetZ(-5);
  engine.Move(1);
  EXPECT_EQ(log, (std::vector<std::string>{"move a", "move b", "move c"}));
}

TEST_F(SpriteEngineTest, EqualZDrawsLaterCreatedBelow) {
  Make("a", 0, 0);
  Make("b", 0, 0);
  Make("c", 0, 0);
  // The list reads bottom to top, so a, created first, is painted last and covers the others.
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw c", "draw b", "draw a"}));
}

TEST_F(SpriteEngineTest, ZOrdersAndResortingGoesBelowEqualZ) {
  auto& a = Make("a", 0, 0);
  Make("b", 0, 0);
  auto& c = Make("c", 0, 0);
  // The order was already c, b, a, so this list does not change; the new Z matters for the next
  // step, where c has to stop below a.
  a.SetZ(1);  // above the rest
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw c", "draw b", "draw a"}));
  c.SetZ(1);  // re-sorted later: below a at the same Z
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw b", "draw c", "draw a"}));
  a.SetZ(0);  // re-sorted into Z 0 below b
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw a", "draw b", "draw c"}));
  // Z -1 is below the 0 that a and b share, so c sinks to the bottom while those two keep their
  // order.
  c.SetZ(-1);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw c", "draw a", "draw b"}));
}

TEST_F(SpriteEngineTest, SettingTheSameZDoesNotResort) {
  Make("a", 0, 0);
  auto& b = Make("b", 0, 0);
  b.SetZ(0);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw b", "draw a"}));
}

// Sharing an edge is not overlapping: a sprite 10 wide at 639 covers the last column, at 640 none,
// and at -10 its right edge is 0, just outside. Zero width covers nothing even in the middle of
// the screen.
TEST_F(SpriteEngineTest, DrawsOnlyVisibleSpritesOverlappingTheScreen) {
  Make("hidden", 0, 0).Visible = false;
  Make("right edge in", 639, 0);
  Make("right edge out", 640, 0);
  Make("left edge in", -9.5, 0);  // bounds -9..1
  Make("left edge out", -10, 0);  // bounds -10..0
  Make("bottom out", 0, 480);
  Make("top out", 0, -10.9);  // cut to -10: bounds -10..0
  Make("empty", 5, 5, 0, 10);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw left edge in", "draw right edge in"}));
}

TEST_F(SpriteEngineTest, BoundsCutTowardsZero) {
  struct Case {
    double x, y;
    TRect want;
  };
  // Cutting differs from rounding down only below zero: -0.5 becomes 0, not -1. The far sides are
  // the cut position plus the size, so Y -1.7 with height 40 gives -1 and 39.
  const Case cases[] = {
      {10.9, 20.1, {10, 20, 40, 60}},
      {-0.5, -1.7, {0, -1, 30, 39}},
      {-2.999, 0.0, {-2, 0, 28, 40}},
  };
  auto& s = Make("s", 0, 0, 30, 40);
  for (const Case& c : cases) {
    s.X = c.x;
    s.Y = c.y;
    EXPECT_EQ(s.BoundsRect(), c.want) << c.x << "," << c.y;
  }
}

// Self covers 0..10 both ways and never reports itself. The sprite at Z -3 comes first because it
// was created first, and the hidden one counts too, so neither Z nor Visible plays a part here.
TEST_F(SpriteEngineTest, CollisionVisitsOverlappingOthersInCreationOrder) {
  Make("late below", 5, 5).SetZ(-3);
  auto& self = Make("self", 0, 0);
  Make("touching right", 10, 0);
  Make("touching below", 0, 10);
  Make("touching corner", 10, 10);
  Make("hidden overlap", 9, 9).Visible = false;
  Make("fraction in", 9.99, 0);   // cut to 9: one column shared
  Make("negative out", -10.5, 0); // cut to -10: right edge at 0, touching only
  Make("negative in", -9.5, 0);   // cut to -9: one column shared
  Make("empty", 2, 2, 0, 0);
  log.clear();
  self.Collision();
  EXPECT_EQ(log, (std::vector<std::string>{"hit late below", "hit hidden overlap", "hit fraction in",
                                           "hit negative in"}));
}

TEST_F(SpriteEngineTest, HiddenSpriteStillRunsItsCollisionPass) {
  auto& self = Make("self", 0, 0);
  self.Visible = false;
  Make("other", 3, 3);
  log.clear();
  self.Collision();
  EXPECT_EQ(log, (std::vector<std::string>{"hit other"}));
}

// Two calls work together: Dead on the sprite marks it, Dead on the engine takes the marked ones
// out. The survivors close up to indexes 0 and 1 in creation order.
TEST_F(SpriteEngineTest, DeadRemovesMarkedSpritesOnly) {
  Make("a", 0, 0);
  Make("b", 0, 0).Dead();
  Make("c", 0, 0);
  engine.Dead();
  ASSERT_EQ(engine.Count(), 2);
  EXPECT_EQ(static_cast<LoggingSprite&>(engine[0]).Name(), "a");
  EXPECT_EQ(static_cast<LoggingSprite&>(engine[1]).Name(), "c");
  EXPECT_EQ(Draws(), (std::vector<std::string>{"draw c", "draw a"}));
}

// A noted picture is drawn as the sprites stood when it was noted: moving,
// hiding or re-sorting them afterwards, or freeing the picture list, does
// not change it; a picture item whose pattern size changed is converted
// when noted.
TEST(SpritePictureTest, DrawsWhatWasNotedWhateverHappensAfterwards) {
  TDXImageList list;
  TPictureCollectionItem& item = list.Add();
  // Two patterns of 2 x 1: red, then green.
  const std::uint8_t rgba[] = {200, 0, 0, 255, 200, 0, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255};
  item.LoadFromRgba(4, 1, rgba);
  TDXSpriteEngine engine;
  auto& below = engine.Add<TImageSprite>();
  auto& above = engine.Add<TImageSprite>();
  for (TImageSprite* s : {&below, &above}) {
    s->Image = &item;
    // Twice the pattern's width on purpose: pixel 13 staying 0 shows that the pattern, not Width,
    // sets how much is painted.
    s->Width = 4;
    s->Height = 1;
  }
  above.SetZ(1);
  // Red covers columns 10 and 11, green 11 and 12, so the shared column 11 tells which sprite is
  // on top.
  below.X = 10;
  above.X = 11;
  // Changed after the load with no draw in between, so the split into two patterns has to be in
  // place by the time TakePicture returns.
  item.PatternWidth = 2;
  above.AnimPos = 1;  // the green pattern
  SpritePicture noted;
  engine.TakePicture(noted);
  // Each change would show if drawing went back to the sprites: red would move to column 100 and
  // green would vanish.
  below.X = 100;
  above.Visible = false;
  above.SetZ(-1);
  list.Free();
  Surface565 screen(640, 480);
  // A static call: it needs the noted picture and a surface, but no engine.
  TDXSpriteEngine::DrawPicture(noted, screen);
  EXPECT_EQ(screen.Pixel(10, 0), ToRgb565({200, 0, 0}));
  EXPECT_EQ(screen.Pixel(11, 0), ToRgb565({0, 200, 0}));  // above the red one
  EXPECT_EQ(screen.Pixel(12, 0), ToRgb565({0, 200, 0}));
  EXPECT_EQ(screen.Pixel(13, 0), 0);
  EXPECT_EQ(screen.Pixel(100, 0), 0);
  // The freed list draws nothing in a picture noted now.
  engine.TakePicture(noted);
  screen.Fill(0);
  TDXSpriteEngine::DrawPicture(noted, screen);
  // The lower sprite is still visible at X 100, so red here would mean that the freed item still
  // supplied pixels.
  EXPECT_EQ(screen.Pixel(100, 0), 0);
}

// Draws the sprite's pattern from its picture item: pattern = AnimStart +
// whole part of AnimPos, at X and Y cut towards zero.
TEST(ImageSpriteDrawTest, DrawsThePatternOfItsAnimationPosition) {
  TDXImageList list;
  auto& item = list.Add();
  // Three 2x1 patterns of distinct colours.
  const std::uint8_t rgba[] = {10, 0, 0, 255, 10, 0, 0, 255, 0, 80, 0, 255, 0, 80, 0, 255, 0, 0, 200, 255, 0, 0, 200, 255};
  item.LoadFromRgba(6, 1, rgba);
  item.PatternWidth = 2;
  TDXSpriteEngine engine;
  auto& s = engine.Add<TImageSprite>();
  s.Image = &item;
  s.Width = 2;
  s.Height = 1;
  // Start 1 plus the whole part of 1.9 selects pattern 2, the blue one; rounding 1.9 up would ask
  // for pattern 3, past the end.
  s.AnimStart = 1;
  s.AnimPos = 1.9;
  s.X = 4.7;
  s.Y = 3.2;
  Surface565 screen(640, 480);
  engine.Draw(screen);
  EXPECT_EQ(screen.Pixel(4, 3), ToRgb565({0, 0, 200}));
  EXPECT_EQ(screen.Pixel(5, 3), ToRgb565({0, 0, 200}));
  EXPECT_EQ(screen.Pixel(6, 3), 0);
  s.AnimPos = 2.0;  // pattern 3 does not exist: nothing is drawn
  // Without this the blue of the first draw would still be at column 4 and the check below would
  // fail.
  screen.Fill(0);
  engine.Draw(screen);
  EXPECT_EQ(screen.Pixel(4, 3), 0);
}

}  // namespace
}  // namespace trassa::game
