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
//   close.cpp           FormClose: the hand-off to the next program, and
//                       the level's part of the race's replay
//   replay_run.h/.cpp   a level played from its tape without a window or
//                       files (--check-replay, the ghost's run)
//   ghost.h/.cpp        racing the best run: its ghost and the split times
//   watch.cpp           a replay watched: the watcher's keys, the mark
//   level_program.cpp   the program entry shared by the three mains
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "levels/frame_picture.h"
#include "levels/level_config.h"
#include "levels/race_state.h"
#include "levels/sprites.h"
#include "platform/audio/sound_events.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/level_host.h"
#include "platform/game/random.h"
#include "shared/replay_file.h"

namespace trassa::levels {

class Ghost;

// How the level runs.  Whatever the kind, the race runs by the same rules;
// the kinds differ only in where the input comes from and what the level
// does with the world around it.
enum class RunKind {
  // A race of the program chain: the player's keys and pads drive, the
  // hand-off writes the chain's files and starts the next program.
  kRace,
  // A replay watched in the program chain: the tape drives (the player's
  // keys only leave and hold it), the chain hands on as in the race, and
  // the last level enters no records and keeps no replay.
  kWatch,
  // A replay played in this process alone: the tape drives; no file is
  // read or written, no program started, no setting changed, no sound made.
  kSimulated,
};

// A level of the best run, to race against.
struct GhostRun {
  game::RaceTape tape;
  shared::RaceClock start;  // the clock that level started from
};

struct FormOptions {
  game::LevelOptions level;
  // The level's pictures by file name ("Moto.png"); items whose file is not
  // there stay empty (tests load pictures of their own).
  std::span<const EmbeddedFile> pictures;
  // A fixed seed instead of the clock (tests).
  std::optional<std::uint32_t> seed;
  // Where the race's sound events go (nullptr: nowhere).
  audio::SoundEvents* sound = nullptr;

  RunKind kind = RunKind::kRace;
  // kRace: the tape deck records the level for the race's replay.
  bool record = false;
  // kWatch, kSimulated: the tape that drives the level.
  game::RaceTape tape = {};
  // kWatch: whose race it is (UTF-8), for the mark on screen.
  std::string watchedName = {};
  // kSimulated, a level that reads the hand-over: what the previous level
  // handed on.
  std::string startName = {};
  shared::RaceClock startClock = {};
  // The items of the table's sizes without pixels (the race needs only
  // their sizes), instead of `pictures`.
  bool blankPictures = false;
  // kRace: the best run's part of this level, and whether its ghost and
  // split times show from the start (G switches them).
  std::optional<GhostRun> ghost = {};
  bool ghostShown = true;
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
  void WatcherKeyPress(char key) override;
  void TapeRanOut() override;
  void FormClose() override;
  void ScreenshotSaved() override { sound.Screenshot(); }
  // The race's book and the on-screen display it shows, once a frame after
  // the sprite draw.
  void AllMove();
  // Draws the on-screen display as the last AllMove noted it (nothing before
  // the first).
  void DrawHud();

  // The frame rate the speed tiers see: the timer's (DXTimer.FrameRateOverride
  // for a test), through the tape deck.
  int FrameRate() const { return DXTimer.FrameRate(); }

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

  RunKind Kind() const { return kind_; }
  // The level's part of the race's replay as it stands: its number, the
  // clock it started from, the clock now, the tape recorded so far.
  shared::ReplayLevel ReplayPart() const;
  // Racing the best run: whether its ghost and split times show.
  bool GhostOn() const { return ghostShown_; }
  // What the last finished frame shows (tests and diagnostics).
  const FramePicture& Picture() const { return picture_; }

 private:
  void RemovePreviousCopy();
  void ReadHandOverFile();
  game::TImageSprite& CreateSprite(SpriteKind kind);
  void FinishSteps();
  void DrawFinishBanner();
  void DrawGameOverTexts();
  void DrawPauseText();
  void DrawGhost();
  void DrawReplayMark();
  void SwitchGhost();
  std::optional<shared::Replay> RaceReplay(const std::string& windowsDir) const;

  RunKind kind_;
  // The seed of the level's random generator: the test's, the tape's or
  // one from the clock.
  std::uint32_t seed_;
  std::string startName_;
  shared::RaceClock startClock_;
  // Noted when the first frame is about to run: the clock the level
  // started from.
  shared::RaceClock partStart_;
  std::string watchedName_;
  std::unique_ptr<Ghost> ghost_;
  bool ghostShown_ = true;
  bool spritesReady_ = false;
  // What the last finished frame shows.
  FramePicture picture_;
};

}  // namespace trassa::levels
