// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture container: holds at most one decoded picture (PNG with alpha or
// baseline JPEG).  Copying a container copies the picture it holds; the
// pixels themselves are shared and never change after decoding.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/codec/picture.h"
#include "platform/embed/embedded_file.h"

namespace trassa::ui {

enum class PictureFormat { None, Png, Jpeg, Raw };

class Picture {
 public:
  Picture() = default;

  // Decodes `bytes`; throws codec::DecodeError for anything else.
  static Picture FromBytes(std::span<const std::uint8_t> bytes);
  // The file `name` of a compiled-in table; throws codec::DecodeError when the
  // table has no such file.
  static Picture FromEmbedded(std::span<const EmbeddedFile> files, std::string_view name);
  // Pixels made in code (tests, placeholders).
  static Picture FromRgba(codec::RgbaPicture rgba);

  bool Empty() const { return format_ == PictureFormat::None; }
  PictureFormat Format() const { return format_; }
  int Width() const { return pixels_ ? pixels_->width : 0; }
  int Height() const { return pixels_ ? pixels_->height : 0; }
  const codec::RgbaPicture* Pixels() const { return pixels_.get(); }

  // The key-colour transparency switch of the platform's bitmaps.  Our
  // formats carry their own transparency (PNG alpha) or none (JPEG), so it is
  // kept but never changes what is drawn.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on) { transparent_ = on; }

  void Clear();

 private:
  PictureFormat format_ = PictureFormat::None;
  std::shared_ptr<const codec::RgbaPicture> pixels_;
  bool transparent_ = false;
};

}  // namespace trassa::ui
