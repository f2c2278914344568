// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text label.  With AutoSize the label follows its text: without word wrap
// it takes the text's width and height, with word wrap it keeps its width and
// takes the height of the wrapped lines.  Word wrap breaks a line before a
// word (with the spaces in front of it) that would pass the right edge; the
// spaces at a break are dropped, so runs of spaces can place the breaks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/font.h"

namespace trassa::ui {

class Label : public Control {
 public:
  explicit Label(Control* parent = nullptr);

  const Text1251& Caption() const { return caption_; }
  void SetCaption(Text1251 text);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  Color GetColor() const { return color_; }
  void SetColor(Color c);

  // The lines as drawn (after word wrap and explicit line breaks).
  std::vector<Text1251> Lines() const;

  // A wrapped label that follows its text takes a new height with a new width.
  void SetBounds(int left, int top, int width, int height) override;

  void Paint(Canvas& canvas) override;

 private:
  void Fit();

  Text1251 caption_;
  Font font_;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  Color color_ = kClBtnFace;
};

// Breaks `text` into the lines that fit `width` pixels in `font`.
std::vector<Text1251> WrapText(const Font& font, Text1251View text, int width);

}  // namespace trassa::ui
