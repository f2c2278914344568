// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/level_run.h"

#include <filesystem>
#include <vector>

#include "tests/support/byte_files.h"

namespace trassa::testing {

using levels::PictureEntry;
using levels::TForm1;

// Runs a level headless, frame by frame, on a clock that the test moves. LevelRun builds the form
// from HeadlessOptions, loads generated pictures if asked, and only then starts the host. Typed
// keys go straight to the form's key handler, without a frame in between. LevelSandbox prepares
// the files around such a run.
void LoadTestPictures(TForm1& form) {
  int listIndex = 0;
  for (const PictureEntry& entry : form.config.pictures) {
    game::TPictureCollectionItem& item = form.DXImageList1.Find(entry.name);
    // A pattern size of 0 means the whole picture is one pattern.
    const int pw = entry.patternWidth > 0 ? entry.patternWidth : entry.width;
    const int ph = entry.patternHeight > 0 ? entry.patternHeight : entry.height;
    const int columns = entry.width / pw;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(entry.width) * entry.height * 4);
    for (int y = 0; y < entry.height; ++y) {
      for (int x = 0; x < entry.width; ++x) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * entry.width + x) * 4];
        // Patterns count row by row: with a picture 64 wide and patterns of 32 by 32, pixel (40,
        // 35) lies in pattern 1 * 2 + 1 = 3.
        const int pattern = (y / ph) * columns + x / pw;
        // Every fourth 3-pixel block along a row takes the transparent colour: in the top row x =
        // 0 to 2, then 12 to 14.
        const bool key = entry.transparent && ((x / 3 + y / 3) % 4 == 0);
        if (key) {
          p[0] = entry.transparentColor.r;
          p[1] = entry.transparentColor.g;
          p[2] = entry.transparentColor.b;
        } else {
          // Red depends on the picture's place in the list and wraps at 256: index 10 gives 270,
          // stored as 14.
          p[0] = static_cast<std::uint8_t>(40 + 23 * listIndex);
          p[1] = static_cast<std::uint8_t>(50 + (29 * pattern) % 150);
          p[2] = static_cast<std::uint8_t>(30 + (x * 3 + y * 5) % 160);
        }
        p[3] = 255;
      }
    }
    item.LoadFromRgba(entry.width, entry.height, rgba);
    ++listIndex;
  }
}

levels::FormOptions HeadlessOptions(game::Clock& clock, const RunOptions& run) {
  levels::FormOptions options;
  options.sound = run.sound;
  options.pictures = run.pictures;
  options.level.displayMode = game::TDXDraw::Mode::kHeadless;
  options.level.clock = &clock;
  options.seed = run.seed;
  options.kind = run.kind;
  options.record = run.record;
  options.tape = run.tape;
  options.watchedName = run.watchedName;
  options.ghost = run.ghost;
  options.ghostShown = run.ghostShown;
  return options;
}

LevelRun::LevelRun(const levels::LevelConfig& config, const RunOptions& options)
    : form(config, HeadlessOptions(clock, options)), host(form) {
  // Frames run by hand never tick the timer, whose rate would then read 0
  // (the fastest tier); tests choose another rate where they need one.
  form.DXTimer.FrameRateOverride = 1000;
  if (options.testPictures) LoadTestPictures(form);
  if (options.start) host.Start();
}

void LevelRun::Step() {
  // One millisecond a frame, so Steps(250) moves the clock by a quarter of a second.
  clock.AdvanceMicros(1000);
  host.Step();
}

void LevelRun::Steps(int count) {
  for (int i = 0; i < count; ++i) Step();
}

void LevelRun::Type(unsigned char key) {
  char typed = static_cast<char>(key);
  form.FormKeyPress(typed);
}

void LevelRun::TypeAll(const std::string& keys) {
  for (char c : keys) Type(static_cast<unsigned char>(c));
}

void LevelRun::DrawDisplayOnly() {
  // Unlike Step, this leaves the clock where it is.
  form.AllMove();
  form.DXDraw.Fill(0);
  form.DrawHud();
}

bool LevelRun::PicturesReleased() const {
  for (const PictureEntry& entry : form.config.pictures)
    if (const_cast<TForm1&>(form).DXImageList1.Find(entry.name).PictureWidth() > 0) return false;
  // Also the answer for a level that lists no pictures.
  return true;
}

LevelSandbox::LevelSandbox() {
  home.WriteTempFile("buft.dat", kHandOver);
  // Programs as the race start leaves them; the starts only record them.
  for (const std::string& program :
       {home.TempFile("level_2.exe"), home.TempFile("level_3.exe"), home.LauncherDir() + "/game"}) {
    WriteBytes(program, "#!/bin/sh\n");
    // Replaces the mode with 0700, which gives the owner the execute bit that a newly written file
    // lacks.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
}

}  // namespace trassa::testing
