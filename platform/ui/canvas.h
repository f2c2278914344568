// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing onto the form's off-screen buffer.  A canvas is a view of the
// buffer with an origin (the control's top-left corner) and a clip rectangle;
// everything outside the clip is left alone.  Texts are Windows-1251 bytes and
// are converted for the screen here.
#include <cstdint>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/picture.h"
#include "platform/ui/types.h"

namespace trassa::ui {

class Canvas {
 public:
  // `pixels` is a width × height buffer of 0xAARRGGBB values (alpha unused).
  Canvas(std::uint32_t* pixels, int width, int height);

  // A view whose origin is `local`'s top-left and whose clip is the part of
  // `local` inside this view's clip.
  Canvas Sub(const Rect& local) const;
  // The clip in this canvas's coordinates.
  Rect ClipRect() const { return clip_.Offset(-originX_, -originY_); }

  void FillRect(const Rect& r, Color c);
  void HLine(int x1, int x2, int y, Color c);  // x1 .. x2 - 1
  void VLine(int x, int y1, int y2, Color c);  // y1 .. y2 - 1
  // The focus mark: the rectangle's one-pixel outline dotted white and black
  // by turns, so it shows on any background.
  void DrawFocusRect(const Rect& r);
  // Stretches the picture into `dst` (nearest pixel), blending by its alpha.
  void DrawPicture(const Picture& picture, const Rect& dst);

  static int TextWidth(const Font& font, Text1251View text);
  static int TextHeight(const Font& font);
  // Draws the text with a transparent background, top-left at x, y.
  void TextOut(int x, int y, const Font& font, Text1251View text);

  Color PixelAt(int x, int y) const;  // in this canvas's coordinates

 private:
  void Blend(int bx, int by, Color c, int alpha);

  std::uint32_t* pixels_;
  int width_;
  int height_;
  int originX_ = 0;
  int originY_ = 0;
  Rect clip_;  // buffer coordinates
};

}  // namespace trassa::ui
