// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that differs between the three race programs, as data.  The race
// code reads these tables and never asks which level it is; the few steps that
// really differ in shape (the obstacle's move, the contact handling) are
// functions named by the table.
#include <cstdint>
#include <span>
#include <string_view>

#include "levels/step_rule.h"
#include "platform/game/color.h"
#include "shared/chain_files.h"

namespace trassa::game {
class TImageSprite;
}

namespace trassa::levels {

class TForm1;
class TCar;

struct Point {
  int x = 0, y = 0;
};

// One item of the level's picture list.
struct PictureEntry {
  std::string_view name;  // the item name the sprites look up ("Moto")
  std::string_view file;  // the embedded picture ("Moto.png")
  int width = 0;          // the whole picture, pixels (the art is made to it)
  int height = 0;
  int patternWidth = 0;  // one pattern; 0: it spans the picture in that direction
  int patternHeight = 0;
  bool transparent = false;         // drawn without the pixels of transparentColor
  game::TColor transparentColor{};  // compared after the conversion to 16 bits
};

enum class SpriteKind { Finish1, Fire, Bang, Bang2, Moto, Most, Car, Road, BackFon, Sky };

inline constexpr int kNoRandom = -1;

// One sprite of the level, created in table order (which is also the move
// order, and the reverse of the initial drawing order).
struct SpriteEntry {
  SpriteKind kind;           // at most one row of each kind
  std::string_view picture;  // the PictureEntry name it draws; its size is the sprite's
  int x = 0;                 // the start position, screen pixels of the top-left corner
  int y = 0;
  // Y := y + random 0..span when set; with minusOwnHeight the span is
  // randomUpTo minus the sprite's own height.
  int randomUpTo = kNoRandom;
  bool randomMinusOwnHeight = false;
  bool visible = true;  // hidden sprites still move and collide
  bool looped = false;  // AnimLooped
};

// One row of the throttle's pushes: while the throttle is held, on the
// frames on which the pace steps (and the flags hold), the target's X falls
// by ScrollStep (or by 1).
struct PushRow {
  StepPace pace = StepPace::Every4th;
  bool needsFinished = false;            // only once Finished is set
  bool needsFastTier = false;            // only while FastTier is set
  SpriteKind target = SpriteKind::Road;  // a kind the level's sprite table has
  bool byScrollStep = true;              // else by 1 pixel
};

// The Y at which an obstacle comes back in: yBase + random 0..ySpan.
struct ObstacleRespawn {
  int yBase = 0;
  int ySpan = 0;
};

struct ExplosionSettings {
  int animCount = 0;
  double speedOffset = 0.0;  // AnimSpeed := AnimBase - speedOffset
  int dxFromMotoRight = 0;   // X := moto X + moto Width + dxFromMotoRight
  int dy = 0;                // Y := moto Y + dy
  int hideAtRounded = 0;     // hidden once AnimPos rounds (half to even) to this
};

// The typed commands a level has, in the order its key handler tests them.
enum class KeyCommand { Pause, ShowFps, Fire, Escape, Shortcut };
// What the close handler does with the files after the finish (one function
// each in shared/hand_off.h).
enum class HandOff { AppendClock, RewriteHandOver, EnterRecords };

// The on-screen display: positions and the level's own rules for it.
struct HudLayout {
  Point fps;
  Point lifeLabel{10, 435};
  Point clockLabel;
  Point distanceLabel{230, 435};
  Point distanceValue{230, 450};
  Point clockValue;
  // Finished is set when DistanceLeft < 700 - (moto X + finishOffset).
  int finishOffset = 0;
  int clockTicksPerSecond = 0;
  // The close test runs before the explosion end (else after it).
  bool closeTestBeforeExplosionEnd = false;
  bool fireHint = false;
  bool pauseText = false;
  std::span<const KeyCommand> commands;
};

// How a level removes its predecessor's program copy at start.
enum class PreviousCopy {
  None,
  // Look for the bare name in the current folder, then in the search folder
  // of the Temp folder; when found anywhere, open, close and delete the copy
  // in Temp.  Every failure is an error.
  SearchThenDelete,
  // Try to open the copy in Temp without an error; when it opens, close and
  // delete it (those failures are errors).
  TryOpenThenDelete,
};

// The level's part in the program chain.  The files themselves, in this
// level's spelling, are in shared/chain_files.h.
struct HandOverSettings {
  HandOff handOff = HandOff::AppendClock;
  PreviousCopy previousCopy = PreviousCopy::None;
  bool readsHandOverFile = false;
  bool releasePicturesOnClose = false;
  const shared::LevelFiles* files = nullptr;
};

using ObstacleMoveFn = void (*)(TForm1& form, TCar& car, int moveCount);
using ContactFn = void (*)(TForm1& form, game::TImageSprite& other);

struct LevelConfig {
  int number = 0;  // 1, 2 or 3; for messages only, never for decisions
  std::span<const PictureEntry> pictures;
  std::span<const SpriteEntry> sprites;
  std::span<const PushRow> throttlePushes;
  // First level: the throttle also spins the traffic car's wheels faster,
  // AnimSpeed := AnimBase - throttleCarAnimOffset.
  bool throttleSpinsCar = false;
  double throttleCarAnimOffset = 0.0;
  ObstacleMoveFn obstacleMove = nullptr;
  ContactFn contact = nullptr;
  // Where the traffic car or the barrier comes back in, after leaving the
  // screen on the left or after a crash (not used by the pit).
  ObstacleRespawn respawn;
  // The car look whose crash costs double (-1: none).
  int doubleCostAnimStart = -1;
  bool newLookOnCrash = false;
  bool crashResetsHitCount = false;
  ExplosionSettings explosion;
  // Third level: the banner drawn on every frame after the finish.
  bool finishBanner = false;
  HudLayout hud;
  HandOverSettings handOver;
};

const LevelConfig& Level1Config();
const LevelConfig& Level2Config();
const LevelConfig& Level3Config();

}  // namespace trassa::levels
