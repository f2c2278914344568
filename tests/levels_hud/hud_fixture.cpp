/*
 * Runs one level without a display and tells tests what its back surface shows. Building a level
 * fills its pictures, puts the hand-off file in the scratch folder and starts the host; tests then
 * advance it by timer frames, by host passes or by display steps alone. Snapshot copies the
 * surface, and the text and colour checks read that copy. ShowsText wipes the live surface for its
 * reference drawing, so the snapshot has to be taken first.
 */
#include "tests/levels_hud/hud_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/game/canvas.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"

namespace trassa::levels::hudtest {

namespace fs = std::filesystem;

// Both member folder paths are set before this body runs, so the data home already points at
// "/home" when that folder is created.
ScratchFolders::ScratchFolders() {
  fs::create_directory(root_.Path() + "/home");
  fs::create_directory(launcherDir_);
}

std::string ScratchFolders::WindowsDir() const { return sys::WindowsDir(); }

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) { return fs::exists(path); }

// The hook holds this object's address, which is why the recorder can't be copied. A later
// SetStartHook call takes its place, and the destructor leaves an empty hook, not an earlier one.
StartRecorder::StartRecorder() {
  sys::SetStartHook([this](const std::string& path) { started.push_back(path); });
}
StartRecorder::~StartRecorder() { sys::SetStartHook({}); }

namespace {
// The options keep the clock's address, so the clock must outlive the form; Level declares it
// before the form for that reason.
FormOptions Headless(game::Clock& clock) {
  FormOptions options;
  options.level.displayMode = game::TDXDraw::Mode::kHeadless;
  options.level.clock = &clock;
  options.seed = 777;
  return options;
}

// Plain grey pictures of the sizes the level's table gives; no pixel is one
// of the display's colours.
void LoadPlainPictures(TForm1& form) {
  for (const PictureEntry& entry : form.config.pictures) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(entry.width) * entry.height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = 60;
      rgba[i + 1] = 70;
      rgba[i + 2] = 80;
      rgba[i + 3] = 255;
    }
    form.DXImageList1.Find(entry.name).LoadFromRgba(entry.width, entry.height, rgba);
  }
}
}  // namespace

Level::Level(const LevelConfig& config) : form(config, Headless(clock)), host(form) {
  LoadPlainPictures(form);
  // What the previous level hands on, for the levels that read it.
  WriteBytes(folders.TempDir() + "/buft.dat", "Player\r\n0\r\n0\r\n0");
  host.Start();
}

void Level::Step() {
  clock.AdvanceMicros(1000);
  host.Step();
}

void Level::Type(unsigned char key) {
  char typed = static_cast<char>(key);
  form.FormKeyPress(typed);
}

void Level::TypeAll(const std::string& keys) {
  for (char c : keys) Type(static_cast<unsigned char>(c));
}

// This is still a full display step: metres, clock and finish test advance as they do in a frame.
void Level::DrawDisplayOnly() {
  form.DXDraw.Fill(0);
  form.AllMove();
}

bool Level::PicturesReleased() const {
  for (const PictureEntry& entry : form.config.pictures)
    if (const_cast<TForm1&>(form).DXImageList1.Find(entry.name).PictureWidth() > 0) return false;
  return true;
}

std::vector<std::uint16_t> Snapshot(const game::TDXDraw& display) {
  std::vector<std::uint16_t> pixels;
  pixels.reserve(static_cast<std::size_t>(game::kScreenWidth) * game::kScreenHeight);
  for (int y = 0; y < game::kScreenHeight; ++y)
    for (int x = 0; x < game::kScreenWidth; ++x) pixels.push_back(display.Pixel(x, y));
  return pixels;
}

// Uses the row-by-row order Snapshot writes: with a width of W, pixel (3, 2) is at 2 * W + 3. The
// caller keeps x and y on the screen.
std::uint16_t PixelOf(const std::vector<std::uint16_t>& snapshot, int x, int y) {
  return snapshot[static_cast<std::size_t>(y) * game::kScreenWidth + static_cast<std::size_t>(x)];
}

namespace {
void Apply(game::TCanvas& canvas, const TextLook& look) {
  canvas.Font.Name = look.font;
  canvas.Font.Size = look.size;
  canvas.Font.Style = look.bold ? game::TFontStyles{game::fsBold} : game::TFontStyles{0};
  canvas.Font.Color = look.color;
  canvas.Brush.Style = game::TBrushStyle::bsClear;
}
}  // namespace

// Only measures. The font is applied first because the width and height depend on it.
Box TextBox(TForm1& form, const TextLook& look) {
  game::TCanvas canvas = form.DXDraw.Canvas();
  Apply(canvas, look);
  return {look.x, look.y, look.x + canvas.TextWidth(look.text), look.y + canvas.TextHeight(look.text)};
}

bool ShowsText(TForm1& form, const std::vector<std::uint16_t>& snapshot, const TextLook& look) {
  form.DXDraw.Fill(0);
  game::TCanvas canvas = form.DXDraw.Canvas();
  Apply(canvas, look);
  canvas.TextOut(look.x, look.y, look.text);
  const Box box = TextBox(form, look);
  const std::uint16_t ink = game::ToRgb565(look.color);
  int inked = 0;
  for (int y = box.y1; y < std::min({box.y2, game::kScreenHeight, look.clipY}); ++y) {
    for (int x = box.x1; x < std::min(box.x2, game::kScreenWidth); ++x) {
      if (look.overdrawn != game::clBlack && PixelOf(snapshot, x, y) == game::ToRgb565(look.overdrawn)) continue;
      const bool expected = form.DXDraw.Pixel(x, y) == ink;
      const bool actual = PixelOf(snapshot, x, y) == ink;
      // Fails both for missing ink and for extra pixels in the text's colour; any other colour in
      // the snapshot counts as background.
      if (expected != actual) return false;
      if (expected) ++inked;
    }
  }
  // An empty text, or one wholly clipped or overdrawn, compares no ink and so doesn't count as
  // shown.
  return inked > 0;
}

// The right and bottom edges are excluded: a box of 0, 0, 2, 3 covers six pixels.
int CountColour(const std::vector<std::uint16_t>& snapshot, const Box& box, game::TColor colour) {
  const std::uint16_t value = game::ToRgb565(colour);
  int count = 0;
  for (int y = box.y1; y < box.y2; ++y)
    for (int x = box.x1; x < box.x2; ++x)
      if (PixelOf(snapshot, x, y) == value) ++count;
  return count;
}

}  // namespace trassa::levels::hudtest
