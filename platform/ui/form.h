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
#include <utility>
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
  // The window's title for the desktop (task bar, window list, a window
  // manager's frame), UTF-8; the caption when empty.  Taken when the window
  // is created.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string utf8) { title_ = std::move(utf8); }
  // The picture the desktop shows for the window (task bar, window list);
  // taken when the window is created.  None by default.
  const Picture& Icon() const { return icon_; }
  void SetIcon(Picture icon) { icon_ = std::move(icon); }
  void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }
  // The window shows the form scaled by a whole factor, nearest pixels: every
  // place and size of the form, its place on the screen included, counts in
  // units of that many screen pixels, and the pointer's places are mapped
  // back.  0 (before the window is first shown): the factor for the
  // desktop, ScaleForDesktop.  1 unless set.
  int Scale() const { return scale_; }
  void SetScale(int factor) { scale_ = factor < 0 ? 1 : factor; }
  // About as large on any desktop as on one of 1080 lines: 1 up to 2159
  // lines, then a factor more for every further 1080.
  static int ScaleForDesktop(int desktopHeight);
  // A place in the window's pixels (or the screen's, from the screen's
  // origin) in the form's units: divided by the scale, rounding down.
  int ToForm(int screenPixels) const {
    const int s = scale_ < 1 ? 1 : scale_;
    return screenPixels >= 0 ? screenPixels / s : -((-screenPixels + s - 1) / s);
  }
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

  // F12: the window's picture as it is on the screen, saved as a new PNG
  // file in `folder` of the desktop's pictures folder (sys::SaveScreenshot),
  // then OnScreenshot.  A failure is one line on standard error and nothing
  // else.  Returns whether it was saved.
  bool SaveScreenshot();
  void SetScreenshotFolder(std::string utf8) { screenshotFolder_ = std::move(utf8); }
  NotifyEvent OnScreenshot;

  // The topmost showing control at the point (the form itself when none).
  Control* ControlAt(int x, int y);
  Control* FocusedControl() const { return focused_; }
  void SetFocusedControl(Control* c);
  // Where the keys move and press: the topmost showing windowed child (an
  // open panel) that holds a tab stop, else the form itself.
  Control* FocusScope();
  // The showing, enabled tab stops of the scope in their order (those on
  // windowed children that are scopes of their own left out).
  std::vector<Control*> TabStopsIn(Control& scope);
  // The keyboard has moved the focus at least once: the focus is marked
  // from then on.  Before that a mouse player sees no focus at all.
  bool FocusCues() const { return focusCues_; }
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
  // A key (or a controller's button) goes down: to the focused control when
  // it wants it (Control::WantsKey); otherwise Tab, Shift+Tab and the
  // arrows move the focus over the scope's tab stops (round, from the first
  // or the last when none has it), Return and Space start a press of the
  // focused control, Return of the default one where the focus is on none
  // that takes presses, Start of the default and Esc of the cancel control.
  // A repeated Return, Space, Start or Esc does nothing more.
  void InjectKey(Key key, ShiftState shift = {}, bool repeat = false);
  // It comes up: a press it started is completed.  A press the focus left,
  // or the window lost the focus during, ends without a click.
  void InjectKeyUp(Key key);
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
  void MoveFocus(int step);
  void StartKeyPress(Control* target, Key key);
  void EndKeyPress(bool completed);
  // After a handler: a new scope in front takes the focus (the control
  // focused in it before, its default, its cancel control, its first tab
  // stop), once the keyboard has been used.
  void UpdateFocusScope();

  Color color_ = kClActiveBorder;
  Font font_;
  Text1251 caption_;
  std::string title_;
  std::string screenshotFolder_;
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
  bool focusCues_ = false;
  Control* lastScope_ = nullptr;
  // The control the keys last focused in each scope.
  std::vector<std::pair<Control*, Control*>> scopeFocus_;
  Control* keyPressed_ = nullptr;
  Key pressKey_ = Key::Other;
  Control* capture_ = nullptr;
  Control* hover_ = nullptr;
  Cursor shownCursor_ = Cursor::Default;
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
  std::vector<std::uint32_t> buffer_;
  int scale_ = 1;
  std::vector<std::uint32_t> scaled_;  // the part of the buffer on the screen, scaled
  std::unique_ptr<Window> window_;
};

}  // namespace trassa::ui
