// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level's named picture list: each item is a picture cut into a grid of
// equal patterns, drawn opaque or colour-keyed onto the back surface.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game/color.h"
#include "platform/game/surface.h"

namespace trassa::game {

class TDXDraw;

// An item's picture as it is drawn: converted to 16 bits and cut into its
// patterns.  Shared, so a frame noted with it can still be drawn after the
// list has been freed.
class PreparedPicture;

class TPictureCollectionItem {
 public:
  std::string Name;
  int PatternWidth = 0;   // 0: one pattern spans the picture's width
  int PatternHeight = 0;  // 0: one pattern spans the picture's height
  bool Transparent = false;
  TColor TransparentColor = clBlack;  // compared after conversion to 16 bits

  TPictureCollectionItem();
  ~TPictureCollectionItem();
  TPictureCollectionItem(const TPictureCollectionItem&) = delete;
  TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

  // The picture, from PNG or JPEG bytes (raises std::runtime_error on damaged
  // data) or from straight RGBA pixels, 4 bytes a pixel, row by row.  Alpha
  // is ignored: the picture list knows only opaque and colour-keyed items.
  void LoadFromFile(std::span<const std::uint8_t> pictureBytes);
  void LoadFromRgba(int width, int height, std::span<const std::uint8_t> rgba);
  // A picture of this size without pixels, which draws nothing: for a run
  // of the race that needs only the items' sizes (a replay played without
  // a display).
  void LoadBlank(int width, int height);

  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }
  // One pattern's size: PatternWidth/PatternHeight where above 0, else the picture's.
  int Width() const;
  int Height() const;
  // (picture width div Width) x (picture height div Height); strips at the
  // right and bottom narrower than one pattern belong to no pattern.
  int PatternCount() const;

  // Converts the picture to RGB565 and prepares its colour-keyed runs.  Done
  // once by the display set-up; Prepared() converts on first use, and again
  // after the pattern size or the key settings changed.
  void Convert();
  // The picture as it is drawn now (converting it first where needed).
  std::shared_ptr<const PreparedPicture> Prepared();
  // Draws pattern `pattern` with its top-left corner at (x, y), cut to the
  // surface; nothing for a pattern index below 0 or not below PatternCount().
  void Draw(Surface565& dest, int x, int y, int pattern);
  static void Draw(const PreparedPicture& picture, Surface565& dest, int x, int y, int pattern);
  // The same half transparent: each pixel it draws becomes the mean of its
  // colour and the colour under it, channel by channel.
  static void DrawHalf(const PreparedPicture& picture, Surface565& dest, int x, int y, int pattern);
  // Releases the picture; the item stays and draws nothing from then on.
  // A frame noted before still draws it (it holds the prepared picture).
  void Free();

 private:
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::vector<std::uint8_t> rgb_;  // 3 bytes a pixel, the picture as loaded
  std::shared_ptr<const PreparedPicture> prepared_;
};

class TDXImageList {
 public:
  // A list bound to a display is converted when that display is set up.
  explicit TDXImageList(TDXDraw* display = nullptr);
  ~TDXImageList();
  TDXImageList(const TDXImageList&) = delete;
  TDXImageList& operator=(const TDXImageList&) = delete;

  TPictureCollectionItem& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  TPictureCollectionItem& operator[](int index) { return *items_[index]; }

  // The item with exactly this Name; raises trassa::sys::RunError
  // "Image '<name>' not found" when there is none.
  TPictureCollectionItem& Find(std::string_view name);

  void Convert();
  // Releases every picture of the list (items stay, drawing nothing).
  void Free();

 private:
  TDXDraw* display_;
  std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
};

}  // namespace trassa::game
