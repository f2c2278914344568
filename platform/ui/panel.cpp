// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/panel.h"

namespace trassa::ui {

// Fills its whole client area with one colour and asks for a repaint only when the colour really
// changes.
Panel::Panel(Control* parent) : Control(parent) { SetBounds(0, 0, 185, 41); }

void Panel::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void Panel::Paint(Canvas& canvas) { canvas.FillRect(ClientRect(), color_); }

}  // namespace trassa::ui
