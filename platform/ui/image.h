// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture control.  With AutoSize (the default here) it takes the size of
// every picture it is given; the picture is drawn unscaled from its top-left
// corner, blended by its alpha, and clipped to the control.
#include "platform/ui/control.h"
#include "platform/ui/picture.h"

namespace trassa::ui {

class Image : public Control {
 public:
  explicit Image(Control* parent = nullptr);

  const Picture& GetPicture() const { return picture_; }
  void SetPicture(const Picture& p);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  // Stretch the picture to the control instead.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);

  void Paint(Canvas& canvas) override;

 private:
  void FitToPicture();

  Picture picture_;
  bool autoSize_ = true;
  bool stretch_ = false;
};

}  // namespace trassa::ui
