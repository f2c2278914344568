// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level form: one full-screen window holding the display, the picture
// list, the sprite engine, the game timer and the input, the race state and
// the references to the level's sprites.  One class serves all three levels;
// what differs is in the LevelConfig it is given.
//
// Where things live:
//   race_state.h        the race state (RaceState)
//   level_config.h/.cpp the three levels' tables (pictures, sprites, pushes,
//                       explosion, HUD layout, hand-over literals)
//   step_rule.h/.cpp    the step rule and the speed tiers
//   start.cpp           construction (picture list), FormCreate (start values,
//                       the predecessor's program copy, buft.dat),
//                       DXDrawInitialize, DXDrawFinalize
//   frame_picture.h     what a frame shows, noted by the tick
//   frame.cpp           DXTimerTimer: the frame in its order, the finish
//                       steps; DXDrawCompose: the frame's picture, the
//                       finish banner, the game-over texts
//   scenery.cpp         road, back layer and sky moves
//   moto.cpp            the motorcycle's move
//   obstacle.cpp        the obstacle's moves, crashes, explosion, game over
//   hud.cpp             AllMove: metres, finish, clock, and the on-screen
//                       display it shows (drawn by DrawHud)
//   hud_text.h          the display's texts and the clock's arithmetic
//   hud_leave.h/.cpp    releasing the picture list once, the finish line gone
//   commands.cpp        FormKeyPress: typed commands
//   shooting.cpp        the projectile's move and contact
//   close.cpp           FormClose: the hand-off to the next program
//   level_program.cpp   the program entry shared by the three mains
#include <cstdint>
#include <optional>
#include <span>

#include "levels/frame_picture.h"
#include "levels/level_config.h"
#include "levels/race_state.h"
#include "levels/sprites.h"
#include "platform/audio/sound_events.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/level_host.h"
#include "platform/game/random.h"

namespace trassa::levels {

struct FormOptions {
  game::LevelOptions level;
  // The level's pictures by file name ("Moto.png"); items whose file is not
  // there stay empty (tests load pictures of their own).
  std::span<const EmbeddedFile> pictures;
  // A fixed seed instead of the clock (tests).
  std::optional<std::uint32_t> seed;
  // Where the race's sound events go (nullptr: nowhere).
  audio::SoundEvents* sound = nullptr;
};

class TForm1 : public game::LevelForm {
 public:
  explicit TForm1(const LevelConfig& config, const FormOptions& options = {});
  ~TForm1() override;

  void FormCreate() override;
  void DXDrawInitialize() override;
  void DXDrawFinalize() override;
  void DXTimerTimer(int lagCount) override;
  // The last finished frame, drawn from what its tick noted.
  void DXDrawCompose() override;
  void FormKeyPress(char& key) override;
  void FormClose() override;
  void ScreenshotSaved() override { sound.Screenshot(); }
  // The race's book and the on-screen display it shows, once a frame after
  // the sprite draw.
  void AllMove();
  // Draws the on-screen display as the last AllMove noted it (nothing before
  // the first).
  void DrawHud();

  // The frame rate the speed tiers see: the timer's, unless a test set one.
  int FrameRate() const;
  std::optional<int> frameRateOverride;

  // Ends the race: the texts go over this frame, and the timer stops.
  void GameOver();

  const LevelConfig& config;
  RaceState state;
  // Told of what happens in the race; what it does with that changes nothing here.
  audio::SoundEvents& sound;
  // The picture list has been released (close handler or Esc); it is
  // released at most once.
  bool picturesReleased = false;
  game::TRandom random;

  // The level's one instance of each sprite class (null where the level has
  // no such sprite); set by DXDrawInitialize, valid until the process ends.
  TFinish1* finish1 = nullptr;
  TFire* fire = nullptr;
  TBang* bang = nullptr;
  TBang2* bang2 = nullptr;
  TMoto* moto = nullptr;
  TMost* most = nullptr;
  TCar* car = nullptr;
  TRoad* road = nullptr;
  TBackFon* backFon = nullptr;
  TSky* sky = nullptr;

  // The sprite a push row or a table row names.
  game::TImageSprite* SpriteOf(SpriteKind kind) const;
  // Every sprite of the level's table has been created.
  bool SpritesReady() const { return spritesReady_; }

 private:
  void RemovePreviousCopy();
  void ReadHandOverFile();
  game::TImageSprite& CreateSprite(SpriteKind kind);
  void FinishSteps();
  void DrawFinishBanner();
  void DrawGameOverTexts();
  void DrawPauseText();

  std::optional<std::uint32_t> seed_;
  bool spritesReady_ = false;
  // What the last finished frame shows.
  FramePicture picture_;
};

}  // namespace trassa::levels
