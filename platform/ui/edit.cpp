// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/edit.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/code_page.h"
#include "platform/ui/bevel.h"
#include "platform/ui/text_codec.h"

namespace trassa::ui {

// Keeps one line of Windows-1251 text with a caret, an anchor and a scroll offset in pixels. The
// selection lies between anchor and caret, both byte indexes from 0 to the text's size; one byte
// is one character, so they serve for erasing and measuring alike. Keys, typed text and pasting
// alter the text and then call Changed, which brings the caret into view before raising OnChange.
// The blink timer runs from FocusChanged, not from construction.
Edit::Edit(Control* parent) : Control(parent) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  blink_.SetInterval(kCaretBlink);
  blink_.OnTimer = [this] {
    caretOn_ = !caretOn_;
    Invalidate();
  };
}

void Edit::ShowCaret() {
  // The caret shows at once after a move or an edit, whatever phase the blinking was in. The timer
  // comes back on only if the edit still has the focus.
  caretOn_ = true;
  if (blink_.Enabled()) {
    blink_.SetEnabled(false);
    blink_.SetEnabled(Focused());
  }
}

// The caret goes to the end, so a long text shows its tail. The length limit is not applied here,
// and OnChange is raised even for an equal text.
void Edit::SetText(Text1251 text) {
  text_ = std::move(text);
  caret_ = anchor_ = static_cast<int>(text_.size());
  scroll_ = 0;
  Changed();
}

void Edit::SetFont(const Font& f) {
  font_ = f;
  Invalidate();
}

void Edit::Select(int start, int length) {
  const int size = static_cast<int>(text_.size());
  start = std::clamp(start, 0, size);
  anchor_ = start;
  // With five characters, Select(3, 10) puts the anchor at 3 and the caret at 5. A negative length
  // puts the caret before the anchor.
  caret_ = std::clamp(start + length, 0, size);
  ScrollToCaret();
  Invalidate();
}

void Edit::Changed() {
  ShowCaret();
  ScrollToCaret();
  Invalidate();
  // Raised last, so the handler finds text, caret and scroll already in step.
  if (OnChange) OnChange();
}

// Gives an x in the edit's own coordinates by measuring the whole text before `index`.
int Edit::XOf(int index) const {
  return kTextLeft - scroll_ + Canvas::TextWidth(font_, std::string_view(text_).substr(0, index));
}

int Edit::IndexAt(int x) const {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i <= static_cast<int>(text_.size()); ++i) {
    const int d = std::abs(XOf(i) - x);
    // A tie keeps the lower index: with boundaries at 3, 11 and 19, x = 8 gives 1 but x = 7 gives
    // 0.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void Edit::ScrollToCaret() {
  const int inner = Width() - 2 * kTextLeft;
  const int caretX = Canvas::TextWidth(font_, std::string_view(text_).substr(0, caret_));
  // With 100 pixels inside and the caret at 130, the offset becomes 30. The next test must follow:
  // in an edit too narrow for its margins `inner` is negative, and it pulls the offset back to the
  // caret.
  if (caretX - scroll_ > inner) scroll_ = caretX - inner;
  if (caretX < scroll_) scroll_ = caretX;
  if (scroll_ < 0) scroll_ = 0;
}

void Edit::MoveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  ShowCaret();
  ScrollToCaret();
  Invalidate();
}

// Does not call Changed; callers do so once their whole edit is done.
void Edit::DeleteSelection() {
  const int start = SelStart(), length = SelLength();
  text_.erase(start, length);
  caret_ = anchor_ = start;
}

int Edit::InsertText(std::string_view utf8) {
  std::string accepted;
  int refused = 0;
  for (char32_t cp : sys::DecodeUtf8(utf8)) {
    if (std::optional<char> b = TypedChar(cp))
      accepted.push_back(*b);
    else
      ++refused;
  }
  // Input with no usable character leaves the selection alone.
  if (accepted.empty()) return refused;
  DeleteSelection();
  if (maxLength_ > 0) {
    // Room is counted after the selection is gone: limit 10, text 8, 3 selected leaves room for 5.
    // Characters cut off here are not counted as refused.
    const std::size_t room = static_cast<std::size_t>(maxLength_) > text_.size() ? maxLength_ - text_.size() : 0;
    if (accepted.size() > room) accepted.resize(room);
  }
  text_.insert(static_cast<std::size_t>(caret_), accepted);
  caret_ += static_cast<int>(accepted.size());
  anchor_ = caret_;
  Changed();
  return refused;
}

void Edit::CopyToClipboard() const {
  // Without a selection the clipboard keeps what it had.
  if (SelLength() == 0) return;
  SDL_SetClipboardText(ToScreenText(SelText()).c_str());
}

void Edit::Paste() {
  char* clip = SDL_GetClipboardText();
  if (!clip) return;
  std::string_view text(clip);
  // Only the first line is taken. `text` points into SDL's string, which must therefore be freed
  // after the insertion.
  text = text.substr(0, text.find_first_of("\r\n"));
  InsertText(text);
  SDL_free(clip);
}

void Edit::Paint(Canvas& canvas) {
  const int w = Width(), h = Height();
  canvas.FillRect(ClientRect(), kClWindow);
  PaintSunkenEdge(canvas, w, h);
  Canvas inner = canvas.Sub({2, 2, w - 2, h - 2});
  // XOf counts from the edit's corner, but `inner` starts at (2, 2), hence the -2. Its clip keeps
  // scrolled text off the sunken edge.
  const int ox = -2, oy = kTextTop - 2;
  const int textHeight = Canvas::TextHeight(font_);
  const std::string_view all(text_);
  const int s = SelStart(), len = SelLength();
  // Before, inside and after the selection.
  inner.TextOut(XOf(0) + ox, oy, font_, all.substr(0, s));
  if (len > 0) {
    // Text is drawn with a transparent background, so the highlight has to go down first.
    inner.FillRect({XOf(s) + ox, oy, XOf(s + len) + ox, oy + textHeight}, kClHighlight);
    Font selected = font_;
    selected.color = kClHighlightText;
    inner.TextOut(XOf(s) + ox, oy, selected, all.substr(s, len));
  }
  inner.TextOut(XOf(s + len) + ox, oy, font_, all.substr(s + len));
  if (CaretShown()) {
    const int cx = XOf(caret_) + ox;
    inner.VLine(cx, oy, oy + textHeight, kClWindowText);
  }
}

void Edit::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  Control::MouseDown(button, shift, x, y);
  if (button != MouseButton::Left) return;
  SetFocus();
  // Shift keeps the old anchor and so extends the selection to the click.
  MoveCaret(IndexAt(x), shift.shift);
}

void Edit::MouseMove(ShiftState shift, int x, int y) {
  Control::MouseMove(shift, x, y);
  if (shift.left && Focused()) MoveCaret(IndexAt(x), true);
}

void Edit::DoubleClick(ShiftState shift, int x, int y) {
  // The base call reaches MouseDown, which moves the caret and drops the selection, so SelectAll
  // has to come after it.
  Control::DoubleClick(shift, x, y);
  SelectAll();
}

// Up and Down, Tab, Return, Space (typed as text) and Esc are the window's.
bool Edit::WantsKey(Key key, ShiftState) const {
  switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Home:
    case Key::End:
    case Key::Backspace:
    case Key::Delete:
    case Key::Insert:
    // The letters are claimed with or without Ctrl; KeyDown ignores them without it, and the typed
    // character arrives through TextInput.
    case Key::A:
    case Key::C:
    case Key::V:
    case Key::X: return true;
    default: return false;
  }
}

void Edit::KeyDown(Key key, ShiftState shift) {
  const int size = static_cast<int>(text_.size());
  switch (key) {
    case Key::Left:
      // Without Shift, an arrow collapses a selection to its end on that side instead of moving
      // one further.
      if (!shift.shift && SelLength() > 0)
        MoveCaret(SelStart(), false);
      else
        MoveCaret(caret_ - 1, shift.shift);
      break;
    case Key::Right:
      if (!shift.shift && SelLength() > 0)
        MoveCaret(SelStart() + SelLength(), false);
      else
        MoveCaret(caret_ + 1, shift.shift);
      break;
    case Key::Home: MoveCaret(0, shift.shift); break;
    case Key::End: MoveCaret(size, shift.shift); break;
    case Key::Backspace:
      if (SelLength() > 0) {
        DeleteSelection();
      } else if (caret_ > 0) {
        text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
        anchor_ = --caret_;
      } else {
        // Nothing was deleted, so OnChange is not raised.
        return;
      }
      Changed();
      break;
    case Key::Delete:
      if (shift.shift && SelLength() > 0) {
        CopyToClipboard();
        DeleteSelection();
      } else if (SelLength() > 0) {
        DeleteSelection();
      } else if (caret_ < size) {
        text_.erase(static_cast<std::size_t>(caret_), 1);
      } else {
        return;
      }
      Changed();
      break;
    case Key::Insert:
      if (shift.ctrl) CopyToClipboard();
      else if (shift.shift) Paste();
      break;
    case Key::A:
      if (shift.ctrl) SelectAll();
      break;
    case Key::C:
      if (shift.ctrl) CopyToClipboard();
      break;
    case Key::X:
      if (shift.ctrl && SelLength() > 0) {
        CopyToClipboard();
        DeleteSelection();
        Changed();
      }
      break;
    case Key::V:
      if (shift.ctrl) Paste();
      break;
    default: break;
  }
}

void Edit::TextInput(std::string_view utf8) { InsertText(utf8); }

void Edit::FocusChanged(bool focused) {
  caretOn_ = true;
  blink_.SetEnabled(focused);
  // Text input is switched only when SDL's video system is running, so focus can also change
  // without it.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (focused)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  Invalidate();
}

}  // namespace trassa::ui
