// SPDX-License-Identifier: GPL-3.0-or-later
// The three levels' tables.  Numbers are the levels' design values; each
// picture (its file, size, pattern grid and colour key) is the art
// manifest's row of it (art/manifest.tsv), which the art is drawn to.
#include "levels/level_config.h"

#include "art/level_pictures.h"
#include "levels/obstacle.h"

namespace trassa::levels {
namespace {

using K = SpriteKind;

// An item of the picture list: the manifest's row of the picture.
constexpr PictureEntry Picture(const art::LevelPicture& p) {
  // The colour is filled in even for a picture that is not keyed, so `transparent` alone tells
  // whether it counts. Name and file are views into the manifest's own text, which must outlive
  // the tables.
  return {.name = p.name,
          .file = p.file,
          .width = p.width,
          .height = p.height,
          .patternWidth = p.patternWidth,
          .patternHeight = p.patternHeight,
          .transparent = p.keyed,
          .transparentColor = game::Rgb(p.keyRed, p.keyGreen, p.keyBlue)};
}

// The rows are laid out by hand, a row to an entry (two lines where it is
// long): clang-format would put every field of a long row on a line of its own.
// clang-format off

// ---- level 1: forest road with traffic ---------------------------------

constexpr PictureEntry kLevel1Pictures[] = {
    Picture(art::level_1::kMoto),
    Picture(art::level_1::kRoad),
    Picture(art::level_1::kBackFon),
    Picture(art::level_1::kSky),
    Picture(art::level_1::kCar),
    Picture(art::level_1::kBang),
    Picture(art::level_1::kFinish1),
};

// Row order carries the depth: Sky comes last, so it is drawn first and lies behind the rest,
// while Finish1 moves first and ends up on top. The car starts at a Y between 265 and 265 + 109 =
// 374.
constexpr SpriteEntry kLevel1Sprites[] = {
    {.kind = K::Finish1, .picture = "Finish1", .x = 700, .y = 130, .visible = false},
    {.kind = K::Bang, .picture = "Bang", .x = 0, .y = 0, .visible = false},
    {.kind = K::Moto, .picture = "Moto", .x = 100, .y = 300, .looped = true},
    {.kind = K::Car, .picture = "Car", .x = 1700, .y = 265, .randomUpTo = 109, .looped = true},
    {.kind = K::Road, .picture = "Road", .x = 0, .y = 300},
    {.kind = K::BackFon, .picture = "BackFon", .x = 0, .y = 140},
    {.kind = K::Sky, .picture = "Sky", .x = 0, .y = 1},
};

// Finish1 shares the road's pace and step, so once Finished is set the line stays fixed to the
// road surface. The car has a pace of its own and therefore shifts against the road. BackFon moves
// by a single pixel whatever ScrollStep is.
constexpr PushRow kLevel1Pushes[] = {
    {.pace = StepPace::Every4th, .target = K::Road},
    {.pace = StepPace::Every4th, .needsFinished = true, .target = K::Finish1},
    {.pace = StepPace::Every3rd, .target = K::Car},
    {.pace = StepPace::Every12th, .target = K::BackFon, .byScrollStep = false},
};

// ---- level 2: desert road with pits and a plank bridge -----------------

constexpr PictureEntry kLevel2Pictures[] = {
    Picture(art::level_2::kMoto),
    Picture(art::level_2::kRoad),
    Picture(art::level_2::kSky),
    Picture(art::level_2::kCar),
    Picture(art::level_2::kBang),
    Picture(art::level_2::kFinish1),
    Picture(art::level_2::kMost),
};

// Most must stand above Car here to be drawn over it. Its random span is 120 minus its own height,
// so its bottom edge lies at 425 at the lowest: 305 + (120 - height) + height. There is no BackFon
// row, so the form's backFon stays null.
constexpr SpriteEntry kLevel2Sprites[] = {
    {.kind = K::Finish1, .picture = "Finish1", .x = 700, .y = 130, .visible = false},
    {.kind = K::Bang, .picture = "Bang", .x = 0, .y = 0, .visible = false, .looped = true},
    {.kind = K::Moto, .picture = "Moto", .x = 100, .y = 300, .looped = true},
    {.kind = K::Most, .picture = "Most", .x = 1430, .y = 305,
     .randomUpTo = 120, .randomMinusOwnHeight = true, .looped = true},
    {.kind = K::Car, .picture = "Car", .x = 1450, .y = 305, .looped = true},
    {.kind = K::Road, .picture = "Road", .x = 0, .y = 300},
    {.kind = K::Sky, .picture = "Sky", .x = 0, .y = 1},
};

// The same pace for all four keeps the pushes from shifting the plank against the pit: it starts
// 20 pixels further left (1430 against 1450), and a different pace in one row would change that
// gap.
constexpr PushRow kLevel2Pushes[] = {
    {.pace = StepPace::Every4th, .target = K::Road},
    {.pace = StepPace::Every4th, .needsFinished = true, .target = K::Finish1},
    {.pace = StepPace::Every4th, .target = K::Car},
    {.pace = StepPace::Every4th, .target = K::Most},
};

// ---- level 3: mountain road with barriers that can be shot down --------

constexpr PictureEntry kLevel3Pictures[] = {
    Picture(art::level_3::kMoto),
    Picture(art::level_3::kRoad),
    Picture(art::level_3::kBackFon),
    Picture(art::level_3::kCar),
    Picture(art::level_3::kBang),
    Picture(art::level_3::kFinish1),
    Picture(art::level_3::kFire),
    Picture(art::level_3::kBang2),
};

// The barrier's first Y, 277 to 358, covers the same range as its respawn in MakeLevel3; the two
// are written separately and need changing together. Without a Sky row the form's sky is null.
constexpr SpriteEntry kLevel3Sprites[] = {
    {.kind = K::Finish1, .picture = "Finish1", .x = 700, .y = 130, .visible = false},
    {.kind = K::Fire, .picture = "Fire", .x = 150, .y = 0, .visible = false},
    {.kind = K::Bang, .picture = "Bang", .x = 0, .y = 0, .visible = false},
    {.kind = K::Bang2, .picture = "Bang2", .x = 0, .y = 0, .visible = false},
    {.kind = K::Moto, .picture = "Moto", .x = 100, .y = 300, .looped = true},
    {.kind = K::Car, .picture = "Car", .x = 1500, .y = 277, .randomUpTo = 81},
    {.kind = K::Road, .picture = "Road", .x = 0, .y = 300},
    {.kind = K::BackFon, .picture = "BackFon", .x = 0, .y = 1},
};

// Rows for one target add up: in the fast tier the Every3rd row works on top of the Every4th row
// instead of replacing it. Road, Finish1 and Car each need both rows, or they would drift apart as
// soon as the tier changes.
constexpr PushRow kLevel3Pushes[] = {
    {.pace = StepPace::Every4th, .target = K::Road},
    {.pace = StepPace::Every3rd, .needsFastTier = true, .target = K::Road},
    {.pace = StepPace::Every3rd, .needsFinished = true, .needsFastTier = true, .target = K::Finish1},
    {.pace = StepPace::Every4th, .needsFinished = true, .target = K::Finish1},
    {.pace = StepPace::Every3rd, .needsFastTier = true, .target = K::Car},
    {.pace = StepPace::Every4th, .target = K::Car},
    {.pace = StepPace::Every12th, .target = K::BackFon, .byScrollStep = false},
};

// clang-format on

constexpr KeyCommand kLevel12Commands[] = {KeyCommand::Pause, KeyCommand::ShowFps,
                                           KeyCommand::Escape, KeyCommand::Shortcut};
// Fire exists only in this list, and ShowFps is tested last here but second on the other levels.
constexpr KeyCommand kLevel3Commands[] = {KeyCommand::Pause, KeyCommand::Fire, KeyCommand::Escape,
                                          KeyCommand::Shortcut, KeyCommand::ShowFps};

LevelConfig MakeLevel1() {
  // Only departures from the LevelConfig defaults are set. The spans point at the constexpr arrays
  // above, which have static storage, so they stay valid after this local is returned.
  LevelConfig c;
  c.number = 1;
  c.pictures = kLevel1Pictures;
  c.sprites = kLevel1Sprites;
  c.throttlePushes = kLevel1Pushes;
  c.throttleSpinsCar = true;
  c.throttleCarAnimOffset = 8.97;
  c.obstacleMove = TrafficCarMove;
  c.contact = CrashOnTouch;
  // This reaches 265 + 119 = 384, ten pixels lower than the car's first appearance can.
  c.respawn = {.yBase = 265, .ySpan = 119};
  c.doubleCostAnimStart = 21;  // the police car, the eighth look
  c.newLookOnCrash = true;
  // With half-to-even rounding, 2.5 still gives 2, so the explosion disappears once AnimPos is
  // above 2.5. It overlaps the motorcycle's right edge by 25 pixels.
  c.explosion = {.animCount = 3, .speedOffset = 8.985, .dxFromMotoRight = -25, .dy = -10, .hideAtRounded = 3};
  c.hud.fps = {600, 435};
  c.hud.clockLabel = {550, 435};
  c.hud.clockValue = {550, 450};
  // With the motorcycle at its starting X of 100, Finished is set when DistanceLeft < 700 - (100 +
  // 570) = 30.
  c.hud.finishOffset = 570;
  // The clock ticks once a frame, so 45 frames from zero read 0:1:15 here, but 0:0:45 on the
  // levels with 60.
  c.hud.clockTicksPerSecond = 30;
  c.hud.commands = kLevel12Commands;
  c.handOver.handOff = HandOff::AppendClock;
  c.handOver.releasePicturesOnClose = true;
  c.handOver.files = &shared::kLevel1Files;
  return c;
}

LevelConfig MakeLevel2() {
  LevelConfig c;
  c.number = 2;
  c.pictures = kLevel2Pictures;
  c.sprites = kLevel2Sprites;
  c.throttlePushes = kLevel2Pushes;
  // The pit does not use `respawn`, which therefore stays at zero.
  c.obstacleMove = PitMove;
  c.contact = PitContact;
  // Bang is looped on this level, so it has to be hidden before its five patterns wrap round: 3.5
  // already rounds to 4, well ahead of 5.
  c.explosion = {.animCount = 5, .speedOffset = 8.98, .dxFromMotoRight = -20, .dy = 35, .hideAtRounded = 4};
  c.hud.fps = {600, 435};
  c.hud.clockLabel = {550, 435};
  c.hud.clockValue = {550, 450};
  c.hud.finishOffset = 570;
  c.hud.clockTicksPerSecond = 60;
  c.hud.commands = kLevel12Commands;
  c.handOver.handOff = HandOff::RewriteHandOver;
  // A copy that cannot be opened is an error here, whereas level 3's TryOpenThenDelete passes over
  // it silently.
  c.handOver.previousCopy = PreviousCopy::SearchThenDelete;
  c.handOver.readsHandOverFile = true;
  c.handOver.releasePicturesOnClose = true;
  c.handOver.files = &shared::kLevel2Files;
  return c;
}

LevelConfig MakeLevel3() {
  LevelConfig c;
  c.number = 3;
  c.pictures = kLevel3Pictures;
  c.sprites = kLevel3Sprites;
  c.throttlePushes = kLevel3Pushes;
  c.obstacleMove = BarrierMove;
  c.contact = CrashOnTouch;
  c.respawn = {.yBase = 277, .ySpan = 81};
  c.crashResetsHitCount = true;
  c.explosion = {.animCount = 3, .speedOffset = 8.985, .dxFromMotoRight = -25, .dy = -10, .hideAtRounded = 3};
  c.finishBanner = true;
  c.hud.fps = {600, 460};
  // The clock stands further left than on the other levels, leaving the distance label at 230 only
  // 190 pixels of its row instead of 320.
  c.hud.clockLabel = {420, 435};
  c.hud.clockValue = {420, 450};
  // Six more than on the other levels, so with the motorcycle at X 100 the threshold is 24 metres
  // instead of 30.
  c.hud.finishOffset = 576;
  c.hud.clockTicksPerSecond = 60;
  c.hud.closeTestBeforeExplosionEnd = true;
  c.hud.fireHint = true;
  c.hud.pauseText = true;
  c.hud.commands = kLevel3Commands;
  c.handOver.handOff = HandOff::EnterRecords;
  c.handOver.previousCopy = PreviousCopy::TryOpenThenDelete;
  c.handOver.readsHandOverFile = true;
  // releasePicturesOnClose keeps its default of false, unlike on levels 1 and 2.
  c.handOver.files = &shared::kLevel3Files;
  return c;
}

}  // namespace

// The table is built on the first call and lives until the program ends. TForm1 keeps a reference
// to its config and not a copy, so a temporary returned here would leave the form dangling.
const LevelConfig& Level1Config() {
  static const LevelConfig config = MakeLevel1();
  return config;
}

const LevelConfig& Level2Config() {
  static const LevelConfig config = MakeLevel2();
  return config;
}

const LevelConfig& Level3Config() {
  static const LevelConfig config = MakeLevel3();
  return config;
}

}  // namespace trassa::levels
