// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/image.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace trassa::art {
namespace {

// Reads and writes pictures as 8-bit RGBA in memory through libpng's simplified API and libjpeg's
// scanline API. Callers that don't know a file's kind go through a signature check, which hands
// the path to one of the two decoders. Both PNG writers share one helper that differs only in
// whether alpha is kept. The JPEG paths route library errors through a long jump back into the
// calling function, which frees the codec state and throws std::runtime_error, as the PNG paths do
// on failure.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenOrThrow(const std::string& path, const char* mode) {
  FilePtr f(std::fopen(path.c_str(), mode));
  if (!f) throw std::runtime_error("cannot open " + path);
  return f;
}

void WritePng(const std::string& path, const Image& image, bool withAlpha) {
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(image.width);
  out.height = static_cast<png_uint_32>(image.height);
  out.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Stays empty when alpha is kept, as the image's own buffer is then written directly. It is
  // declared out here so that the packed copy outlives the pointer to it.
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* pixels = image.rgba.data();
  if (!withAlpha) {
    rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
      rgb.insert(rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
    pixels = rgb.data();
  }
  // A row stride of 0 tells libpng that rows are tightly packed, which holds for both buffers: a
  // picture 10 wide has rows of 40 bytes with alpha, 30 without.
  if (!png_image_write_to_file(&out, path.c_str(), 0, pixels, 0, nullptr))
    throw std::runtime_error("cannot write " + path + ": " + out.message);
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, and JpegFail
// casts that pointer to the whole struct to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would exit the process. It must not return, because
// the library assumes that control does not come back after a fatal error.
void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Image ReadPng(const std::string& path) {
  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&in, path.c_str()))
    throw std::runtime_error("cannot read " + path + ": " + in.message);
  // Set after the header is read, since that call fills in the file's own format; overwriting it
  // asks libpng to convert to RGBA while decoding.
  in.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(in.width), static_cast<int>(in.height));
  if (!png_image_finish_read(&in, nullptr, image.rgba.data(), 0, nullptr)) {
    std::string message = in.message;
    png_image_free(&in);
    throw std::runtime_error("cannot decode " + path + ": " + message);
  }
  return image;
}

Image ReadJpeg(const std::string& path) {
  FilePtr file = OpenOrThrow(path, "rb");
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  // Armed before the decompressor is created, because creation can already report an error. The
  // zeroed info lets the destroy call cope with a half-built object.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    throw std::runtime_error("cannot decode " + path);
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  // Must come between reading the header, which picks a default output space, and starting
  // decompression, which fixes it. Grey files thus also arrive as three bytes a pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Image image(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, which advances output_scanline past the row just delivered.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = row[x * 3];
      p[1] = row[x * 3 + 1];
      p[2] = row[x * 3 + 2];
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

// Looks for the JPEG start marker FF D8. Anything else, including an empty or one-byte file, goes
// to ReadPng, whose error then reports the problem. The chosen reader opens the path again itself.
Image ReadPicture(const std::string& path) {
  std::vector<std::uint8_t> head = ReadBytes(path);
  if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8) return ReadJpeg(path);
  return ReadPng(path);
}

void WritePngRgb(const std::string& path, const Image& image) { WritePng(path, image, false); }
void WritePngRgba(const std::string& path, const Image& image) { WritePng(path, image, true); }

void WriteJpeg(const std::string& path, const Image& image, int quality) {
  FilePtr file = OpenOrThrow(path, "wb");
  jpeg_compress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    throw std::runtime_error("cannot write " + path);
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space set beforehand, as the defaults for the stored colour space and its
  // components are derived from it. It also resets quality and sampling, so both are adjusted
  // afterwards.
  jpeg_set_defaults(&info);
  // TRUE limits quantiser entries to 255, which baseline JPEG requires at low qualities.
  jpeg_set_quality(&info, quality, TRUE);
  // Full-resolution chroma: the pictures are tiny and full of sharp edges.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  info.optimize_coding = FALSE;  // standard tables: the plainest baseline file
  // TRUE writes all the quantisation and Huffman tables, so the file can be decoded alone.
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      row[x * 3] = p[0];
      row[x * 3 + 1] = p[1];
      row[x * 3 + 2] = p[2];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

}  // namespace trassa::art
