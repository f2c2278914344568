// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TBBut, the launcher's skinned push button: instead of a drawn face it shows
// one of three pictures, PictUp in the normal state, PictEn while the pointer
// rests over it and PictDown while it is pressed, with an optional caption
// centred on top.  The button owns its three pictures and its two fonts;
// assigning one copies it.
//
// A click is a release of the left button while the pointer is over the
// button.  The window toolkit reports enter and leave also while the button
// holds the mouse capture after a press, so pressing, leaving and coming back
// shows the press again and the release then clicks; pressing, leaving and
// releasing outside does not.  A double click gives a click, OnDBClick and a
// second click (from the release of the second press).
//
// The keyboard and a game controller reach it as a tab stop: with the focus
// it shows the pointer's hover picture (and sound) as if the pointer rested
// on it, and a key's press and release show the press and click exactly as
// the left button's do.
#include <cstdint>
#include <string>

#include "platform/audio/sound_events.h"
#include "platform/ui/bevel.h"
#include "platform/ui/font.h"
#include "platform/ui/picture.h"

namespace trassa::launcher {

class TBBut : public ui::Bevel {
 public:
  // `owner` must be a form (sys::RunError "Invalid class typecast"
  // otherwise); the button starts on it and may be moved to a panel.
  explicit TBBut(ui::Control* owner);

  const ui::Picture& PictDown() const { return pictDown_; }
  void SetPictDown(const ui::Picture& p);
  const ui::Picture& PictUp() const { return pictUp_; }
  void SetPictUp(const ui::Picture& p);
  const ui::Picture& PictEn() const { return pictEn_; }
  void SetPictEn(const ui::Picture& p);
  bool TranspPict() const { return transpPict_; }
  void SetTranspPict(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool on);
  std::uint16_t Corner() const { return corner_; }
  void SetCorner(std::uint16_t c);
  std::int8_t UnMouse() const { return unMouse_; }
  void SetUnMouse(std::int8_t u);
  const ui::Font& Font() const { return font_; }
  void SetFont(const ui::Font& f);  // also clears ParentFont
  const ui::Font& FontDown() const { return fontDown_; }
  void SetFontDown(const ui::Font& f);
  bool UseFontDown() const { return useFontDown_; }
  void SetUseFontDown(bool on);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string text1251);
  ui::Color Color() const { return color_; }
  void SetColor(ui::Color c);  // also clears ParentColor
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool on);

  // The double-click notification (OnClick, OnMouseEnter, OnMouseLeave,
  // OnMouseDown, OnMouseUp and OnMouseMove come from the control).
  ui::NotifyEvent OnDBClick;

  // Where the button's pointer-enter and click sounds go (nowhere until set).
  void SetSound(audio::SoundEvents& sound) { sound_ = &sound; }

  bool MouseInside() const { return mouseInside_; }
  bool Hovered() const { return hovered_; }
  bool Pressed() const { return pressed_; }
  bool ButtonHeld() const { return buttonHeld_; }

  // Where the caption's top-left corner goes for a text of the given size.
  static void CaptionPlace(int width, int height, int textWidth, int textHeight, bool pressed,
                           int unMouse, int& x, int& y);

  void Paint(ui::Canvas& canvas) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(ui::MouseButton button, ui::ShiftState shift, int x, int y) override;
  void MouseUp(ui::MouseButton button, ui::ShiftState shift, int x, int y) override;
  void DoubleClick(ui::ShiftState shift, int x, int y) override;
  void Click() override;
  void FocusChanged(bool focused) override;
  void KeyPressStart() override;
  void KeyPressEnd(bool completed) override;
  // The hover picture shows the focus already.
  bool ShowsFocusMark() const override { return pictEn_.Empty(); }

 private:
  // The two halves of a press, the same for the pointer and for a key.
  void ShowPress();
  void ReleaseAndClick();
  // Hover as the pointer's enter would make it (the picture, the form active).
  void ShowHover();

  ui::Picture pictDown_;
  ui::Picture pictUp_;
  ui::Picture pictEn_;
  ui::Font font_;
  ui::Font fontDown_;
  bool transpPict_ = false;
  bool transparent_ = false;
  bool parentFont_ = true;
  bool useFontDown_ = true;
  bool parentColor_ = true;
  std::uint16_t corner_ = 4;
  std::int8_t unMouse_ = 1;
  std::string caption_;
  ui::Color color_ = ui::kClBtnFace;
  bool mouseInside_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
  bool buttonHeld_ = false;
  bool focusShown_ = false;
  audio::SoundEvents* sound_ = &audio::Silence();
};

}  // namespace trassa::launcher
