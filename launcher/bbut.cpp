// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/bbut.h"

#include <cmath>

#include "platform/system/run_error.h"
#include "platform/ui/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/form.h"

namespace trassa::launcher {
namespace {

// Paints a picture button and turns pointer, focus and key events into its hover, press and click
// states. Setters store a value, and Paint works out the look from the stored pictures, fonts and
// flags. Pointer and key presses share ShowPress and ReleaseAndClick, so both end in Click.
// buttonHeld_ outlasts pressed_: leaving the button drops the press, but the hold stays until the
// left button comes up.
ui::Form& RequireForm(ui::Control* owner) {
  auto* form = dynamic_cast<ui::Form*>(owner);
  if (!form) throw sys::RunError("Invalid class typecast");
  return *form;
}

}  // namespace

// The owner is checked in the base initialiser, so a wrong one throws before any member of the
// button is set up.
TBBut::TBBut(ui::Control* owner) : ui::Bevel(&RequireForm(owner)) {
  SetStyle(ui::BevelStyle::Raised);
  SetBounds(0, 0, 40, 40);
  corner_ = 4;
  mouseInside_ = false;
  transpPict_ = false;
  transparent_ = false;
  SetColor(ui::kClBtnFace);
  // Has to follow SetColor, which clears this flag; in the other order the button would not take
  // the form's colour.
  parentColor_ = true;
  const ui::Form& form = RequireForm(owner);
  font_ = form.GetFont();
  fontDown_ = form.GetFont();
  parentFont_ = true;
  useFontDown_ = true;
  buttonHeld_ = false;
  unMouse_ = 1;
  SetEnabled(true);
}

void TBBut::SetPictDown(const ui::Picture& p) {
  pictDown_ = p;
  if (!pictDown_.Empty()) pictDown_.SetTransparent(transpPict_);
  Invalidate();
}

void TBBut::SetPictUp(const ui::Picture& p) {
  pictUp_ = p;
  if (!pictUp_.Empty()) pictUp_.SetTransparent(transpPict_);
  Invalidate();
}

void TBBut::SetPictEn(const ui::Picture& p) {
  pictEn_ = p;
  if (pictEn_.Empty()) {
    // Paint picks this picture for a hovered button without checking that it is empty, so the
    // hover state must go with the picture.
    hovered_ = false;
    Invalidate();
  } else {
    pictEn_.SetTransparent(transpPict_);
  }
}

void TBBut::SetTranspPict(bool on) {
  transpPict_ = on;
  Invalidate();
}

void TBBut::SetTransparent(bool on) {
  transparent_ = on;
  Invalidate();
}

void TBBut::SetParentFont(bool on) {
  parentFont_ = on;
  Invalidate();
}

void TBBut::SetCorner(std::uint16_t c) {
  corner_ = c;
  Invalidate();
}

void TBBut::SetUnMouse(std::int8_t u) {
  unMouse_ = u;
  Invalidate();
}

void TBBut::SetFont(const ui::Font& f) {
  font_ = f;
  parentFont_ = false;
  Invalidate();
}

void TBBut::SetFontDown(const ui::Font& f) {
  fontDown_ = f;
  Invalidate();
}

void TBBut::SetUseFontDown(bool on) {
  useFontDown_ = on;
  Invalidate();
}

void TBBut::SetCaption(std::string text1251) {
  caption_ = std::move(text1251);
  Invalidate();
}

void TBBut::SetColor(ui::Color c) {
  color_ = c;
  parentColor_ = false;
  Invalidate();
}

void TBBut::SetParentColor(bool on) {
  parentColor_ = on;
  Invalidate();
}

void TBBut::CaptionPlace(int width, int height, int textWidth, int textHeight, bool pressed, int unMouse,
                         int& x, int& y) {
  // Truncation goes towards zero: a text 25 wide in a button 40 wide gives 7.5, so x is 7, or 8
  // when pressed with unMouse 1. A text 45 wide gives -2.5, so x is -2 and the text overhangs both
  // sides.
  x = static_cast<int>(std::trunc(width / 2.0 - textWidth / 2.0));
  y = static_cast<int>(std::trunc(height / 2.0 - textHeight / 2.0));
  if (pressed) {
    x += unMouse;
    y += unMouse;
  }
}

void TBBut::Paint(ui::Canvas& canvas) {
  const int w = Width(), h = Height();
  const int c = corner_, u = unMouse_;
  const ui::Form* form = ParentForm();

  // 1. The frame of Shape and Style.
  ui::Bevel::Paint(canvas);

  // 2. The background, inside the outermost pixel ring.
  if (!transparent_) {
    const ui::Color back = parentColor_ && form ? form->GetColor() : color_;
    canvas.FillRect({1, 1, w - 1, h - 1}, back);
  }

  // 3 and 4. The picture of the state.
  if (pressed_) {
    pictDown_.SetTransparent(transpPict_);
    // A missing pressed picture falls back to the hover one, then to the normal one, which may be
    // empty too and is then not drawn.
    const ui::Picture* p = !pictDown_.Empty() ? &pictDown_ : !pictEn_.Empty() ? &pictEn_ : &pictUp_;
    // Both corners move by u, so the picture shifts without changing size: with w 40, c 4 and u 1
    // it spans 5 to 37 instead of 4 to 36.
    if (!p->Empty()) canvas.DrawPicture(*p, {c + u, c + u, w - c + u, h - c + u});
  } else if (!pictUp_.Empty()) {
    ui::Picture& p = hovered_ ? pictEn_ : pictUp_;
    p.SetTransparent(transpPict_);
    canvas.DrawPicture(p, {c, c, w - c, h - c});
  }

  // 6 and 7. The caption, with a transparent background.
  if (caption_.empty()) return;
  // parentFont_ counts only while the button is up; a pressed caption takes fontDown_ or font_,
  // never the form's font.
  const ui::Font& font = pressed_ ? (useFontDown_ ? fontDown_ : font_)
                                  : (parentFont_ && form ? form->GetFont() : font_);
  int x = 0, y = 0;
  CaptionPlace(w, h, ui::Canvas::TextWidth(font, caption_), ui::Canvas::TextHeight(font), pressed_, u, x, y);
  canvas.TextOut(x, y, font, caption_);
}

void TBBut::ShowHover() {
  const ui::Form* form = ParentForm();
  if (!pictEn_.Empty() && form && form->Active()) {
    hovered_ = true;
    Repaint();
  } else {
    hovered_ = false;
  }
}

void TBBut::ShowPress() {
  pressed_ = true;
  SetStyle(ui::BevelStyle::Lowered);
  Repaint();
}

void TBBut::ReleaseAndClick() {
  pressed_ = false;
  Repaint();
  SetStyle(ui::BevelStyle::Raised);
  // Pending messages are handled while the button is already raised and before the handler runs,
  // which may take long or fail.
  ui::App().ProcessMessages();
  Click();
}

void TBBut::MouseEnter() {
  if (!Enabled()) return;
  mouseInside_ = true;
  ShowHover();
  if (buttonHeld_) ShowPress();
  // Also back over a held button: the pointer did come in.
  sound_->ButtonEnter();
  if (OnMouseEnter) OnMouseEnter();
}

void TBBut::MouseLeave() {
  if (!Enabled()) return;
  mouseInside_ = false;
  if (pressed_) {
    pressed_ = false;
    SetStyle(ui::BevelStyle::Raised);
  }
  // The focus keeps the hover look.
  if (hovered_ && !focusShown_) {
    hovered_ = false;
    Repaint();
  }
  if (OnMouseLeave) OnMouseLeave();
}

void TBBut::MouseDown(ui::MouseButton button, ui::ShiftState shift, int x, int y) {
  PlatformMouseDown(button, shift, x, y);
  if (button != ui::MouseButton::Left) return;
  if (mouseInside_) ShowPress();
  buttonHeld_ = true;
}

void TBBut::MouseUp(ui::MouseButton button, ui::ShiftState shift, int x, int y) {
  PlatformMouseUp(button, shift, x, y);
  if (button != ui::MouseButton::Left) return;
  // Cleared before the click rather than after it: a click handler that
  // fails must not leave the button believing it is still held, which would
  // show the press the next time the pointer comes by.
  buttonHeld_ = false;
  if (mouseInside_) ReleaseAndClick();
}

void TBBut::FocusChanged(bool focused) {
  focusShown_ = focused && Enabled();
  if (focusShown_) {
    ShowHover();
    sound_->ButtonEnter();
  } else if (hovered_ && !mouseInside_) {
    // The hover look goes with the focus only when the pointer is elsewhere; otherwise MouseLeave
    // ends it.
    hovered_ = false;
    Repaint();
  }
}

void TBBut::KeyPressStart() {
  if (Enabled()) ShowPress();
}

// A press the focus left goes back up without a click, as a press the
// pointer leaves does.
void TBBut::KeyPressEnd(bool completed) {
  // A button disabled while the key was down takes the path below: the press is undone and nothing
  // is clicked.
  if (completed && Enabled()) {
    ReleaseAndClick();
    return;
  }
  pressed_ = false;
  SetStyle(ui::BevelStyle::Raised);
  Repaint();
}

void TBBut::DoubleClick(ui::ShiftState, int, int) {
  Invalidate();
  if (OnDBClick) OnDBClick();
}

void TBBut::Click() {
  // Before the handler: a click that starts a race ends the launcher.
  sound_->ButtonClick();
  if (OnClick) OnClick();
}

}  // namespace trassa::launcher
