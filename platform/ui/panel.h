// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rectangular container with a background colour.  Being windowed, a panel
// lies above the windowless controls of its parent, and its children are
// clipped to it.
#include "platform/ui/control.h"

namespace trassa::ui {

class Panel : public Control {
 public:
  explicit Panel(Control* parent = nullptr);

  Color GetColor() const { return color_; }
  void SetColor(Color c);
  // Kept for the form's settings; every form paints through its off-screen
  // buffer anyway.
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }

  bool IsWindowed() const override { return true; }
  void Paint(Canvas& canvas) override;

 private:
  Color color_ = kClBtnFace;
  bool doubleBuffered_ = false;
};

}  // namespace trassa::ui
