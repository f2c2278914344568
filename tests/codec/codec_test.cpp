// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codec/picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

using trassa::codec::DecodeError;
using trassa::codec::DecodePicture;
using trassa::codec::RgbaPicture;

// Pictures made by Gradient are encoded in memory with libpng or libjpeg, and DecodePicture has to
// give them back. PNG must match exactly, JPEG only closely, and either without alpha must decode
// as opaque. Cut, foreign or empty input must throw DecodeError.
std::vector<std::uint8_t> EncodePng(const RgbaPicture& picture, bool withAlpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    pixels.insert(pixels.end(), picture.rgba.begin() + i, picture.rgba.begin() + i + (withAlpha ? 4 : 3));
  }
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second one writes and sets the size
  // really used, hence the resize.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<std::uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

std::vector<std::uint8_t> EncodeJpeg(const RgbaPicture& picture) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates and grows its own, which the caller must free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality comes after, or the
  // defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(picture.width * 3);
  while (info.next_scanline < info.image_height) {
    const std::uint8_t* in = picture.PixelAt(0, info.next_scanline);
    // JPEG has no alpha, so three of every four bytes are copied.
    for (int x = 0; x < picture.width; ++x) std::memcpy(&row[x * 3], in + x * 4, 3);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing flushes the last bytes and settles buffer and size, so neither is read earlier.
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// Width and height must be at least 2, since both ramps divide by the size less one. At width 17,
// x = 8 gives red 8 * 255 / 16 = 127.
RgbaPicture Gradient(int width, int height) {
  RgbaPicture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(width * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.PixelAt(x, y);
      p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
      p[2] = 128;
      p[3] = static_cast<std::uint8_t>((x + y) % 256);
    }
  return picture;
}

TEST(Codec, PngWithAlphaComesBackExactly) {
  const RgbaPicture source = Gradient(17, 9);
  const RgbaPicture decoded = DecodePicture(EncodePng(source, true));
  EXPECT_EQ(decoded.width, 17);
  EXPECT_EQ(decoded.height, 9);
  // Pixel (0, 0) has alpha 0 but blue 128, so a decoder that premultiplied colour by alpha would
  // fail here.
  EXPECT_EQ(decoded.rgba, source.rgba);
}

TEST(Codec, OpaquePngAndJpegDecodeOpaque) {
  // Source alpha reaches only 13 + 14 = 27, so the 255 expected below must come from the decoder.
  // Neither side is a multiple of 8, so the JPEG ends in partly filled blocks.
  const RgbaPicture source = Gradient(14, 15);
  const RgbaPicture png = DecodePicture(EncodePng(source, false));
  const RgbaPicture jpeg = DecodePicture(EncodeJpeg(source));
  ASSERT_EQ(jpeg.width, 14);
  ASSERT_EQ(jpeg.height, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 14; ++x) {
      EXPECT_EQ(png.PixelAt(x, y)[3], 255);
      EXPECT_EQ(jpeg.PixelAt(x, y)[3], 255);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(png.PixelAt(x, y)[c], source.PixelAt(x, y)[c]);
        EXPECT_NEAR(jpeg.PixelAt(x, y)[c], source.PixelAt(x, y)[c], 24) << x << "," << y;
      }
    }
}

TEST(Codec, DamagedOrForeignBytesAreRefused) {
  std::vector<std::uint8_t> png = EncodePng(Gradient(8, 8), true);
  std::vector<std::uint8_t> truncatedPng(png.begin(), png.begin() + png.size() / 2);
  std::vector<std::uint8_t> jpeg = EncodeJpeg(Gradient(8, 8));
  // Twenty bytes cover just the start marker and the JFIF segment, 2 + 18, so no picture size is
  // ever reached.
  std::vector<std::uint8_t> truncatedJpeg(jpeg.begin(), jpeg.begin() + 20);
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_THROW(DecodePicture(truncatedPng), DecodeError);
  EXPECT_THROW(DecodePicture(truncatedJpeg), DecodeError);
  EXPECT_THROW(DecodePicture(text), DecodeError);
  EXPECT_THROW(DecodePicture({}), DecodeError);
}

}  // namespace
