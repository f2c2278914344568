// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing canvas on the display's back surface: texts, lines and
// rectangle outlines.  A level takes a fresh canvas for each frame
// (TDXDraw::Canvas()), so every frame starts from the default font, pen and
// brush, and releases it before the frame is presented.
#include <string>
#include <string_view>

#include "platform/game/color.h"

namespace trassa::game {

class Surface565;
namespace internal {
class TextCache;
}

enum TFontStyle : unsigned {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
};
using TFontStyles = unsigned;  // a combination of TFontStyle flags; 0 is regular

struct TFont {
  std::string Name = "MS Sans Serif";  // a family name, matched to an installed face
  int Size = 8;                        // points, at 96 dots per inch
  TColor Color = clBlack;
  TFontStyles Style = 0;
};

struct TPen {
  TColor Color = clBlack;  // lines are one pixel wide
};

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;  // solid: texts get a background, rectangles a fill
};

class TCanvas {
 public:
  TFont Font;
  TPen Pen;
  TBrush Brush;

  // Draws UTF-8 text with the top-left corner of its line box at (x, y).
  // Every drawn text pixel has exactly Font.Color (no smoothing), so the
  // colour survives the reduction to 16 bits unchanged.
  void TextOut(int x, int y, std::string_view utf8Text);
  // The text's advance and the font's line height, in pixels.  The top of
  // every text sits at its y; a descender may reach a little below the line.
  int TextWidth(std::string_view utf8Text);
  int TextHeight(std::string_view utf8Text);

  // Lines include their start point and exclude their end point.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // The outline covers x1..x2-1 and y1..y2-1 with the pen; with a solid
  // brush the inside is filled with the brush colour.
  void Rectangle(int x1, int y1, int x2, int y2);

  // Ends the use of this canvas for the frame; drawing afterwards does nothing.
  void Release() { surface_ = nullptr; }

  int PenX() const { return penX_; }
  int PenY() const { return penY_; }

 private:
  friend class TDXDraw;
  TCanvas(Surface565& surface, internal::TextCache& texts) : surface_(&surface), texts_(&texts) {}

  Surface565* surface_;
  internal::TextCache* texts_;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace trassa::game
