// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/picture.h"

#include <string>

namespace trassa::ui {

// Builds pictures from encoded bytes, a compiled-in table or ready pixels. format_ and pixels_ are
// set and cleared together, because Empty tests the first while Width and Height test the second.
Picture Picture::FromBytes(std::span<const std::uint8_t> bytes) {
  Picture p;
  // Anything that is not PNG counts as JPEG for now; if decoding throws, p is discarded with its
  // format.
  p.format_ = codec::IsPng(bytes) ? PictureFormat::Png : PictureFormat::Jpeg;
  p.pixels_ = std::make_shared<const codec::RgbaPicture>(codec::DecodePicture(bytes));
  return p;
}

Picture Picture::FromEmbedded(std::span<const EmbeddedFile> files, std::string_view name) {
  const EmbeddedFile* f = FindEmbedded(files, name);
  if (!f) throw codec::DecodeError("no compiled-in picture named " + std::string(name));
  return FromBytes({f->data, f->size});
}

Picture Picture::FromRgba(codec::RgbaPicture rgba) {
  Picture p;
  p.format_ = PictureFormat::Raw;
  p.pixels_ = std::make_shared<const codec::RgbaPicture>(std::move(rgba));
  return p;
}

void Picture::Clear() {
  format_ = PictureFormat::None;
  pixels_.reset();
}

}  // namespace trassa::ui
