// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/screen.h"

#include <algorithm>

#include "platform/game/canvas.h"

namespace trassa::testing {

// Reads the back surface into a plain vector and checks colours and text on it. ShowsText draws
// the expected text afresh on the same surface and compares it with a snapshot, so the snapshot
// must be taken first. Apply gives measuring and drawing the same font settings.
std::vector<std::uint16_t> Snapshot(game::TDXDraw& display) {
  const game::Surface565& surface = display.Surface();
  std::vector<std::uint16_t> pixels;
  pixels.reserve(static_cast<std::size_t>(game::kScreenWidth) * game::kScreenHeight);
  for (int y = 0; y < game::kScreenHeight; ++y)
    for (int x = 0; x < game::kScreenWidth; ++x) pixels.push_back(surface.Pixel(x, y));
  return pixels;
}

std::uint16_t PixelOf(const std::vector<std::uint16_t>& snapshot, int x, int y) {
  return snapshot[static_cast<std::size_t>(y) * game::kScreenWidth + static_cast<std::size_t>(x)];
}

int CountColour(const std::vector<std::uint16_t>& snapshot, const Box& box, game::TColor colour) {
  // Compared after conversion to RGB565, so colours that differ only in bits lost there count as
  // the same.
  const std::uint16_t value = game::ToRgb565(colour);
  int count = 0;
  for (int y = box.y1; y < box.y2; ++y)
    for (int x = box.x1; x < box.x2; ++x)
      if (PixelOf(snapshot, x, y) == value) ++count;
  return count;
}

int CountPixels(game::TDXDraw& display, int x1, int y1, int x2, int y2, game::TColor color) {
  return CountColour(Snapshot(display), {x1, y1, x2, y2}, color);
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

Box TextBox(levels::TForm1& form, const TextLook& look) {
  game::TCanvas canvas = form.DXDraw.Canvas();
  Apply(canvas, look);
  return {look.x, look.y, look.x + canvas.TextWidth(look.text), look.y + canvas.TextHeight(look.text)};
}

bool ShowsText(levels::TForm1& form, const std::vector<std::uint16_t>& snapshot, const TextLook& look) {
  // Wipes the level's picture, leaving the text as the only thing drawn on the surface.
  form.DXDraw.Fill(0);
  game::TCanvas canvas = form.DXDraw.Canvas();
  Apply(canvas, look);
  canvas.TextOut(look.x, look.y, look.text);
  const Box box = TextBox(form, look);
  const std::uint16_t ink = game::ToRgb565(look.color);
  int inked = 0;
  // Rows stop at the nearest of three limits: a box from 470 to 486 with clipY 480 is compared on
  // rows 470 to 479 at most.
  for (int y = box.y1; y < std::min({box.y2, game::kScreenHeight, look.clipY}); ++y) {
    for (int x = box.x1; x < std::min(box.x2, game::kScreenWidth); ++x) {
      if (look.overdrawn != game::clBlack && PixelOf(snapshot, x, y) == game::ToRgb565(look.overdrawn)) continue;
      const bool expected = form.DXDraw.Pixel(x, y) == ink;
      const bool actual = PixelOf(snapshot, x, y) == ink;
      // A mismatch either way fails: ink missing from the snapshot, or the text's colour where the
      // fresh drawing has none.
      if (expected != actual) return false;
      if (expected) ++inked;
    }
  }
  // Without this, text that is empty, wholly clipped or wholly overdrawn would pass with nothing
  // compared.
  return inked > 0;
}

}  // namespace trassa::testing
