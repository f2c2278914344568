// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/ui/form.h"

namespace trassa::ui {

// Keeps the tree of controls and gives the base handling of state and input. Parent and child
// pointers are changed together here, and the form is found by walking up the parents, so a
// control without a form simply skips focus and painting. State changes mark the whole form dirty,
// not a rectangle of it. A left press arms a click, which the release completes; key presses end
// in the same Click.
Control::Control(Control* parent) {
  if (parent) SetParent(parent);
}

// The form must forget the control while the parent chain still leads to it. Children are only
// unhooked, not deleted.
Control::~Control() {
  if (Form* f = ParentForm(); f && f != this) f->ForgetControl(this);
  for (Control* c : children_) c->parent_ = nullptr;
  if (parent_) parent_->DetachChild(this);
}

void Control::DetachChild(Control* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Control::SetParent(Control* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    // The old form is marked dirty and told to forget the control before the link is cut;
    // afterwards ParentForm could no longer find it. `parent` must not be a descendant, or the
    // upward walks would never end.
    Invalidate();
    if (Form* f = ParentForm()) f->ForgetControl(this);
    parent_->DetachChild(this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Invalidate();
}

Form* Control::ParentForm() {
  for (Control* c = this; c; c = c->parent_)
    if (auto* f = dynamic_cast<Form*>(c)) return f;
  return nullptr;
}

const Form* Control::ParentForm() const { return const_cast<Control*>(this)->ParentForm(); }

std::vector<Control*> Control::PaintOrder() const {
  std::vector<Control*> order;
  order.reserve(children_.size());
  // Two passes keep the z-order within each group: windowless A, windowed B, windowless C come out
  // as A, C, B.
  for (Control* c : children_)
    if (!c->IsWindowed()) order.push_back(c);
  for (Control* c : children_)
    if (c->IsWindowed()) order.push_back(c);
  return order;
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  Invalidate();
}

// Adds offsets up the chain: left 10 on a panel at left 20 gives 30 plus the FormX of the panel's
// parent.
int Control::FormX() const { return parent_ ? parent_->FormX() + left_ : left_; }
int Control::FormY() const { return parent_ ? parent_->FormY() + top_ : top_; }

void Control::SetVisible(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  Invalidate();
  // Children keep their own flag when a parent is hidden; Showing finds out by walking up.
  if (!on)
    if (Form* f = ParentForm(); f && f != this) f->ForgetControl(this);
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Invalidate();
}

void Control::SetFocus() {
  if (Form* f = ParentForm()) f->SetFocusedControl(this);
}

bool Control::Focused() const {
  const Form* f = ParentForm();
  return f && f->FocusedControl() == this;
}

void Control::Invalidate() {
  if (Form* f = ParentForm()) f->MarkDirty();
}

void Control::Repaint() {
  if (Form* f = ParentForm()) f->PaintNow();
}

void Control::Paint(Canvas&) {}

void Control::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter();
}

void Control::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave();
}

void Control::PlatformMouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void Control::PlatformMouseUp(MouseButton button, ShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

void Control::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (button == MouseButton::Left) clickPending_ = true;
  PlatformMouseDown(button, shift, x, y);
}

void Control::MouseMove(ShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

void Control::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  PlatformMouseUp(button, shift, x, y);
  if (button == MouseButton::Left && clickPending_) {
    // Disarmed before Click runs and even when the release is outside, so one press gives at most
    // one click.
    clickPending_ = false;
    if (ClientRect().Contains(x, y)) Click();
  }
}

void Control::DoubleClick(ShiftState shift, int x, int y) {
  shift.doubleClick = true;
  // This press arms the click again, so the second release raises OnClick as well, after
  // OnDblClick.
  MouseDown(MouseButton::Left, shift, x, y);
  if (OnDblClick) OnDblClick();
}

void Control::Click() {
  if (OnClick) OnClick();
}

void Control::KeyDown(Key, ShiftState) {}
bool Control::WantsKey(Key, ShiftState) const { return false; }
void Control::KeyPressStart() {}

void Control::KeyPressEnd(bool completed) {
  if (completed) Click();
}

void Control::TextInput(std::string_view) {}
void Control::FocusChanged(bool) {}

}  // namespace trassa::ui
