// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain value types of the launcher's window toolkit: texts, colours,
// rectangles, mouse buttons, modifier keys, keys and cursors.  No SDL here:
// the launcher's own code includes these headers.
#include <cstdint>
#include <string>
#include <string_view>

namespace trassa::ui {

// Text in Windows-1251, the game's 8-bit code page: what every control
// holds, draws and hands back.  UTF-8 meets it only at the toolkit's
// boundary (text_codec.h): text is converted for the screen where it is
// drawn, and typed text arrives as UTF-8 (TextInput) and is kept as its
// Windows-1251 bytes.  A parameter named `utf8` is the other kind.
using Text1251 = std::string;
using Text1251View = std::string_view;

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  bool operator==(const Color&) const = default;
};

// The desktop colours the launcher's controls refer to by role.
inline constexpr Color kClBlack{0, 0, 0};
inline constexpr Color kClWhite{255, 255, 255};
inline constexpr Color kClBlue{0, 0, 255};
inline constexpr Color kClYellow{255, 255, 0};
inline constexpr Color kClActiveBorder{212, 208, 200};
inline constexpr Color kClBtnFace{212, 208, 200};
inline constexpr Color kClBtnHighlight{255, 255, 255};
inline constexpr Color kClBtnShadow{128, 128, 128};
inline constexpr Color kClWindow{255, 255, 255};
inline constexpr Color kClWindowText{0, 0, 0};
inline constexpr Color kClHighlight{10, 36, 106};
inline constexpr Color kClHighlightText{255, 255, 255};
inline constexpr Color kClGridLine{192, 192, 192};

// Left, top inclusive; right, bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

inline Rect Rect::Intersect(const Rect& o) const {
  Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
         right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
  if (r.Empty()) return {r.left, r.top, r.left, r.top};
  return r;
}

enum class MouseButton { Left, Right, Middle };

// Modifier keys and mouse buttons held at the moment of an event.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left = false;
  bool right = false;
  bool middle = false;
  bool doubleClick = false;
};

// The keys a text field reacts to (everything typed arrives as text input),
// and those that move the focus and press.  A game controller's buttons come
// as these too; Start, which no key has, presses the default control.
enum class Key {
  Other,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Enter,
  Escape,
  Tab,
  Space,
  Insert,
  A,
  C,
  V,
  X,
  Start
};

enum class Cursor { Default, Hand };

}  // namespace trassa::ui
