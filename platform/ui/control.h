// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every control of the launcher's window toolkit.
//
// A control lies on a parent (the form or a panel) at Left, Top in the
// parent's coordinates.  Siblings are drawn in z-order, later ones over
// earlier ones, except that windowed controls (panels, edits, grids) always
// lie above the windowless ones (pictures, labels, buttons), as windows of
// their own would.  Controls do not own each other: the form class that
// holds them as members owns them; a destroyed control leaves its parent.
//
// Input reaches a control through the virtual handlers below, called by its
// form; their base versions are the platform's own handling and raise the
// notifications.  Every call from the form runs through the error box guard,
// so a handler that fails ends there and the window goes on.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/types.h"

namespace trassa::ui {

class Form;

using NotifyEvent = std::function<void()>;
using MouseEvent = std::function<void(MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(ShiftState shift, int x, int y)>;

class Control {
 public:
  explicit Control(Control* parent = nullptr);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Moves the control to `parent`, on top of its children (nullptr: none).
  void SetParent(Control* parent);
  Control* Parent() const { return parent_; }
  // The form found by walking up the parent chain (this, for a form).
  Form* ParentForm();
  const Form* ParentForm() const;
  const std::vector<Control*>& Children() const { return children_; }
  // Children in drawing order: windowless ones first, then windowed ones.
  std::vector<Control*> PaintOrder() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  Rect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  Rect ClientRect() const { return {0, 0, width_, height_}; }
  // Top-left corner in the form's client coordinates.
  virtual int FormX() const;
  virtual int FormY() const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool on);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible together with every parent up to the form.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor c) { cursor_ = c; }

  // Windowed controls lie above windowless siblings.
  virtual bool IsWindowed() const { return false; }
  virtual bool CanFocus() const { return false; }
  void SetFocus();
  bool Focused() const;

  // The keyboard and a game controller (see Form::InjectKey).  A tab stop
  // takes the focus as the arrows and Tab move it, in the order of the
  // controls on their parents; Return, Space or a controller's south button
  // press the focused one.  In the tab stops in front (an open panel, or the
  // window's own), Return presses the default control when the focus is on
  // none that takes presses, a controller's Start always does, and Esc
  // presses the cancel control.
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool on) { tabStop_ = on; }
  bool Default() const { return default_; }
  void SetDefault(bool on) { default_ = on; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool on) { cancel_ = on; }
  // Keys the focused control handles itself (KeyDown) instead of the
  // window's moving and pressing; none by default.
  virtual bool WantsKey(Key key, ShiftState shift) const;
  // Whether Return and Space press it while it has the focus.
  virtual bool TakesKeyPress() const { return true; }
  // A press by a key: it goes down, and comes up with `completed` (the key
  // was let go on it) or without (the focus went elsewhere first).  Base: a
  // completed press clicks.
  virtual void KeyPressStart();
  virtual void KeyPressEnd(bool completed);
  // Whether the window marks its focus with a dotted frame around it (when
  // the keyboard has been used), since nothing else shows it.
  virtual bool ShowsFocusMark() const { return true; }

  // Marks the control for the next paint of its form.
  void Invalidate();
  // Paints the form now and puts it on the screen.
  void Repaint();

  // Draws the control itself; children are drawn after it by the form.
  // The canvas origin is the control's top-left, clipped to its bounds.
  virtual void Paint(Canvas& canvas);

  virtual void MouseEnter();
  virtual void MouseLeave();
  // The press with any button; the form has already given this control the
  // mouse capture.  Base: remembers a left press for the click, OnMouseDown.
  virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
  virtual void MouseMove(ShiftState shift, int x, int y);
  // The release; the capture is already released.  Base: OnMouseUp, then a
  // click when the left button went down and comes up over the control.
  virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);
  // The second left press of a double click.  Base: a press (with the
  // double-click flag) and OnDblClick.
  virtual void DoubleClick(ShiftState shift, int x, int y);
  virtual void Click();
  virtual void KeyDown(Key key, ShiftState shift);
  virtual void TextInput(std::string_view utf8);
  virtual void FocusChanged(bool focused);

  // On Wayland the strip that moves the window is left to the compositor.
  bool WindowDragArea() const { return windowDragArea_; }
  void SetWindowDragArea(bool on) { windowDragArea_ = on; }

  NotifyEvent OnClick;
  NotifyEvent OnDblClick;
  NotifyEvent OnMouseEnter;
  NotifyEvent OnMouseLeave;
  MouseEvent OnMouseDown;
  MouseEvent OnMouseUp;
  MouseMoveEvent OnMouseMove;

 protected:
  // The platform's part of a press and a release: the notifications only.
  void PlatformMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void PlatformMouseUp(MouseButton button, ShiftState shift, int x, int y);

 private:
  friend class Form;
  void DetachChild(Control* child);

  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool clickPending_ = false;
  bool windowDragArea_ = false;
  bool tabStop_ = false;
  bool default_ = false;
  bool cancel_ = false;
  Cursor cursor_ = Cursor::Default;
};

}  // namespace trassa::ui
