// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/form.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/codec/picture.h"
#include "platform/system/app_identity.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#include "platform/system/screenshots.h"
#include "platform/ui/application.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/window.h"

#ifdef TRASSA_UI_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace trassa::ui {

// Keeps a form's picture, its real window and its input in step. Painting walks the control tree
// into an off-screen buffer, and Present copies that buffer, enlarged by scale_, onto the SDL
// window. Changes of place, size or content mostly just set flags; ApplyGeometry moves the real
// window later, after a handler or before a painting. Pointer input finds its target by capture or
// hit test, keys find theirs by focus, and the handlers run through Deliver. Focus, hover, capture
// and the held key press are plain pointers into the control tree, which ForgetControl must clear
// when a control goes.
Form::Window::~Window() {
  if (window) {
    // Withdrawn before the window is destroyed, so that the error box is not left holding a dead
    // window.
    sys::SetErrorBoxWindow(nullptr);
    SDL_DestroyWindow(window);
  }
  if (arrow) SDL_FreeCursor(arrow);
  if (hand) SDL_FreeCursor(hand);
}

namespace {

// Desktops are as many of these lines high as the launcher's scale.
constexpr int kScaleStepLines = 1080;

void SetWindowIcon(SDL_Window* window, const Picture& icon) {
  const codec::RgbaPicture* pixels = icon.Pixels();
  // A form without an icon picture keeps whatever icon the desktop gives it.
  if (!pixels || pixels->width <= 0 || pixels->height <= 0) return;
  // SDL copies the pixels; the surface only lends them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(pixels->rgba.data()), pixels->width, pixels->height, 32, pixels->width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// SDL calls this with a point in window pixels, hence ToForm; data is the form that ShowWindow
// registered. A draggable answer lets the compositor move the window itself.
SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* area, void* data) {
  auto* form = static_cast<Form*>(data);
  Control* c = form->ControlAt(form->ToForm(area->x), form->ToForm(area->y));
  return c && c->WindowDragArea() ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// X11: SDL asks the window manager for no decorations only when one has
// already made the request's atom known, and otherwise marks the window a
// dialog of the desktop; a window manager started later then frames the
// skin with a title bar of its own.  The request is made here in any case.
void AskForNoDecorations(SDL_Window* window) {
#ifdef TRASSA_UI_X11
  SDL_SysWMinfo info;
  // SDL compares this version with its own and refuses the query if it is not filled in first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  // False means the atom is created when nobody has made it yet, so the request also works before
  // a window manager runs.
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  if (hints == None) return;
  // flags (decorations given), functions, decorations (none), input mode, status
  const long value[5] = {2, 0, 0, 0, 0};
  // Xlib takes format 32 data as an array of long even where long has 64 bits, so the element type
  // of value must stay long.
  XChangeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value), 5);
  XFlush(display);
#else
  (void)window;
#endif
}

// Paints a control and then its children over it, each clipped to itself;
// `marked` gets the focus mark just outside its bounds, on its parent.
void PaintTree(Control& c, Canvas& canvas, const Control* marked) {
  c.Paint(canvas);
  // PaintOrder runs from the bottom control to the top one; HitIn walks the same list backwards,
  // so what is seen on top is also what is hit.
  for (Control* child : c.PaintOrder()) {
    if (!child->Visible()) continue;
    Canvas sub = canvas.Sub(child->BoundsRect());
    // Nothing of the child can be seen, so its whole subtree and its focus mark are skipped.
    if (sub.ClipRect().Empty()) continue;
    PaintTree(*child, sub, marked);
    if (child == marked) {
      // Drawn on the parent's canvas because the child's own would clip it away: a child from 10
      // to 50 gets a mark from 9 to 51. A sibling painted later may cover it.
      const Rect r = child->BoundsRect();
      canvas.DrawFocusRect({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
    }
  }
}

// The pointer is only compared, not followed, and null counts as being in no list.
bool IsIn(const std::vector<Control*>& list, const Control* c) {
  return c != nullptr && std::find(list.begin(), list.end(), c) != list.end();
}

// Walks depth first, a control before its children, which gives the Tab order. A hidden or
// disabled control takes its whole subtree out, and the scope itself is not added.
void CollectTabStops(Control& c, const Control& scope, std::vector<Control*>& out) {
  for (Control* child : c.Children()) {
    if (!child->Visible() || !child->Enabled()) continue;
    // Comes before the scope test below, so a windowed child that is a tab stop itself still
    // counts for the form, though the stops inside it do not.
    if (child->TabStop()) out.push_back(child);
    // A windowed child of the form is a scope of its own.
    if (child->IsWindowed() && &c == &scope && scope.Parent() == nullptr) continue;
    CollectTabStops(*child, scope, out);
  }
}

// The coordinates are relative to c: the point (30, 20) over a child at (10, 5) goes on as (20,
// 15). The topmost child hit is final, with no return to siblings below it. Disabled controls are
// found too; callers that care climb to an enabled parent.
Control* HitIn(Control& c, int x, int y) {
  const std::vector<Control*> order = c.PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Control* child = *it;
    if (!child->Visible() || !child->BoundsRect().Contains(x, y)) continue;
    return HitIn(*child, x - child->Left(), y - child->Top());
  }
  return &c;
}

}  // namespace

Form::Form() {
  App().AddForm(this);
}

Form::~Form() {
  App().RemoveForm(this);
}

void Form::SetColor(Color c) {
  color_ = c;
  Invalidate();
}

void Form::SetFont(const Font& f) {
  font_ = f;
  Invalidate();
}

void Form::SetBounds(int left, int top, int width, int height) {
  const int oldWidth = Width(), oldHeight = Height();
  // Kept so that a mere move or shrink can undo a repaint request made by the base call, without
  // losing one that was already waiting.
  const bool wasDirty = dirty_;
  Control::SetBounds(left, top, width, height);
  // The window shows the top-left part of the same picture whatever its
  // place and size: only a size beyond the buffer needs a new painting.
  if (Width() <= bufferWidth_ && Height() <= bufferHeight_) dirty_ = wasDirty;
  // Width and Height are read again because the base class may have adjusted the values asked for.
  if (Width() != oldWidth || Height() != oldHeight) presentPending_ = true;
  // Just a note for ApplyGeometry: several calls within one handler end in a single move of the
  // real window.
  if (window_ && window_->window) geometryPending_ = true;
}

// Whole division: 1440 lines give 1, 2160 give 2, and 768 would give 0, which is raised to 1.
int Form::ScaleForDesktop(int desktopHeight) { return std::max(1, desktopHeight / kScaleStepLines); }

void Form::ApplyGeometry() {
  if (!geometryPending_ || !window_ || !window_->window) return;
  geometryPending_ = false;
  // The minimum applies before scaling, so a form of zero width at scale 2 gets a window 2 pixels
  // wide.
  const int w = std::max(1, Width()) * scale_, h = std::max(1, Height()) * scale_;
  const int left = Left() * scale_, top = Top() * scale_;
#ifdef TRASSA_UI_X11
  // SDL pins a fixed-size window's size through the window manager's size
  // hints; they move with the size, as SDL's own resize does.
  // One request for place and size: SDL's own calls wait for the window
  // manager after each of them, which makes a handler that moves and sizes
  // the window (the closing animation) crawl.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_->window, &info) && info.subsystem == SDL_SYSWM_X11) {
    if (XSizeHints* hints = XAllocSizeHints()) {
      hints->flags = PMinSize | PMaxSize | PPosition | PSize;
      hints->x = left;
      hints->y = top;
      hints->width = hints->min_width = hints->max_width = w;
      hints->height = hints->min_height = hints->max_height = h;
      // Sent before the resize: the hints pin minimum and maximum to one size, and with the old
      // ones still in place a window manager could refuse the new size.
      XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
      XFree(hints);
    }
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, left, top, static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
    XFlush(info.info.x11.display);
    // The SDL calls below are the route for other platforms and must not repeat the request.
    return;
  }
#endif
  // The present place and size are read first so that only a real difference causes a request.
  int x = 0, y = 0, cw = 0, ch = 0;
  SDL_GetWindowPosition(window_->window, &x, &y);
  SDL_GetWindowSize(window_->window, &cw, &ch);
  if (x != left || y != top) SDL_SetWindowPosition(window_->window, left, top);
  if (cw != w || ch != h) SDL_SetWindowSize(window_->window, w, h);
}

bool Form::PointerPlace(int& x, int& y) const {
#ifdef TRASSA_UI_X11
  // SDL's global pointer state is a cache that input from XTEST and some
  // devices does not refresh, so a return over the pressed button went
  // unseen; the server's own answer costs one round trip per event.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window_ && window_->window && SDL_GetWindowWMInfo(window_->window, &info) &&
      info.subsystem == SDL_SYSWM_X11) {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &winX, &winY,
                      &mask)) {
      // The root position is used, not winX, which would follow the server's idea of the window's
      // place. At scale 2 with Left at 100, a root x of 250 gives 125 - 100 = 25.
      x = ToForm(rootX) - Left();
      y = ToForm(rootY) - Top();
      return true;
    }
  }
#endif
  (void)x;
  (void)y;
  return false;
}

void Form::ShowWindow() {
  App().Initialize();
  if (!App().VideoReady()) throw sys::RunError("Cannot open the window: " + App().VideoFailure());
  if (!window_) {
    window_ = std::make_unique<Window>();
    window_->form = this;
    SDL_Rect screen{0, 0, 0, 0};
    const bool screenKnown = SDL_GetDisplayBounds(0, &screen) == 0;
    // A scale of 0 is settled here, before the centring and the window size that depend on it, and
    // then stays.
    if (scale_ == 0) scale_ = screenKnown ? ScaleForDesktop(screen.h) : 1;
    if (screenKnown) {
      // Centres in screen pixels, then returns to form units: 400 units at scale 2 on a 3840 pixel
      // screen give (3840 - 800) / 2 / 2 = 760. The base version is called because the window is
      // about to be created at this place, so no move need be pending.
      Control::SetBounds((screen.x + (screen.w - Width() * scale_) / 2) / scale_,
                         (screen.y + (screen.h - Height() * scale_) / 2) / scale_, Width(), Height());
    }
    const std::string title = title_.empty() ? ToScreenText(caption_) : title_;
    // Created hidden, so that title, decorations and icon are settled before the window is first
    // seen.
    window_->window = SDL_CreateWindow(title.c_str(), Left() * scale_, Top() * scale_, std::max(1, Width()) * scale_,
                                       std::max(1, Height()) * scale_, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window_->window) throw sys::RunError(std::string("Cannot create the window: ") + SDL_GetError());
    sys::SetWindowTitle(window_->window, title);
    AskForNoDecorations(window_->window);
    SetWindowIcon(window_->window, icon_);
    window_->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    window_->hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    const char* driver = SDL_GetCurrentVideoDriver();
    // A Wayland client cannot place its own window, so dragging is left to the compositor through
    // HitTest. The flag is set only if SDL accepts the hit test.
    if (driver && std::strcmp(driver, "wayland") == 0) {
      window_->usesCompositorDrag = SDL_SetWindowHitTest(window_->window, HitTest, this) == 0;
    }
    sys::SetErrorBoxWindow(window_->window);
  }
  SDL_ShowWindow(window_->window);
  SDL_RaiseWindow(window_->window);
  SDL_SetWindowInputFocus(window_->window);
  closed_ = false;
  PaintNow();
}

void Form::Close() {
  closed_ = true;
  if (window_ && window_->window) SDL_HideWindow(window_->window);
  // Destroys the window and its cursors, but the form and its buffer live on; a later ShowWindow
  // creates a new window and centres it again.
  window_.reset();
}

void Form::Paint(Canvas& canvas) { canvas.FillRect(ClientRect(), color_); }

void Form::PaintNow() {
  ApplyGeometry();
  // The buffer grows but does not shrink, so a form that gets smaller and then larger again within
  // it needs no new painting.
  const int w = std::max(bufferWidth_, Width()), h = std::max(bufferHeight_, Height());
  if (w != bufferWidth_ || h != bufferHeight_) {
    bufferWidth_ = w;
    bufferHeight_ = h;
    buffer_.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
  }
  // Cleared before the painting, so a request made while controls paint is kept for the next
  // round.
  dirty_ = false;
  if (w > 0 && h > 0) {
    Canvas canvas(buffer_.data(), bufferWidth_, bufferHeight_);
    // The buffer may be larger than the form, so painting is clipped to the form's present size.
    Canvas own = canvas.Sub(ClientRect());
    const Control* marked =
        focusCues_ && focused_ != nullptr && focused_->Showing() && focused_->ShowsFocusMark() ? focused_ : nullptr;
    PaintTree(*this, own, marked);
  }
  Present();
}

void Form::Present() {
  // The window must have its new size before its surface is fetched below.
  ApplyGeometry();
  presentPending_ = false;
  if (!window_ || !window_->window || buffer_.empty()) return;
  // Fetched anew each time, because SDL invalidates the surface when the window is resized.
  SDL_Surface* target = SDL_GetWindowSurface(window_->window);
  if (!target) return;
  std::uint32_t* pixels = buffer_.data();
  int width = bufferWidth_, height = bufferHeight_;
  if (scale_ > 1) {
    // The part of the buffer the window shows, each pixel a square of
    // scale x scale.
    const int shownWidth = std::min(bufferWidth_, (target->w + scale_ - 1) / scale_);
    // Rounded up so that a partly shown row is still covered: 601 pixels at scale 2 need (601 + 1)
    // / 2 = 301 rows, and the blit cuts off the spare line.
    const int shownHeight = std::min(bufferHeight_, (target->h + scale_ - 1) / scale_);
    width = shownWidth * scale_;
    height = shownHeight * scale_;
    scaled_.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* from = buffer_.data() + static_cast<std::size_t>(y / scale_) * bufferWidth_;
      std::uint32_t* to = scaled_.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) to[x] = from[x / scale_];
    }
    pixels = scaled_.data();
  }
  // The surface borrows the pixels without copying them, so buffer_ or scaled_ must stay untouched
  // until it is freed.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_Rect r{0, 0, std::min(width, target->w), std::min(height, target->h)};
  SDL_BlitSurface(source, &r, target, &r);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(window_->window);
}

Color Form::PixelAt(int x, int y) const {
  // The limit is the buffer, not the form: after a shrink, points beyond the form still give their
  // old colours. Outside the buffer the result is a default Color.
  if (x < 0 || y < 0 || x >= bufferWidth_ || y >= bufferHeight_) return {};
  const std::uint32_t v = buffer_[static_cast<std::size_t>(y) * bufferWidth_ + x];
  // Pixels are ARGB, so 0xFF102030 gives red 0x10, green 0x20 and blue 0x30.
  return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

bool Form::SaveScreenshot() {
  if (dirty_) PaintNow();
  codec::RgbaPicture picture;
  // The scale is still 0 if it was left to the desktop and the window has not been shown; the
  // picture is then taken at 1.
  const int scale = std::max(1, scale_);
  picture.width = std::min(Width(), bufferWidth_) * scale;
  picture.height = std::min(Height(), bufferHeight_) * scale;
  if (picture.width > 0 && picture.height > 0) {
    picture.rgba.reserve(static_cast<std::size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Color c = PixelAt(x / scale, y / scale);
        picture.rgba.insert(picture.rgba.end(), {c.r, c.g, c.b, 255});
      }
    }
  }
  if (!sys::SaveScreenshot(screenshotFolder_, codec::EncodeOpaquePng(picture))) return false;
  if (OnScreenshot) Deliver(OnScreenshot);
  return true;
}

Control* Form::ControlAt(int x, int y) { return HitIn(*this, x, y); }

void Form::SetFocusedControl(Control* c) {
  if (c == focused_) return;
  Control* old = focused_;
  // Changed before either handler runs, so both already see the new focus. A null control simply
  // drops the focus.
  focused_ = c;
  if (old) Deliver([old] { old->FocusChanged(false); });
  if (c) Deliver([c] { c->FocusChanged(true); });
  Invalidate();
}

// Clears the pointers without calling any handler: the control gets no MouseLeave, FocusChanged or
// KeyPressEnd. A new member that points to a control needs a line here as well.
void Form::ForgetControl(Control* c) {
  if (focused_ == c) focused_ = nullptr;
  if (capture_ == c) capture_ = nullptr;
  if (hover_ == c) hover_ = nullptr;
  if (keyPressed_ == c) keyPressed_ = nullptr;
  if (lastScope_ == c) lastScope_ = nullptr;
  std::erase_if(scopeFocus_, [c](const auto& entry) { return entry.first == c || entry.second == c; });
}

Control* Form::FocusScope() {
  const std::vector<Control*> order = PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Control* child = *it;
    if (!child->IsWindowed() || !child->Visible() || !child->Enabled()) continue;
    std::vector<Control*> stops;
    // The child serves as its own scope, so only stops inside it count. A windowed control with
    // none inside, such as a childless text field, does not become a scope.
    CollectTabStops(*child, *child, stops);
    if (!stops.empty()) return child;
  }
  return this;
}

std::vector<Control*> Form::TabStopsIn(Control& scope) {
  std::vector<Control*> stops;
  CollectTabStops(scope, scope, stops);
  return stops;
}

void Form::MoveFocus(int step) {
  Control* scope = FocusScope();
  const std::vector<Control*> stops = TabStopsIn(*scope);
  // Set even when there is nothing to move to, since using the keyboard is what turns the marks
  // on.
  focusCues_ = true;
  Invalidate();
  if (stops.empty()) return;
  const auto at = std::find(stops.begin(), stops.end(), focused_);
  const int count = static_cast<int>(stops.size());
  // Adding count keeps the remainder from going negative: with three stops, going back from 0
  // gives (0 - 1 + 3) % 3 = 2, and going on from 2 gives 0. With no stop focused, forward starts
  // at the first and backward at the last.
  const int index =
      at == stops.end() ? (step > 0 ? 0 : count - 1) : (static_cast<int>(at - stops.begin()) + step + count) % count;
  // A press held on the old control ends without a click before the focus leaves it.
  EndKeyPress(false);
  SetFocusedControl(stops[static_cast<std::size_t>(index)]);
  // Replaces the old entry, so a scope has at most one. What is stored is focused_ after the
  // handlers ran, which may differ from the stop chosen above.
  std::erase_if(scopeFocus_, [scope](const auto& entry) { return entry.first == scope; });
  scopeFocus_.emplace_back(scope, focused_);
  lastScope_ = scope;
}

void Form::UpdateFocusScope() {
  Control* scope = FocusScope();
  // Work is done only when another scope has come to the front; otherwise a focus set by a handler
  // is left alone.
  if (scope == lastScope_) return;
  lastScope_ = scope;
  EndKeyPress(false);
  const std::vector<Control*> stops = TabStopsIn(*scope);
  if (IsIn(stops, focused_) || !focusCues_) return;
  // The steps below fill target in order of preference, each later one only while it is still
  // null. A remembered control counts only if it is still a tab stop of the scope.
  Control* target = nullptr;
  for (const auto& [s, c] : scopeFocus_)
    if (s == scope && IsIn(stops, c)) target = c;
  for (Control* c : stops)
    if (!target && c->Default()) target = c;
  for (Control* c : stops)
    if (!target && c->Cancel()) target = c;
  if (!target && !stops.empty()) target = stops.front();
  if (target) SetFocusedControl(target);
}

void Form::StartKeyPress(Control* target, Key key) {
  // One press at a time: a second key pressed while the first is held starts nothing, and neither
  // does a key without a target.
  if (keyPressed_ != nullptr || target == nullptr) return;
  keyPressed_ = target;
  pressKey_ = key;
  Deliver([target] { target->KeyPressStart(); });
}

void Form::EndKeyPress(bool completed) {
  Control* target = keyPressed_;
  if (target == nullptr) return;
  // Cleared before the handler runs, so a nested call from inside it finds no press and cannot end
  // the same one twice.
  keyPressed_ = nullptr;
  Deliver([target, completed] { target->KeyPressEnd(completed); });
}

// The handler runs under the error guard, and the window then follows in one step whatever moves
// and resizes it made.
void Form::Deliver(const std::function<void()>& action) {
  sys::RunHandler(action);
  ApplyGeometry();
}

void Form::SetCursorShape(Cursor c) {
  if (c == shownCursor_) return;
  shownCursor_ = c;
  if (window_ && window_->window) SDL_SetCursor(c == Cursor::Hand ? window_->hand : window_->arrow);
}

void Form::UpdateHover() {
  // A control hidden during its press can no longer hold the pointer.
  if (capture_ && !capture_->Showing()) capture_ = nullptr;
  Control* target = nullptr;
  if (pointerInside_) {
    target = ControlAt(pointerX_, pointerY_);
  }
  if (capture_) {
    // While a control holds the capture only it hears of the pointer: it
    // leaves when the pointer goes elsewhere and enters when it comes back.
    // Other controls crossed on the way hear nothing (a held press on one
    // button lights up no other); the release brings them up to date.
    if (target == capture_ && hover_ != capture_) {
      Control* old = hover_;
      hover_ = capture_;
      if (old) Deliver([old] { old->MouseLeave(); });
      // The leave handler may have changed hover_, for instance by hiding the control, so it is
      // checked again before the enter.
      if (hover_ == target) Deliver([target] { target->MouseEnter(); });
    } else if (target != capture_ && hover_ == capture_) {
      hover_ = nullptr;
      Control* old = capture_;
      Deliver([old] { old->MouseLeave(); });
    }
    // The handlers above may have ended the capture, hence the second test.
    SetCursorShape(capture_ ? capture_->GetCursor() : Cursor::Default);
    UpdateFocusScope();
    return;
  }
  // A leave or enter handler may show or hide controls; settle a few rounds.
  for (int round = 0; round < 4 && target != hover_; ++round) {
    Control* old = hover_;
    hover_ = target;
    if (old) Deliver([old] { old->MouseLeave(); });
    if (target && hover_ == target) Deliver([target] { target->MouseEnter(); });
    if (!pointerInside_) break;
    target = ControlAt(pointerX_, pointerY_);
  }
  const Control* shape = capture_ ? capture_ : hover_;
  SetCursorShape(shape ? shape->GetCursor() : Cursor::Default);
  UpdateFocusScope();
}

Control* Form::EnabledControlAt(int x, int y) {
  Control* target = ControlAt(x, y);
  while (target && !target->Enabled()) target = target->Parent();
  // Null when the form and everything at the point are disabled.
  return target;
}

Control* Form::CaptureAt(int x, int y) {
  // A second button pressed during a drag goes to the control that already holds the capture,
  // wherever the pointer is.
  if (!capture_) capture_ = EnabledControlAt(x, y);
  return capture_;
}

void Form::InjectMouseMove(int x, int y, ShiftState shift) {
  pointerInside_ = ClientRect().Contains(x, y);
  pointerX_ = x;
  pointerY_ = y;
  // Done before the handler, so that enter and leave come ahead of the move, and once more after
  // it, because the handler may have shown, hidden or moved controls.
  UpdateHover();
  Control* target = capture_ ? capture_ : ControlAt(x, y);
  while (target && !target->Enabled()) target = target->Parent();
  if (target) {
    // Local to the target. With a capture the pointer may be outside it: x = 90 against a FormX of
    // 100 gives -10.
    const int lx = x - target->FormX(), ly = y - target->FormY();
    Deliver([=] { target->MouseMove(shift, lx, ly); });
  }
  UpdateHover();
}

void Form::InjectMouseDown(MouseButton button, int x, int y, ShiftState shift) {
  pointerInside_ = true;
  pointerX_ = x;
  pointerY_ = y;
  UpdateHover();
  if (!active_ && window_ && window_->window) {
    SDL_RaiseWindow(window_->window);
    SDL_SetWindowInputFocus(window_->window);
  }
  Control* target = CaptureAt(x, y);
  if (target) {
    const int lx = x - target->FormX(), ly = y - target->FormY();
    Deliver([=] { target->MouseDown(button, shift, lx, ly); });
  }
  UpdateHover();
}

void Form::InjectDoubleClick(int x, int y, ShiftState shift) {
  pointerInside_ = true;
  pointerX_ = x;
  pointerY_ = y;
  UpdateHover();
  // The second press of a double click takes the capture too, so its release reaches the same
  // control.
  Control* target = CaptureAt(x, y);
  if (target) {
    const int lx = x - target->FormX(), ly = y - target->FormY();
    Deliver([=] { target->DoubleClick(shift, lx, ly); });
  }
  UpdateHover();
}

void Form::InjectMouseUp(MouseButton button, int x, int y, ShiftState shift) {
  pointerX_ = x;
  pointerY_ = y;
  pointerInside_ = ClientRect().Contains(x, y);
  Control* target = capture_;
  // Released before the handler, so the closing UpdateHover again deals with all controls,
  // including the one now under the pointer. Any button's release ends the capture.
  capture_ = nullptr;
  if (!target) target = EnabledControlAt(x, y);
  if (target) {
    const int lx = x - target->FormX(), ly = y - target->FormY();
    Deliver([=] { target->MouseUp(button, shift, lx, ly); });
  }
  UpdateHover();
}

void Form::InjectMouseExit() {
  // A drag may leave the window and return; the release works out anew whether the pointer is
  // inside.
  if (capture_) return;
  pointerInside_ = false;
  UpdateHover();
}

void Form::InjectTextInput(std::string_view utf8) {
  if (Control* c = focused_; c && c->Showing() && c->Enabled()) {
    // An own copy, so the handler does not depend on the caller's buffer.
    const std::string text(utf8);
    Deliver([c, text] { c->TextInput(text); });
  }
  UpdateHover();
}

void Form::InjectKey(Key key, ShiftState shift, bool repeat) {
  // A panel may have opened or closed since the last input; the key must go by the scope now in
  // front.
  UpdateFocusScope();
  Control* scope = FocusScope();
  const std::vector<Control*> stops = TabStopsIn(*scope);
  Control* c = focused_ && focused_->Showing() && focused_->Enabled() ? focused_ : nullptr;
  // Asked before navigation, so a text field can keep the arrows for its caret. Repeats pass here
  // as well, which lets a held key go on acting.
  if (c && c->WantsKey(key, shift)) {
    Deliver([=] { c->KeyDown(key, shift); });
    UpdateHover();
    return;
  }
  // Null when the focus lies outside the scope in front, so Return or Space cannot press a control
  // behind an open panel.
  Control* focusedHere = IsIn(stops, c) ? c : nullptr;
  const auto first = [&stops](bool (Control::*flag)() const) -> Control* {
    for (Control* stop : stops)
      if ((stop->*flag)()) return stop;
    return nullptr;
  };
  switch (key) {
    case Key::Tab: MoveFocus(shift.shift ? -1 : 1); break;
    case Key::Up:
    case Key::Left: MoveFocus(-1); break;
    case Key::Down:
    case Key::Right: MoveFocus(1); break;
    case Key::Enter:
    case Key::Space:
    case Key::Start:
    case Key::Escape: {
      if (repeat) break;
      Control* target = nullptr;
      if (key == Key::Escape) {
        target = first(&Control::Cancel);
      } else if (key == Key::Start) {
        target = first(&Control::Default);
      } else if (focusedHere && focusedHere->TakesKeyPress()) {
        target = focusedHere;
      } else if (key == Key::Enter) {
        // Reached when the focus takes no presses, as in a text field. Space has no such fallback:
        // target stays null and StartKeyPress does nothing.
        target = first(&Control::Default);
      }
      StartKeyPress(target, key);
      break;
    }
    default:
      if (c) Deliver([=] { c->KeyDown(key, shift); });
      break;
  }
  UpdateHover();
}

void Form::InjectKeyUp(Key key) {
  // Releasing another key leaves the press alone. A control hidden or disabled meanwhile has its
  // press ended without a click.
  if (keyPressed_ != nullptr && key == pressKey_) EndKeyPress(keyPressed_->Showing() && keyPressed_->Enabled());
  UpdateHover();
}

void Form::InjectActivate(bool active) {
  active_ = active;
  // The key's release may go to another window, so the press is ended here instead of being left
  // hanging.
  if (!active) EndKeyPress(false);
  Invalidate();
}

}  // namespace trassa::ui
