// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/image_list.h"

#include <algorithm>
#include <cstring>

#include "platform/codec/picture.h"
#include "platform/game/display.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"

namespace trassa::game {

// The picture in the display's format.  A colour-keyed item keeps, for each
// pattern and each of its rows, the runs of pixels that are drawn, so a draw
// copies whole runs instead of testing every pixel.
class PreparedPicture {
 public:
  struct Run {
    std::uint16_t x;       // within the pattern
    std::uint16_t length;  // pixels
  };
  // For a keyed item, the runs of row r are runs[rowStart[r]] up to, not including,
  // runs[rowStart[r + 1]]. Three rows with 1, 0 and 2 runs give rowStart 0, 1, 1, 3. An opaque
  // item leaves both vectors empty.
  struct Pattern {
    int left = 0;  // in the picture
    int top = 0;
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowStart;  // Height() + 1 offsets into runs
  };
  Surface565 pixels;
  // The item's settings this was prepared for; a change prepares it anew.
  int patternWidth = 0;
  int patternHeight = 0;
  TColor key;
  bool keyed = false;
  // The size after a pattern setting of 0 has been replaced by the picture's own size;
  // patternWidth and patternHeight above keep the setting as it stood, 0 included, because
  // Prepared() compares them with the item's fields.
  int width = 0;   // of one pattern
  int height = 0;
  std::vector<Pattern> patterns;
};

TPictureCollectionItem::TPictureCollectionItem() = default;
TPictureCollectionItem::~TPictureCollectionItem() = default;

// Decoding comes before any member is touched, so damaged data that raises here leaves the item
// with its former picture.
void TPictureCollectionItem::LoadFromFile(std::span<const std::uint8_t> pictureBytes) {
  const codec::RgbaPicture picture = codec::DecodePicture(pictureBytes);
  LoadFromRgba(picture.width, picture.height, picture.rgba);
}

void TPictureCollectionItem::LoadFromRgba(int width, int height, std::span<const std::uint8_t> rgba) {
  const std::size_t count = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
  // Checked before the members change, so a throw keeps the former picture. A 2 x 2 picture needs
  // 16 bytes here and stores 12; bytes beyond the needed ones are ignored.
  if (rgba.size() < count * 4) throw std::invalid_argument("picture data shorter than its size");
  pictureWidth_ = std::max(width, 0);
  pictureHeight_ = std::max(height, 0);
  rgb_.resize(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    rgb_[i * 3] = rgba[i * 4];
    rgb_[i * 3 + 1] = rgba[i * 4 + 1];
    rgb_[i * 3 + 2] = rgba[i * 4 + 2];
  }
  // Prepared() compares settings, not pixels, so without this reset a new picture with the same
  // settings would still be drawn as the old one.
  prepared_.reset();
}

// The size stays known, so Width(), Height() and PatternCount() answer as for a loaded picture;
// the empty rgb_ is what tells Convert() that there is nothing to draw.
void TPictureCollectionItem::LoadBlank(int width, int height) {
  pictureWidth_ = std::max(width, 0);
  pictureHeight_ = std::max(height, 0);
  rgb_.clear();
  prepared_.reset();
}

int TPictureCollectionItem::Width() const { return PatternWidth > 0 ? PatternWidth : pictureWidth_; }
int TPictureCollectionItem::Height() const { return PatternHeight > 0 ? PatternHeight : pictureHeight_; }

int TPictureCollectionItem::PatternCount() const {
  const int w = Width();
  const int h = Height();
  // Guards the divisions below while no picture is loaded. A 100 x 50 picture with 30 x 25
  // patterns gives 3 x 2 = 6, and a pattern larger than the picture gives 0.
  if (w <= 0 || h <= 0) return 0;
  return (pictureWidth_ / w) * (pictureHeight_ / h);
}

// Builds a new object and stores it only at the end: frames that still hold the former one keep
// drawing it unchanged.
void TPictureCollectionItem::Convert() {
  auto prepared = std::make_shared<PreparedPicture>();
  prepared->patternWidth = PatternWidth;
  prepared->patternHeight = PatternHeight;
  prepared->key = TransparentColor;
  prepared->keyed = Transparent;
  prepared->width = Width();
  prepared->height = Height();
  // A blank picture has no patterns to draw.
  if (rgb_.empty()) {
    // Stored even though it is empty, so that Prepared() finds matching settings and does not
    // convert again at each draw.
    prepared_ = std::move(prepared);
    return;
  }
  prepared->pixels = Surface565(pictureWidth_, pictureHeight_);
  for (int y = 0; y < pictureHeight_; ++y) {
    std::uint16_t* row = prepared->pixels.Row(y);
    const std::uint8_t* src = rgb_.data() + static_cast<std::size_t>(y) * pictureWidth_ * 3;
    for (int x = 0; x < pictureWidth_; ++x) row[x] = ToRgb565({src[x * 3], src[x * 3 + 1], src[x * 3 + 2]});
  }
  const int count = PatternCount();
  // With no patterns the width may be 0, so the division is skipped; the loop below, which divides
  // by columns, does not run then.
  const int columns = count > 0 ? pictureWidth_ / prepared->width : 0;
  // The comparison is made in 16 bits, so colours that convert to the same value as the key are
  // left out as well.
  const std::uint16_t key = ToRgb565(TransparentColor);
  prepared->patterns.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    PreparedPicture::Pattern& pattern = prepared->patterns[static_cast<std::size_t>(i)];
    // Patterns are numbered row by row. With 3 columns of 30 x 25 patterns, pattern 4 starts at
    // left 30, top 25.
    pattern.left = (i % columns) * prepared->width;
    pattern.top = (i / columns) * prepared->height;
    if (!prepared->keyed) continue;
    pattern.rowStart.reserve(static_cast<std::size_t>(prepared->height) + 1);
    for (int y = 0; y < prepared->height; ++y) {
      // Noted before the row's runs are added, so a row made up of key pixels gets the same offset
      // as the row after it and draws nothing.
      pattern.rowStart.push_back(static_cast<std::uint32_t>(pattern.runs.size()));
      const std::uint16_t* row = prepared->pixels.Row(pattern.top + y) + pattern.left;
      int x = 0;
      // Skips key pixels, then measures the drawn ones after them. With K for the key, a row K K A
      // A K B gives the runs {2, 2} and {5, 1}.
      while (x < prepared->width) {
        while (x < prepared->width && row[x] == key) ++x;
        const int start = x;
        while (x < prepared->width && row[x] != key) ++x;
        // Key pixels at the end of a row leave start at the width with nothing measured, which
        // must not become an empty run.
        if (x > start)
          pattern.runs.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start)});
      }
    }
    // The closing offset lets DrawSpans find the end of the last row as it does for the others.
    pattern.rowStart.push_back(static_cast<std::uint32_t>(pattern.runs.size()));
  }
  prepared_ = std::move(prepared);
}

// The key colour counts only while the item is keyed, so changing it on an opaque item causes no
// conversion. The caller's share keeps the picture alive through a later Free() or Convert().
std::shared_ptr<const PreparedPicture> TPictureCollectionItem::Prepared() {
  if (prepared_ == nullptr || prepared_->patternWidth != PatternWidth || prepared_->patternHeight != PatternHeight ||
      prepared_->keyed != Transparent || (Transparent && prepared_->key != TransparentColor))
    Convert();
  return prepared_;
}

void TPictureCollectionItem::Draw(Surface565& dest, int x, int y, int pattern) { Draw(*Prepared(), dest, x, y, pattern); }

namespace {
// Puts the pixels of pattern `pattern` that the picture draws onto `dest`
// at (x, y), cut to the surface: `put(out, src, count)` for each span.
template <typename Put>
void DrawSpans(const PreparedPicture& p, Surface565& dest, int x, int y, int pattern, Put put) {
  // This also covers blank and freed pictures, whose pattern list is empty.
  if (pattern < 0 || pattern >= static_cast<int>(p.patterns.size())) return;
  const PreparedPicture::Pattern& pat = p.patterns[static_cast<std::size_t>(pattern)];
  // The part of the pattern that lands on the surface, in pattern coordinates.
  const int left = std::max(0, -x);
  const int top = std::max(0, -y);
  // A 30 pixel wide pattern at x = 630 on a 640 wide surface is cut to columns 0 to 9; at x = -10,
  // left is 10 and columns 10 to 29 remain.
  const int right = std::min(p.width, dest.Width() - x);
  const int bottom = std::min(p.height, dest.Height() - y);
  // A pattern wholly outside the surface ends here, before a row pointer is formed from a position
  // off the surface.
  if (left >= right || top >= bottom) return;
  for (int row = top; row < bottom; ++row) {
    const std::uint16_t* src = p.pixels.Row(pat.top + row) + pat.left;
    std::uint16_t* out = dest.Row(y + row);
    if (!p.keyed) {
      put(out + (x + left), src + left, right - left);
      continue;
    }
    const PreparedPicture::Run* run = pat.runs.data() + pat.rowStart[static_cast<std::size_t>(row)];
    const PreparedPicture::Run* end = pat.runs.data() + pat.rowStart[static_cast<std::size_t>(row) + 1];
    for (; run != end; ++run) {
      // Cuts the run to the visible columns: a run {2, 4} with left 3 and right 5 puts 2 pixels,
      // from column 3. Runs outside leave from at or beyond to.
      const int from = std::max<int>(run->x, left);
      const int to = std::min<int>(run->x + run->length, right);
      if (from < to) put(out + (x + from), src + from, to - from);
    }
  }
}
}  // namespace

void TPictureCollectionItem::Draw(const PreparedPicture& p, Surface565& dest, int x, int y, int pattern) {
  DrawSpans(p, dest, x, y, pattern, [](std::uint16_t* out, const std::uint16_t* src, int count) {
    std::memcpy(out, src, static_cast<std::size_t>(count) * 2);
  });
}

void TPictureCollectionItem::DrawHalf(const PreparedPicture& p, Surface565& dest, int x, int y, int pattern) {
  DrawSpans(p, dest, x, y, pattern, [](std::uint16_t* out, const std::uint16_t* src, int count) {
    // The mean of two RGB565 pixels: the bits they share, and half of the
    // others with each channel's lowest bit taken off first, so no channel
    // carries into the next.
    constexpr std::uint16_t kNotLowest = 0xF7DE;
    // White 0xFFFF over black shares no bits; the masked difference 0xF7DE halves to 0x7BEF, which
    // is red 15, green 31, blue 15. Equal pixels differ in nothing and stay as they are.
    for (int i = 0; i < count; ++i)
      out[i] = static_cast<std::uint16_t>((out[i] & src[i]) + (((out[i] ^ src[i]) & kNotLowest) >> 1));
  });
}

void TPictureCollectionItem::Free() {
  pictureWidth_ = 0;
  pictureHeight_ = 0;
  rgb_.clear();
  // clear() alone keeps the vector's capacity; this asks for the memory to be given back.
  rgb_.shrink_to_fit();
  prepared_.reset();
}

// The display is kept as a plain pointer and used again in the destructor, so it must outlive the
// list. Without a display, items are converted on first use.
TDXImageList::TDXImageList(TDXDraw* display) : display_(display) {
  if (display_ != nullptr) display_->Bind(this);
}

TDXImageList::~TDXImageList() {
  if (display_ != nullptr) display_->Unbind(this);
}

// Items are held by pointer, so the returned reference stays good while further items are added.
TPictureCollectionItem& TDXImageList::Add() {
  items_.push_back(std::make_unique<TPictureCollectionItem>());
  return *items_.back();
}

TPictureCollectionItem& TDXImageList::Find(std::string_view name) {
  // Where items share a name, the one added first is found.
  for (auto& item : items_)
    if (item->Name == name) return *item;
  throw sys::RunError("Image '" + std::string(name) + "' not found");
}

void TDXImageList::Convert() {
  for (auto& item : items_) item->Convert();
}

void TDXImageList::Free() {
  for (auto& item : items_) item->Free();
}

}  // namespace trassa::game
