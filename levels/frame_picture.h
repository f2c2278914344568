// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one frame of the race shows.  A tick runs the rules and notes here,
// at the steps where the frame is drawn, what that step would draw; the frame
// is composed from this (TForm1::DXDrawCompose) only when the display takes
// it for the screen or something reads the back surface.  So the picture is
// the one the frame's steps drew in their order, though the rules run on
// after the draw steps (the finish line shown and the explosion hidden after
// the sprites were drawn, the clock advanced after it was drawn) and typed
// keys change the race between the tick and the compose.  The rules never
// read it.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/game/sprite_engine.h"

namespace trassa::levels {

// The on-screen display's values as AllMove shows them.
struct HudShown {
  std::optional<int> frameRate;   // while ShowFps: the frame's FrameRate
  std::int32_t distanceLeft = 0;  // after this frame's metre
  std::int32_t clockMinutes = 0;  // the clock before this frame's tick
  std::int32_t clockSeconds = 0;
  std::int32_t clockTicks = 0;
  std::int32_t lives = 0;
};

// The best run's motorcycle where it was at this moment, half transparent.
struct GhostShown {
  std::shared_ptr<const game::PreparedPicture> picture;  // the level's "Moto"
  int x = 0, y = 0, pattern = 0;
};

struct FramePicture {
  // The sprites as the sprite draw found them: after the moves and the tier
  // choice, before the finish steps.
  game::SpritePicture sprites;
  // The finish steps ran in a level with the finish banner.
  bool finishBanner = false;
  // Noted by AllMove; none before the first frame.
  std::optional<HudShown> hud;
  // The game ended in this frame's moves: its texts go over the frame.
  bool gameOverTexts = false;
  // The race was paused after this frame: «Пауза» goes over it.
  bool pauseText = false;
  // Racing the best run: its ghost, and the last 100 m mark's split time
  // in hundredths of a second of the race clock (negative: ahead), while
  // it shows beside the distance (covering none of the display's values).
  std::optional<GhostShown> ghost;
  std::optional<int> split;
  // A watched replay: the mark in the corner, whose race it is and whether
  // the watcher holds it (kept from frame to frame).
  std::optional<bool> watchMarkHeld;

  // What each tick notes anew.
  void NewFrame() {
    finishBanner = false;
    gameOverTexts = false;
    pauseText = false;
    ghost.reset();
    split.reset();
  }
};

}  // namespace trassa::levels
