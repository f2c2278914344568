// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A borderless top-level window of a given client size, centred on the
// screen when first shown.  For a form Left and Top are the window's place on
// the screen; Width and Height are its client size, which for a borderless
// window is its outer size too.  A negative width or height counts as zero;
// the real window keeps at least one pixel while its form's size is zero, and
// shows the top-left part of the form when it is smaller than its content.
//
// All painting goes into an off-screen buffer that is then put on the screen
// in one piece, so nothing flickers.  Tests read the buffer with PixelAt and
// push input with the Inject… calls, at client coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/font.h"
#include "platform/ui/picture.h"

namespace trassa::ui {

class Form : public Control {
 public:
  Form();
  ~Form() override;

  Color GetColor() const { return color_; }
  void SetColor(Color c);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);
  const Text1251& Caption() const { return caption_; }
  void SetCaption(Text1251 text) { caption_ = std::move(text); }
  // The picture the desktop shows for the window (task bar, window list);
  // taken when the window is created.  None by default.
  const Picture& Icon() const { return icon_; }
  void SetIcon(Picture icon) { icon_ = std::move(icon); }
  void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }
  // Kept for the form's settings; every form paints through its off-screen
  // buffer anyway.
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }

  // The window follows after the running handler, in one step.
  void SetBounds(int left, int top, int width, int height) override;
  // Puts a changed place or size on the real window now.
  void ApplyGeometry();
  // X11: the pointer's place in client coordinates, asked of the server now
  // and measured against the form's own idea of its place (the server may
  // not have moved the window yet).  False, leaving x and y alone, elsewhere.
  bool PointerPlace(int& x, int& y) const;
  int FormX() const override { return 0; }
  int FormY() const override { return 0; }

  // Creates the window on first use (centred on the screen), shows it and
  // asks for the keyboard focus.
  void ShowWindow();
  // Closes the window; the application's loop ends when its main form closes.
  void Close();
  bool Closed() const { return closed_; }
  // Whether the form is the active window (holds the keyboard focus).
  bool Active() const { return active_; }

  void Paint(Canvas& canvas) override;
  // Paints every control into the off-screen buffer and shows it.
  void PaintNow();
  bool NeedsPaint() const { return dirty_; }
  // Puts the buffer on the screen again without painting it.
  void Present();
  bool NeedsPresent() const { return presentPending_; }
  void MarkPresent() { presentPending_ = true; }
  void MarkDirty() { dirty_ = true; }
  Color PixelAt(int x, int y) const;  // from the off-screen buffer

  // The topmost showing control at the point (the form itself when none).
  Control* ControlAt(int x, int y);
  Control* FocusedControl() const { return focused_; }
  void SetFocusedControl(Control* c);
  Control* CaptureControl() const { return capture_; }
  Control* HoverControl() const { return hover_; }

  // Input, at client coordinates.  Each runs the controls' handlers through
  // the error box guard and then brings hover and cursor up to date.
  void InjectMouseMove(int x, int y, ShiftState shift = {});
  void InjectMouseDown(MouseButton button, int x, int y, ShiftState shift = {});
  void InjectMouseUp(MouseButton button, int x, int y, ShiftState shift = {});
  void InjectDoubleClick(int x, int y, ShiftState shift = {});
  // The pointer left the window (not reported while the capture is held).
  void InjectMouseExit();
  void InjectTextInput(std::string_view utf8);
  void InjectKey(Key key, ShiftState shift = {});
  void InjectActivate(bool active);

  // Called by the toolkit when a control goes away or is hidden.
  void ForgetControl(Control* c);
  // Brings the hover control up to date with the last pointer position,
  // after a control was shown, hidden or moved under a resting pointer.
  void UpdateHover();

  struct Window;  // the platform window, private to the toolkit
  Window* PlatformWindow() const { return window_.get(); }

 private:
  // The topmost control at the point, or its nearest enabled parent: a
  // disabled control passes the pointer's buttons on to its parent.
  Control* EnabledControlAt(int x, int y);
  // The control that holds the capture; with none, the one at the point
  // takes it.
  Control* CaptureAt(int x, int y);
  void Deliver(const std::function<void()>& action);
  void SetCursorShape(Cursor c);

  Color color_ = kClActiveBorder;
  Font font_;
  Text1251 caption_;
  Picture icon_;
  bool doubleBuffered_ = false;
  bool closed_ = false;
  bool active_ = false;
  bool dirty_ = true;
  bool geometryPending_ = false;
  bool presentPending_ = false;
  bool pointerInside_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
  Control* focused_ = nullptr;
  Control* capture_ = nullptr;
  Control* hover_ = nullptr;
  Cursor shownCursor_ = Cursor::Default;
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
  std::vector<std::uint32_t> buffer_;
  std::unique_ptr<Window> window_;
};

}  // namespace trassa::ui
