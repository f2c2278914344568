#pragma once
// A level run headless: a private system folder, pictures of the real sizes
// drawn by the test (so the checks do not depend on the art), a fixed seed,
// a clock that moves only when a frame is run, and the typed-key queue of the
// host.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/level_config.h"
#include "levels/level_form.h"
#include "platform/game/clock.h"
#include "platform/game/level_host.h"
#include "tests/support/scratch_home.h"

namespace trassa::levels::testing {

// Points XDG_DATA_HOME at a fresh folder for its lifetime (the system folder
// and its Temp subfolder are made there on first use).
class ScratchHome {
 public:
  ScratchHome() = default;
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::string& Path() const { return folder_.Path(); }
  std::string TempDir() const;  // WindowsDir() + "/Temp"
  void WriteTempFile(const std::string& name, const std::string& bytes) const;
  bool TempFileExists(const std::string& name) const;

 private:
  ::trassa::testing::TempFolder folder_{"levels-home"};
  ::trassa::testing::DataHomeOverride home_{folder_.Path()};
};

// Fills every item of the form's picture list with a picture of the size the
// level's table gives: each pattern its own colours, and in colour-keyed items
// a lattice of key pixels.  No pixel is pure yellow or white, the colours of
// the game's texts.
void LoadTestPictures(TForm1& form);

struct RunOptions {
  std::uint32_t seed = 12345;
  bool start = true;            // run FormCreate and the display set-up
  bool testPictures = true;     // else the items stay empty
  audio::SoundEvents* sound = nullptr;  // where the race's sound events go
};

class LevelRun {
 public:
  explicit LevelRun(const LevelConfig& config, const RunOptions& options = {});

  // One pass of the host's loop, 1 ms later than the last: a frame whenever
  // the timer is on.
  void Step();
  void Steps(int count);
  // Frames run directly, whatever the timer says (the timer is then only
  // checked by the test).
  void Frame() { form.DXTimerTimer(1); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  void Hold(std::uint32_t virtualKey, bool down = true) { form.DXInput.Keyboard.SetKey(virtualKey, down); }

  RaceState& state() { return form.state; }

  game::ManualClock clock;
  TForm1 form;
  game::LevelHost host;
};

FormOptions HeadlessOptions(game::Clock& clock, std::uint32_t seed, audio::SoundEvents* sound = nullptr);

// Counts the pixels of exactly this colour in [x1, x2) x [y1, y2).
int CountPixels(const game::TDXDraw& display, int x1, int y1, int x2, int y2, game::TColor color);

}  // namespace trassa::levels::testing
