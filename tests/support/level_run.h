// SPDX-License-Identifier: GPL-3.0-or-later
// A level run headless, the one model of a level every level suite uses:
// pictures of the real sizes drawn by the test (so the checks do not depend
// on the art), a fixed seed, a clock that moves only when a step is run, a
// frame rate of 1000 for the speed tiers, and the typed-key queue of the host.
//
// LevelRun leaves the files to the test (a ScratchHome made before it);
// SandboxedLevel brings its own world: a private system folder holding what
// a previous level hands on, a captured error box and a start recorder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "levels/level_config.h"
#include "levels/level_form.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/clock.h"
#include "platform/game/level_host.h"
#include "platform/system/error_box.h"
#include "tests/support/hooks.h"
#include "tests/support/scratch_home.h"

namespace trassa::testing {

// Fills every item of the form's picture list with a picture of the size the
// level's table gives: each pattern its own colours, and in colour-keyed items
// a lattice of key pixels.  No pixel is pure yellow, white or red, the
// colours of the game's texts and life bar.
void LoadTestPictures(levels::TForm1& form);

struct RunOptions {
  std::uint32_t seed = 12345;
  bool start = true;         // run FormCreate and the display set-up
  bool testPictures = true;  // else the items stay empty
  // The pictures the level program carries instead of the test's (with
  // testPictures false): what the player sees.
  std::span<const EmbeddedFile> pictures = {};
  audio::SoundEvents* sound = nullptr;  // where the race's sound events go
  // How the level runs (levels::FormOptions): a race, recorded or not, or a
  // tape played; the best run to race against.
  levels::RunKind kind = levels::RunKind::kRace;
  bool record = false;
  game::RaceTape tape = {};
  std::string watchedName = {};
  std::optional<levels::GhostRun> ghost = {};
  bool ghostShown = true;
};

class LevelRun {
 public:
  explicit LevelRun(const levels::LevelConfig& config, const RunOptions& options = {});

  // One pass of the host's loop, 1 ms later than the last: a frame whenever
  // the timer is on, typed keys first.
  void Step();
  void Steps(int count);
  // Frames run directly, whatever the timer says (the timer is then only
  // checked by the test).
  void Frame() { form.DXTimerTimer(1); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  void Hold(std::uint32_t virtualKey, bool down = true) { form.DXInput.Keyboard.SetKey(virtualKey, down); }
  void Type(unsigned char key);  // straight to the key handler
  void TypeAll(const std::string& keys);
  // The display alone, on a black back surface.
  void DrawDisplayOnly();

  levels::RaceState& state() { return form.state; }
  bool PicturesReleased() const;

  game::ManualClock clock;
  levels::TForm1 form;
  game::LevelHost host;
};

// The world around a SandboxedLevel, made before its form starts and gone
// after it: the race as the launcher started it, in the launcher's folder
// (the current folder, holding the launcher "game"), with the later levels'
// program copies in TempDir.
struct LevelSandbox {
  // What a previous level hands on, in TempDir's "buft.dat" before the start.
  static constexpr const char* kHandOver = "Player\r\n0\r\n0\r\n0";

  LevelSandbox();

  HookReset hooks;
  ScratchHome home;
  CurrentFolderOverride inLauncherFolder{home.LauncherDir()};
  sys::ErrorBoxCapture errors;
  StartRecorder starts;
};

// A started level (FormCreate, display set up, sprites made, timer on) in a
// world of its own, for the tests of the display, the commands and the
// hand-off.
class SandboxedLevel : public LevelSandbox, public LevelRun {
 public:
  explicit SandboxedLevel(const levels::LevelConfig& config, const RunOptions& options = {})
      : LevelRun(config, options) {}
};

// The form's options of a headless run on `clock`: the run's kind, tape
// and ghost as `run` says.
levels::FormOptions HeadlessOptions(game::Clock& clock, const RunOptions& run);

}  // namespace trassa::testing
