// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures and helpers shared by the toolkit's tests.
#include <cstdint>
#include <string>

#include "platform/system/code_page.h"
#include "platform/ui/picture.h"
#include "platform/ui/types.h"

namespace trassa::ui::test {

// Builds single-colour pictures and converts test text between UTF-8 and CP1251. Solid fills a
// buffer of four bytes a pixel, then moves it into the Picture.
inline Picture Solid(Color c, int w, int h, std::uint8_t alpha = 255) {
  codec::RgbaPicture p;
  p.width = w;
  p.height = h;
  // Widened before multiplying, so the byte count is not computed in int.
  p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = c.r;
    p.rgba[i + 1] = c.g;
    p.rgba[i + 2] = c.b;
    p.rgba[i + 3] = alpha;
  }
  return Picture::FromRgba(std::move(p));
}

inline std::string Cp(const char* utf8) { return sys::Utf8ToCp1251(utf8).value(); }
inline std::string Utf(const std::string& cp1251) { return sys::Cp1251ToUtf8(cp1251); }

}  // namespace trassa::ui::test
