// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codec/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <png.h>

namespace trassa::codec {

// Decodes PNG and JPEG bytes into 8-bit RGBA pictures, and encodes a picture as a PNG without
// alpha. DecodePicture picks the decoder by the leading bytes. Decoding failures leave as
// DecodeError, while the encoder reports its own by an empty string. libjpeg reports errors
// through a callback that must not return, so that decoder jumps out with longjmp and the
// exception is thrown one level up, outside the jump.
bool IsPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
  // The length test comes first, so short or empty input is never indexed.
  return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

RgbaPicture DecodePng(std::span<const std::uint8_t> bytes) {
  png_image image;
  // libpng expects a zeroed structure with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw DecodeError(std::string("PNG: ") + image.message);
  // Set between the two read calls, this makes libpng convert palette, grey or 16-bit images to
  // four bytes per pixel. A 3 by 2 picture then needs 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  RgbaPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which matches the size just reserved.
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    throw DecodeError("PNG: " + message);
  }
  return picture;
}

namespace {

// `manager` must stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit
// casts that to the whole structure.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  // libjpeg's default handler ends the program, and returning from this one is not allowed, so
  // control goes back to the setjmp.
  std::longjmp(error->jump, 1);
}

// Drops warnings and trace messages, so data that libjpeg can carry on with still gives a picture.
void JpegSilence(j_common_ptr, int) {}

// Kept free of C++ objects with destructors: longjmp leaves this frame.
bool DecodeJpegInto(const std::uint8_t* data, std::size_t size, RgbaPicture* picture,
                    std::vector<std::uint8_t>* row, char* message) {
  jpeg_decompress_struct info;
  JpegError error;
  // Fills in all the default handlers, so the two replacements have to come after it.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegSilence;
  // Has to be in place before the first libjpeg call that can fail. It returns 0 at first, and 1
  // when JpegErrorExit jumps back here.
  if (setjmp(error.jump)) {
    std::memcpy(message, error.message, sizeof error.message);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Must come after the header is read, which sets a default, and before decompression starts.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  picture->width = static_cast<int>(info.output_width);
  picture->height = static_cast<int>(info.output_height);
  // JPEG has no alpha, so 255 is filled in here and the loop below writes only the three colours.
  picture->rgba.assign(static_cast<std::size_t>(picture->width) * picture->height * 4, 255);
  row->resize(static_cast<std::size_t>(picture->width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row->data()};
    // Read before the next call, which moves output_scanline on.
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, rows, 1);
    std::uint8_t* out = picture->PixelAt(0, y);
    for (int x = 0; x < picture->width; ++x) {
      out[x * 4 + 0] = (*row)[x * 3 + 0];
      out[x * 4 + 1] = (*row)[x * 3 + 1];
      out[x * 4 + 2] = (*row)[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

RgbaPicture DecodeJpeg(std::span<const std::uint8_t> bytes) {
  RgbaPicture picture;
  // The row buffer belongs to this frame, which the jump does not cross, so it is freed normally
  // after an error too.
  std::vector<std::uint8_t> row;
  char message[JMSG_LENGTH_MAX] = {};
  if (!DecodeJpegInto(bytes.data(), bytes.size(), &picture, &row, message))
    throw DecodeError(std::string("JPEG: ") + message);
  return picture;
}

RgbaPicture DecodePicture(std::span<const std::uint8_t> bytes) {
  if (IsPng(bytes)) return DecodePng(bytes);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes);
  throw DecodeError("not a PNG or JPEG picture");
}

std::string EncodeOpaquePng(const RgbaPicture& picture) {
  // The pixel count must match the size exactly, as both the copy and libpng rely on it: 2 by 2
  // needs 16 bytes.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
    return {};
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
  // Takes three of every four bytes. Alpha is dropped, not blended, so a transparent pixel shows
  // its stored colour.
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    rgb.insert(rgb.end(), &picture.rgba[i], &picture.rgba[i + 3]);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer given, this call only works out the size needed; the second call writes the
  // bytes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
  // `size` now holds the number of bytes really written, so any surplus is cut off.
  bytes.resize(size);
  return bytes;
}

}  // namespace trassa::codec
