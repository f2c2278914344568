// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line text field.  Its text is Windows-1251; typed text arrives from
// the keyboard layout as UTF-8 and every character is converted, a character
// outside the code page or below 32 being refused.  Keys: Backspace, Delete,
// Left, Right, Home, End (with Shift they extend the selection), Ctrl+A,
// Ctrl+C / Ctrl+Insert copy, Ctrl+X / Shift+Delete cut, Ctrl+V /
// Shift+Insert paste (the clipboard's first line).  The mouse places the
// caret and selects by dragging; a double click selects everything.
#include <string>
#include <string_view>

#include "platform/ui/control.h"
#include "platform/ui/font.h"
#include "platform/ui/timer.h"

namespace trassa::ui {

class Edit : public Control {
 public:
  explicit Edit(Control* parent = nullptr);

  const Text1251& Text() const { return text_; }
  void SetText(Text1251 text);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);
  // 0: no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n) { maxLength_ = n; }

  int CaretPos() const { return caret_; }
  int SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int SelLength() const { return caret_ < anchor_ ? anchor_ - caret_ : caret_ - anchor_; }
  Text1251 SelText() const { return text_.substr(SelStart(), SelLength()); }
  void Select(int start, int length);
  void SelectAll() { Select(0, static_cast<int>(text_.size())); }

  // Inserts typed or pasted UTF-8 text at the caret, over the selection.
  // Returns how many characters were refused.
  int InsertText(std::string_view utf8);

  NotifyEvent OnChange;

  bool IsWindowed() const override { return true; }
  bool CanFocus() const override { return true; }
  bool WantsKey(Key key, ShiftState shift) const override;
  bool TakesKeyPress() const override { return false; }
  bool ShowsFocusMark() const override { return false; }
  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseMove(ShiftState shift, int x, int y) override;
  void DoubleClick(ShiftState shift, int x, int y) override;
  void KeyDown(Key key, ShiftState shift) override;
  void TextInput(std::string_view utf8) override;
  void FocusChanged(bool focused) override;

  // The text's left edge inside the control, in pixels (for the caret).
  static constexpr int kTextLeft = 3;
  static constexpr int kTextTop = 3;
  // The caret blinks while the field has the focus; every edit or caret
  // move shows it again for a whole period.
  static constexpr int kCaretBlink = 530;  // ms
  bool CaretShown() const { return Focused() && caretOn_; }

 private:
  int IndexAt(int x) const;
  int XOf(int index) const;
  void MoveCaret(int pos, bool extend);
  void DeleteSelection();
  void ScrollToCaret();
  void Changed();
  void ShowCaret();
  void CopyToClipboard() const;
  void Paste();

  Text1251 text_;
  Font font_;
  int maxLength_ = 0;
  int caret_ = 0;
  int anchor_ = 0;
  int scroll_ = 0;  // pixels of text hidden on the left
  bool caretOn_ = true;
  Timer blink_;
};

}  // namespace trassa::ui
