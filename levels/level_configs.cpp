// The three levels' tables.  Numbers are the levels' design values; the
// picture sizes are what the art is drawn to.
#include "levels/level_config.h"

#include "levels/obstacle.h"

namespace trassa::levels {
namespace {

constexpr game::TColor kBlue = game::clBlue;
constexpr game::TColor kBlack = game::clBlack;

using K = SpriteKind;

// ---- level 1: forest road with traffic ---------------------------------

constexpr PictureEntry kLevel1Pictures[] = {
    {"Moto", "Moto.png", 528, 58, 88, 58, true, kBlue},
    {"Road", "Road.png", 850, 132, 0, 0, false, kBlack},
    {"BackFon", "BackFon.png", 1480, 180, 0, 0, true, kBlack},
    {"Sky", "Sky.png", 1580, 195, 0, 0, false, kBlack},
    {"Car", "Car.png", 3096, 43, 129, 43, true, kBlack},
    {"Bang", "Bang.png", 256, 64, 64, 64, true, kBlack},
    {"Finish1", "Finish1.png", 159, 307, 0, 0, true, kBlack},
};

constexpr SpriteEntry kLevel1Sprites[] = {
    {K::Finish1, "Finish1", 700, 130, kNoRandom, false, false, false},
    {K::Bang, "Bang", 0, 0, kNoRandom, false, false, false},
    {K::Moto, "Moto", 100, 300, kNoRandom, false, true, true},
    {K::Car, "Car", 1700, 265, 109, false, true, true},
    {K::Road, "Road", 0, 300, kNoRandom, false, true, false},
    {K::BackFon, "BackFon", 0, 140, kNoRandom, false, true, false},
    {K::Sky, "Sky", 0, 1, kNoRandom, false, true, false},
};

constexpr PushRow kLevel1Pushes[] = {
    {26, false, false, K::Road, true},
    {26, true, false, K::Finish1, true},
    {27, false, false, K::Car, true},
    {18, false, false, K::BackFon, false},
};

// ---- level 2: desert road with pits and a plank bridge -----------------

constexpr PictureEntry kLevel2Pictures[] = {
    {"Moto", "Moto.png", 528, 58, 88, 58, true, kBlue},
    {"Road", "Road.png", 850, 132, 0, 0, false, kBlack},
    {"Sky", "Sky.png", 1920, 300, 0, 0, false, kBlack},
    {"Car", "Car.png", 69, 121, 0, 0, false, kBlack},
    {"Bang", "Bang.png", 87, 30, 29, 30, true, kBlack},
    {"Finish1", "Finish1.png", 159, 307, 0, 0, true, kBlack},
    {"Most", "Most.png", 110, 52, 0, 0, true, kBlack},
};

constexpr SpriteEntry kLevel2Sprites[] = {
    {K::Finish1, "Finish1", 700, 130, kNoRandom, false, false, false},
    {K::Bang, "Bang", 0, 0, kNoRandom, false, false, true},
    {K::Moto, "Moto", 100, 300, kNoRandom, false, true, true},
    {K::Most, "Most", 1430, 305, 120, true, true, true},
    {K::Car, "Car", 1450, 305, kNoRandom, false, true, true},
    {K::Road, "Road", 0, 300, kNoRandom, false, true, false},
    {K::Sky, "Sky", 0, 1, kNoRandom, false, true, false},
};

constexpr PushRow kLevel2Pushes[] = {
    {26, false, false, K::Road, true},
    {26, true, false, K::Finish1, true},
    {26, false, false, K::Car, true},
    {26, false, false, K::Most, true},
};

// ---- level 3: mountain road with barriers that can be shot down --------

constexpr PictureEntry kLevel3Pictures[] = {
    {"Moto", "Moto.png", 528, 58, 88, 58, true, kBlue},
    {"Road", "Road.png", 850, 132, 0, 0, false, kBlack},
    {"BackFon", "BackFon.png", 1920, 300, 0, 0, false, kBlack},
    {"Car", "Car.png", 33, 69, 33, 69, true, kBlue},
    {"Bang", "Bang.png", 256, 64, 64, 64, true, kBlack},
    {"Finish1", "Finish1.png", 159, 307, 0, 0, true, kBlack},
    {"Fire", "Fire.png", 30, 9, 30, 3, true, kBlack},
    {"Bang2", "Bang2.png", 256, 64, 64, 64, true, kBlack},
};

constexpr SpriteEntry kLevel3Sprites[] = {
    {K::Finish1, "Finish1", 700, 130, kNoRandom, false, false, false},
    {K::Fire, "Fire", 150, 0, kNoRandom, false, false, false},
    {K::Bang, "Bang", 0, 0, kNoRandom, false, false, false},
    {K::Bang2, "Bang2", 0, 0, kNoRandom, false, false, false},
    {K::Moto, "Moto", 100, 300, kNoRandom, false, true, true},
    {K::Car, "Car", 1500, 277, 81, false, true, false},
    {K::Road, "Road", 0, 300, kNoRandom, false, true, false},
    {K::BackFon, "BackFon", 0, 1, kNoRandom, false, true, false},
};

constexpr PushRow kLevel3Pushes[] = {
    {26, false, false, K::Road, true},
    {27, false, true, K::Road, true},
    {27, true, true, K::Finish1, true},
    {26, true, false, K::Finish1, true},
    {27, false, true, K::Car, true},
    {26, false, false, K::Car, true},
    {18, false, false, K::BackFon, false},
};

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
  c.respawn = {265, 119};
  c.doubleCostAnimStart = 21;  // the police car, the eighth look
  c.newLookOnCrash = true;
  c.explosion = {3, 8.985, -25, -10, 3};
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
  c.explosion = {5, 8.98, -20, 35, 4};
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
  c.respawn = {277, 81};
  c.crashResetsHitCount = true;
  c.explosion = {3, 8.985, -25, -10, 3};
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
