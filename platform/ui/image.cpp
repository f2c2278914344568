// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/image.h"

namespace trassa::ui {

// Keeps a picture and draws it at its own size or stretched; the setters store first, since
// fitting and painting read the fields.
Image::Image(Control* parent) : Control(parent) { SetBounds(0, 0, 105, 105); }

void Image::FitToPicture() {
  // An empty picture measures 0 by 0, so the control keeps its last bounds instead of collapsing.
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void Image::SetPicture(const Picture& p) {
  picture_ = p;
  FitToPicture();
  Invalidate();
}

void Image::SetAutoSize(bool on) {
  autoSize_ = on;
  FitToPicture();
}

void Image::SetStretch(bool on) {
  stretch_ = on;
  Invalidate();
}

void Image::Paint(Canvas& canvas) {
  if (picture_.Empty()) return;
  if (stretch_)
    canvas.DrawPicture(picture_, ClientRect());
  else
    canvas.DrawPicture(picture_, {0, 0, picture_.Width(), picture_.Height()});
}

}  // namespace trassa::ui
