// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/bevel.h"

namespace trassa::ui {

// Draws 3-D edges from one-pixel lines, either at once for a sunken box or through a control that
// keeps a shape and a style. The setters store a change and ask for a repaint; Paint later turns
// the style into two colours and the shape into lines at the current size. Where lines cross, the
// later call wins the corner pixel, so the order of calls is part of the look.
void PaintSunkenEdge(Canvas& canvas, int width, int height) {
  const int w = width, h = height;
  canvas.HLine(0, w, 0, kClBtnShadow);
  canvas.VLine(0, 0, h, kClBtnShadow);
  canvas.HLine(0, w, h - 1, kClBtnHighlight);
  canvas.VLine(w - 1, 0, h, kClBtnHighlight);
  canvas.HLine(1, w - 1, 1, Color{64, 64, 64});
  canvas.VLine(1, 1, h - 1, Color{64, 64, 64});
  canvas.HLine(1, w - 1, h - 2, kClBtnFace);
  canvas.VLine(w - 2, 1, h - 1, kClBtnFace);
}

Bevel::Bevel(Control* parent) : Control(parent) { SetBounds(0, 0, 50, 50); }

void Bevel::SetShape(BevelShape s) {
  if (s == shape_) return;
  shape_ = s;
  Invalidate();
}

void Bevel::SetStyle(BevelStyle s) {
  if (s == style_) return;
  style_ = s;
  Invalidate();
}

void Bevel::Paint(Canvas& canvas) {
  // `light` is the colour of a box's top and left sides, so for Lowered it holds the shadow
  // colour.
  const Color light = style_ == BevelStyle::Raised ? kClBtnHighlight : kClBtnShadow;
  const Color dark = style_ == BevelStyle::Raised ? kClBtnShadow : kClBtnHighlight;
  const int w = Width(), h = Height();
  switch (shape_) {
    case BevelShape::Box:
      canvas.HLine(0, w, 0, light);
      canvas.VLine(0, 0, h, light);
      canvas.HLine(0, w, h - 1, dark);
      canvas.VLine(w - 1, 0, h, dark);
      break;
    case BevelShape::Frame:
      // Two nested rings: a dark one and a light one offset by a pixel.
      canvas.HLine(0, w - 1, 0, dark);
      canvas.VLine(0, 0, h - 1, dark);
      canvas.HLine(1, w - 1, h - 2, dark);
      canvas.VLine(w - 2, 1, h - 1, dark);
      // With w = 50 the dark ring has its sides at x = 0 and 48, the light one at 1 and 49. Drawn
      // second, the light ring keeps the pixels where they cross.
      canvas.HLine(1, w - 1, 1, light);
      canvas.VLine(1, 1, h - 1, light);
      canvas.HLine(0, w, h - 1, light);
      canvas.VLine(w - 1, 0, h, light);
      break;
    case BevelShape::TopLine:
      canvas.HLine(0, w, 0, dark);
      canvas.HLine(0, w, 1, light);
      break;
    case BevelShape::BottomLine:
      canvas.HLine(0, w, h - 2, dark);
      canvas.HLine(0, w, h - 1, light);
      break;
    case BevelShape::LeftLine:
      canvas.VLine(0, 0, h, dark);
      canvas.VLine(1, 0, h, light);
      break;
    case BevelShape::RightLine:
      canvas.VLine(w - 2, 0, h, dark);
      canvas.VLine(w - 1, 0, h, light);
      break;
    case BevelShape::Spacer:
      break;
  }
}

}  // namespace trassa::ui
