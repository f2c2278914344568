// SPDX-License-Identifier: GPL-3.0-or-later
// The three levels' tables.  Numbers are the levels' design values; the
// picture sizes are what the art is drawn to.
#include "levels/level_config.h"

#include "levels/obstacle.h"

namespace trassa::levels {
namespace {

constexpr game::TColor kBlue = game::clBlue;
constexpr game::TColor kBlack = game::clBlack;

using K = SpriteKind;

// The rows are laid out by hand, a row to an entry (two lines where it is
// long): clang-format would put every field of a long row on a line of its own.
// clang-format off

// ---- level 1: forest road with traffic ---------------------------------

constexpr PictureEntry kLevel1Pictures[] = {
    {.name = "Moto", .file = "Moto.png", .width = 528, .height = 58, .patternWidth = 88, .patternHeight = 58,
     .transparent = true, .transparentColor = kBlue},
    {.name = "Road", .file = "Road.png", .width = 850, .height = 132},
    {.name = "BackFon", .file = "BackFon.png", .width = 1480, .height = 180,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Sky", .file = "Sky.png", .width = 1580, .height = 195},
    {.name = "Car", .file = "Car.png", .width = 3096, .height = 43, .patternWidth = 129, .patternHeight = 43,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Bang", .file = "Bang.png", .width = 256, .height = 64, .patternWidth = 64, .patternHeight = 64,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Finish1", .file = "Finish1.png", .width = 159, .height = 307,
     .transparent = true, .transparentColor = kBlack},
};

constexpr SpriteEntry kLevel1Sprites[] = {
    {.kind = K::Finish1, .picture = "Finish1", .x = 700, .y = 130, .visible = false},
    {.kind = K::Bang, .picture = "Bang", .x = 0, .y = 0, .visible = false},
    {.kind = K::Moto, .picture = "Moto", .x = 100, .y = 300, .looped = true},
    {.kind = K::Car, .picture = "Car", .x = 1700, .y = 265, .randomUpTo = 109, .looped = true},
    {.kind = K::Road, .picture = "Road", .x = 0, .y = 300},
    {.kind = K::BackFon, .picture = "BackFon", .x = 0, .y = 140},
    {.kind = K::Sky, .picture = "Sky", .x = 0, .y = 1},
};

constexpr PushRow kLevel1Pushes[] = {
    {.pace = StepPace::Every4th, .target = K::Road},
    {.pace = StepPace::Every4th, .needsFinished = true, .target = K::Finish1},
    {.pace = StepPace::Every3rd, .target = K::Car},
    {.pace = StepPace::Every12th, .target = K::BackFon, .byScrollStep = false},
};

// ---- level 2: desert road with pits and a plank bridge -----------------

constexpr PictureEntry kLevel2Pictures[] = {
    {.name = "Moto", .file = "Moto.png", .width = 528, .height = 58, .patternWidth = 88, .patternHeight = 58,
     .transparent = true, .transparentColor = kBlue},
    {.name = "Road", .file = "Road.png", .width = 850, .height = 132},
    {.name = "Sky", .file = "Sky.png", .width = 1920, .height = 300},
    {.name = "Car", .file = "Car.png", .width = 69, .height = 121},
    {.name = "Bang", .file = "Bang.png", .width = 87, .height = 30, .patternWidth = 29, .patternHeight = 30,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Finish1", .file = "Finish1.png", .width = 159, .height = 307,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Most", .file = "Most.png", .width = 110, .height = 52, .transparent = true, .transparentColor = kBlack},
};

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

constexpr PushRow kLevel2Pushes[] = {
    {.pace = StepPace::Every4th, .target = K::Road},
    {.pace = StepPace::Every4th, .needsFinished = true, .target = K::Finish1},
    {.pace = StepPace::Every4th, .target = K::Car},
    {.pace = StepPace::Every4th, .target = K::Most},
};

// ---- level 3: mountain road with barriers that can be shot down --------

constexpr PictureEntry kLevel3Pictures[] = {
    {.name = "Moto", .file = "Moto.png", .width = 528, .height = 58, .patternWidth = 88, .patternHeight = 58,
     .transparent = true, .transparentColor = kBlue},
    {.name = "Road", .file = "Road.png", .width = 850, .height = 132},
    {.name = "BackFon", .file = "BackFon.png", .width = 1920, .height = 300},
    {.name = "Car", .file = "Car.png", .width = 33, .height = 69, .patternWidth = 33, .patternHeight = 69,
     .transparent = true, .transparentColor = kBlue},
    {.name = "Bang", .file = "Bang.png", .width = 256, .height = 64, .patternWidth = 64, .patternHeight = 64,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Finish1", .file = "Finish1.png", .width = 159, .height = 307,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Fire", .file = "Fire.png", .width = 30, .height = 9, .patternWidth = 30, .patternHeight = 3,
     .transparent = true, .transparentColor = kBlack},
    {.name = "Bang2", .file = "Bang2.png", .width = 256, .height = 64, .patternWidth = 64, .patternHeight = 64,
     .transparent = true, .transparentColor = kBlack},
};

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
constexpr KeyCommand kLevel3Commands[] = {KeyCommand::Pause, KeyCommand::Fire, KeyCommand::Escape,
                                          KeyCommand::Shortcut, KeyCommand::ShowFps};

LevelConfig MakeLevel1() {
  LevelConfig c;
  c.number = 1;
  c.pictures = kLevel1Pictures;
  c.sprites = kLevel1Sprites;
  c.throttlePushes = kLevel1Pushes;
  c.throttleSpinsCar = true;
  c.throttleCarAnimOffset = 8.97;
  c.obstacleMove = TrafficCarMove;
  c.contact = CrashOnTouch;
  c.respawn = {.yBase = 265, .ySpan = 119};
  c.doubleCostAnimStart = 21;  // the police car, the eighth look
  c.newLookOnCrash = true;
  c.explosion = {.animCount = 3, .speedOffset = 8.985, .dxFromMotoRight = -25, .dy = -10, .hideAtRounded = 3};
  c.hud.fps = {600, 435};
  c.hud.clockLabel = {550, 435};
  c.hud.clockValue = {550, 450};
  c.hud.finishOffset = 570;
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
  c.obstacleMove = PitMove;
  c.contact = PitContact;
  c.explosion = {.animCount = 5, .speedOffset = 8.98, .dxFromMotoRight = -20, .dy = 35, .hideAtRounded = 4};
  c.hud.fps = {600, 435};
  c.hud.clockLabel = {550, 435};
  c.hud.clockValue = {550, 450};
  c.hud.finishOffset = 570;
  c.hud.clockTicksPerSecond = 60;
  c.hud.commands = kLevel12Commands;
  c.handOver.handOff = HandOff::RewriteHandOver;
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
  c.hud.clockLabel = {420, 435};
  c.hud.clockValue = {420, 450};
  c.hud.finishOffset = 576;
  c.hud.clockTicksPerSecond = 60;
  c.hud.closeTestBeforeExplosionEnd = true;
  c.hud.fireHint = true;
  c.hud.pauseText = true;
  c.hud.commands = kLevel3Commands;
  c.handOver.handOff = HandOff::EnterRecords;
  c.handOver.previousCopy = PreviousCopy::TryOpenThenDelete;
  c.handOver.readsHandOverFile = true;
  c.handOver.files = &shared::kLevel3Files;
  return c;
}

}  // namespace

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
