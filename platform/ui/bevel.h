// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A windowless control that draws a 3-D frame: raised is light on the top
// and left and dark on the bottom and right, lowered the other way round.
#include "platform/ui/control.h"

namespace trassa::ui {

// The sunken edge of an edit box or a grid, two rings deep, over the
// width x height pixels at the canvas's origin; the inside starts at (2, 2).
void PaintSunkenEdge(Canvas& canvas, int width, int height);

enum class BevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
enum class BevelStyle { Lowered, Raised };

class Bevel : public Control {
 public:
  explicit Bevel(Control* parent = nullptr);

  BevelShape Shape() const { return shape_; }
  void SetShape(BevelShape s);
  BevelStyle Style() const { return style_; }
  void SetStyle(BevelStyle s);

  void Paint(Canvas& canvas) override;

 private:
  BevelShape shape_ = BevelShape::Box;
  BevelStyle style_ = BevelStyle::Lowered;
};

}  // namespace trassa::ui
