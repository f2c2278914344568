// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of what a level shows, on its RGB565 back surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels/level_form.h"
#include "platform/game/color.h"
#include "platform/game/display.h"

namespace trassa::testing {

// A copy of the whole back surface, row by row.
// The frame is composed first when it waits to be.
std::vector<std::uint16_t> Snapshot(game::TDXDraw& display);
std::uint16_t PixelOf(const std::vector<std::uint16_t>& snapshot, int x, int y);

// A box of pixels: [x1, x2) x [y1, y2).
struct Box {
  int x1, y1, x2, y2;
};
// The pixels of exactly this colour in the box.
int CountColour(const std::vector<std::uint16_t>& snapshot, const Box& box, game::TColor colour);
int CountPixels(game::TDXDraw& display, int x1, int y1, int x2, int y2, game::TColor color);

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
// The box of the text, in pixels.
Box TextBox(levels::TForm1& form, const TextLook& look);
// Whether the text's pixels (and only they, within its box) appear on the
// snapshot in the text's colour.  Draws on the form's back surface.
bool ShowsText(levels::TForm1& form, const std::vector<std::uint16_t>& snapshot, const TextLook& look);

}  // namespace trassa::testing
