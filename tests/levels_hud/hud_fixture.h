#pragma once
// A level run headless for the display, command, shooting and close tests: a
// private system folder, plain pictures of the level's sizes, a fixed seed, a
// clock that moves only when told, a captured error box and a start hook that
// records what would have been started.
#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_config.h"
#include "levels/level_form.h"
#include "platform/game/clock.h"
#include "platform/game/level_host.h"
#include "platform/system/error_box.h"
#include "tests/support/scratch_home.h"

namespace trassa::levels::hudtest {

// XDG_DATA_HOME at a fresh folder for the fixture's lifetime; also a folder
// that stands for the launcher's.
class ScratchFolders {
 public:
  ScratchFolders();
  ScratchFolders(const ScratchFolders&) = delete;
  ScratchFolders& operator=(const ScratchFolders&) = delete;

  std::string WindowsDir() const;
  std::string TempDir() const { return WindowsDir() + "/Temp"; }
  const std::string& LauncherDir() const { return launcherDir_; }

 private:
  ::trassa::testing::TempFolder root_{"hud-test"};
  ::trassa::testing::DataHomeOverride home_{root_.Path() + "/home"};
  std::string launcherDir_ = root_.Path() + "/launcher";
};

void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes; "<missing>" when it cannot be read.
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);

// Records what StartProgram would start while it lives.
class StartRecorder {
 public:
  StartRecorder();
  ~StartRecorder();
  StartRecorder(const StartRecorder&) = delete;
  StartRecorder& operator=(const StartRecorder&) = delete;
  std::vector<std::string> started;
};

class Level {
 public:
  // Started: FormCreate, display set up, sprites created, timer on.
  explicit Level(const LevelConfig& config);

  void Frame() { form.DXTimerTimer(1); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // One pass of the host's loop, 1 ms after the previous one.
  void Step();
  void Type(unsigned char key);  // straight to the key handler
  void TypeAll(const std::string& keys);
  // The display alone, on a black back surface.
  void DrawDisplayOnly();

  RaceState& state() { return form.state; }
  bool PicturesReleased() const;

  ScratchFolders folders;  // first: the form's start-up reads the system folder
  sys::ErrorBoxCapture errors;
  StartRecorder starts;
  game::ManualClock clock;
  TForm1 form;
  game::LevelHost host;
};

// What a fresh canvas draws for this text, compared with the back surface:
// the text is drawn on a black surface, and every pixel of its box must be
// the same on `actual` (a copy of the surface taken before).
struct TextLook {
  int x, y;
  std::string text;
  int size;
  bool bold;
  game::TColor color;
  // Rows from here down are not compared (drawn over by later items).
  int clipY = 480;
  // Pixels of the snapshot in this colour are not compared (a later item
  // drawn over the text); black means none.
  game::TColor overdrawn = game::clBlack;
  // The canvas's default face unless the text names its own.
  std::string font = "MS Sans Serif";
};
std::vector<std::uint16_t> Snapshot(const game::TDXDraw& display);
// The box of the text, in pixels.
struct Box {
  int x1, y1, x2, y2;
};
Box TextBox(TForm1& form, const TextLook& look);
// Whether the text's pixels (and only they, within its box) appear on the
// snapshot in the text's colour.  Draws on the form's back surface.
bool ShowsText(TForm1& form, const std::vector<std::uint16_t>& snapshot, const TextLook& look);

int CountColour(const std::vector<std::uint16_t>& snapshot, const Box& box, game::TColor colour);
std::uint16_t PixelOf(const std::vector<std::uint16_t>& snapshot, int x, int y);

}  // namespace trassa::levels::hudtest
