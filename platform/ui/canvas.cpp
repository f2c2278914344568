// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/fonts/fonts.h"
#include "platform/ui/text_codec.h"

namespace trassa::ui {
namespace {

// Paints rectangles, pictures and text straight into a 32-bit pixel buffer that the canvas does
// not own. Drawing calls take coordinates relative to the origin, shift them into buffer
// coordinates and cut them to the clip before writing. The clip starts as the whole buffer and Sub
// can only shrink it, which is what keeps the unchecked pixel writes inside the buffer. Partly
// transparent pixels are mixed in by Blend.
std::uint32_t Pack(Color c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The colour is not part of the request; TextOut applies it when rendering. The callers here do
// not close the font they get.
TTF_Font* OpenFor(const Font& font) {
  return fonts::OpenFont(fonts::FontRequest{font.name, font.height, font.bold, font.italic, font.underline});
}

}  // namespace

Canvas::Canvas(std::uint32_t* pixels, int width, int height)
    : pixels_(pixels), width_(width), height_(height), clip_{0, 0, width, height} {}

Canvas Canvas::Sub(const Rect& local) const {
  Canvas c = *this;
  c.originX_ = originX_ + local.left;
  c.originY_ = originY_ + local.top;
  // `local` is shifted by this view's origin, not the new one. With the origin at (10, 10), a
  // local rectangle from (5, 5) to (25, 25) clips to (15, 15) to (35, 35) in the buffer.
  c.clip_ = clip_.Intersect(local.Offset(originX_, originY_));
  return c;
}

void Canvas::FillRect(const Rect& r, Color c) {
  Rect b = r.Offset(originX_, originY_).Intersect(clip_);
  const std::uint32_t v = Pack(c);
  for (int y = b.top; y < b.bottom; ++y) {
    std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * width_;
    for (int x = b.left; x < b.right; ++x) row[x] = v;
  }
}

void Canvas::HLine(int x1, int x2, int y, Color c) { FillRect({x1, y, x2, y + 1}, c); }
void Canvas::VLine(int x, int y1, int y2, Color c) { FillRect({x, y1, x + 1, y2}, c); }

void Canvas::DrawFocusRect(const Rect& r) {
  if (r.Empty()) return;
  // The colour follows the canvas coordinates, so the dots keep their pattern when the control
  // moves.
  const auto dot = [this](int x, int y) { FillRect({x, y, x + 1, y + 1}, (x + y) % 2 == 0 ? kClWhite : kClBlack); };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  // The rows above have already drawn the corners, so the sides leave them out.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

// Takes buffer coordinates and checks nothing: callers must have cut them to the clip.
void Canvas::Blend(int bx, int by, Color c, int alpha) {
  std::uint32_t& d = pixels_[static_cast<std::size_t>(by) * width_ + bx];
  if (alpha >= 255) {
    d = Pack(c);
    return;
  }
  if (alpha <= 0) return;
  const int inv = 255 - alpha;
  const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
  // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives (25600 + 12700 + 127)
  // / 255 = 150.
  Color out{static_cast<std::uint8_t>((c.r * alpha + dr * inv + 127) / 255),
            static_cast<std::uint8_t>((c.g * alpha + dg * inv + 127) / 255),
            static_cast<std::uint8_t>((c.b * alpha + db * inv + 127) / 255)};
  d = Pack(out);
}

void Canvas::DrawPicture(const Picture& picture, const Rect& dst) {
  const codec::RgbaPicture* src = picture.Pixels();
  // An empty target has to stop here, as its width and height are divisors below.
  if (!src || src->width <= 0 || src->height <= 0 || dst.Empty()) return;
  const Rect full = dst.Offset(originX_, originY_);
  const Rect b = full.Intersect(clip_);
  if (b.Empty()) return;
  // The scale comes from the whole target, not the clipped part, so a half-covered picture is not
  // squeezed. Four source columns over eight target ones put column 5 at 5 * 4 / 8 = 2.
  const int dw = full.Width(), dh = full.Height();
  // Source column of every target column, once per call.
  std::vector<int> columns(static_cast<std::size_t>(b.Width()));
  for (int x = b.left; x < b.right; ++x)
    columns[static_cast<std::size_t>(x - b.left)] =
        static_cast<int>(static_cast<long long>(x - full.left) * src->width / dw);
  for (int y = b.top; y < b.bottom; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y - full.top) * src->height / dh);
    const std::uint8_t* srcRow = src->PixelAt(0, sy);
    std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * width_;
    for (int x = b.left; x < b.right; ++x) {
      const std::uint8_t* p = srcRow + static_cast<std::size_t>(columns[static_cast<std::size_t>(x - b.left)]) * 4;
      const int alpha = p[3];
      if (alpha == 0) continue;
      if (alpha == 255) {
        row[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        continue;
      }
      Blend(x, y, Color{p[0], p[1], p[2]}, alpha);
    }
  }
}

int Canvas::TextWidth(const Font& font, Text1251View text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(OpenFor(font), ToScreenText(text).c_str(), &w, &h) != 0) return 0;
  return w;
}

int Canvas::TextHeight(const Font& font) { return TTF_FontHeight(OpenFor(font)); }

void Canvas::TextOut(int x, int y, const Font& font, Text1251View text) {
  if (text.empty()) return;
  const std::string utf8 = ToScreenText(text);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(OpenFor(font), utf8.c_str(),
                                                 SDL_Color{font.color.r, font.color.g, font.color.b, 255});
  if (!rendered) return;
  // A fixed ARGB layout lets the loop take alpha from the top byte. The first surface is freed
  // before the check, so it is released even if the conversion fails.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!s) return;
  SDL_LockSurface(s);
  const Rect full = Rect{x, y, x + s->w, y + s->h}.Offset(originX_, originY_);
  const Rect b = full.Intersect(clip_);
  for (int by = b.top; by < b.bottom; ++by) {
    // The pitch counts bytes and may include padding, so rows are stepped in bytes.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::size_t>(by - full.top) * s->pitch);
    for (int bx = b.left; bx < b.right; ++bx) {
      const std::uint32_t v = row[bx - full.left];
      Blend(bx, by, Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                          static_cast<std::uint8_t>(v)},
            static_cast<int>(v >> 24));
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
}

// Checks the buffer's edges but not the clip, so pixels outside the clip can be read too; outside
// the buffer the result is a default Color.
Color Canvas::PixelAt(int x, int y) const {
  const int bx = x + originX_, by = y + originY_;
  if (bx < 0 || by < 0 || bx >= width_ || by >= height_) return {};
  const std::uint32_t v = pixels_[static_cast<std::size_t>(by) * width_ + bx];
  return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

}  // namespace trassa::ui
