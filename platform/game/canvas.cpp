// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/game/internal/text_cache.h"
#include "platform/game/surface.h"

namespace trassa::game {

namespace {
// Draws text, lines and rectangles straight into the 16-bit surface, clipped to its edges. Font
// settings become a FontRequest, for which the text cache supplies a mask of horizontal ink runs;
// drawing and measuring use the same mask, so their sizes agree. TextOut and LineTo leave the pen
// where they end, and Rectangle does not touch it. After Release nothing is drawn, though
// measuring still works.
fonts::FontRequest RequestOf(const TFont& font) {
  fonts::FontRequest request;
  request.family = font.Name;
  request.pixelHeight = fonts::PointsToPixels(font.Size);
  request.bold = (font.Style & fsBold) != 0;
  request.italic = (font.Style & fsItalic) != 0;
  request.underline = (font.Style & fsUnderline) != 0;
  return request;
}
}  // namespace

void TCanvas::TextOut(int x, int y, std::string_view utf8Text) {
  if (surface_ == nullptr) return;
  const internal::TextMask& mask = texts_->Get(RequestOf(Font), utf8Text);
  // The background is as high as the line, while the ink below may use the mask's full height, so
  // descenders can reach past it.
  if (Brush.Style == TBrushStyle::bsSolid)
    surface_->FillRect(x, y, mask.width, mask.lineHeight, ToRgb565(Brush.Color));
  const std::uint16_t ink = ToRgb565(Font.Color);
  // Limits in mask coordinates. With x = -3, left is 3, so a run at 1 of length 5 is cut to mask
  // columns 3 to 5 and lands on surface columns 0 to 2.
  const int top = std::max(0, -y);
  const int bottom = std::min(mask.height, surface_->Height() - y);
  const int left = std::max(0, -x);
  const int right = std::min(mask.width, surface_->Width() - x);
  for (int row = top; row < bottom; ++row) {
    std::uint16_t* out = surface_->Row(y + row);
    // Row r owns the runs from rowStart[r] up to rowStart[r + 1], so the table needs one entry
    // more than there are rows.
    const auto* run = mask.runs.data() + mask.rowStart[static_cast<std::size_t>(row)];
    const auto* end = mask.runs.data() + mask.rowStart[static_cast<std::size_t>(row) + 1];
    for (; run != end; ++run) {
      const int from = std::max<int>(run->x, left);
      const int to = std::min<int>(run->x + run->length, right);
      if (from < to) std::fill(out + (x + from), out + (x + to), ink);
    }
  }
  penX_ = x + mask.width;
  penY_ = y;
}

int TCanvas::TextWidth(std::string_view utf8Text) {
  if (texts_ == nullptr) return 0;
  return texts_->Get(RequestOf(Font), utf8Text).width;
}

int TCanvas::TextHeight(std::string_view utf8Text) {
  if (texts_ == nullptr) return 0;
  return texts_->Get(RequestOf(Font), utf8Text).lineHeight;
}

void TCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
  if (surface_ != nullptr) {
    const std::uint16_t colour = ToRgb565(Pen.Color);
    // Straight lines (the HUD's bars and frames) as one clipped fill.
    if (penX_ == x && penY_ != y) {
      // The end point is left out in either direction: from 5 to 10 fills rows 5 to 9, from 10 to
      // 5 fills rows 6 to 10.
      const int top = std::min(penY_, y + 1);
      const int bottom = std::max(penY_, y - 1);
      surface_->FillRect(x, top, 1, bottom - top + 1, colour);
      penY_ = y;
      return;
    }
    if (penY_ == y && penX_ != x) {
      const int left = std::min(penX_, x + 1);
      const int right = std::max(penX_, x - 1);
      surface_->FillRect(left, y, right - left + 1, 1, colour);
      penX_ = x;
      return;
    }
    // Bresenham from the pen position, stopping before the end point.
    int cx = penX_;
    int cy = penY_;
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    // The error term decides which axis steps. From (0, 0) to (3, 1) it starts at 3 - 1 = 2, and
    // the pixels set are (0, 0), (1, 0) and (2, 1).
    int error = dx + dy;
    while (cx != x || cy != y) {
      surface_->SetPixel(cx, cy, colour);
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        cx += sx;
      }
      if (twice <= dx) {
        error += dx;
        cy += sy;
      }
    }
  }
  penX_ = x;
  penY_ = y;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (surface_ == nullptr) return;
  // Corners may come in any order; a rectangle without width or height draws nothing.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  if (Brush.Style == TBrushStyle::bsSolid)
    surface_->FillRect(x1, y1, x2 - x1, y2 - y1, ToRgb565(Brush.Color));
  const std::uint16_t colour = ToRgb565(Pen.Color);
  // The edges go on after the fill, so the pen colour covers the brush at the border.
  surface_->FillRect(x1, y1, x2 - x1, 1, colour);
  surface_->FillRect(x1, y2 - 1, x2 - x1, 1, colour);
  surface_->FillRect(x1, y1, 1, y2 - y1, colour);
  surface_->FillRect(x2 - 1, y1, 1, y2 - y1, colour);
}

}  // namespace trassa::game
