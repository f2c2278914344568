// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/game/display.h"

namespace trassa::game::internal {

PictureRect Letterbox(int windowWidth, int windowHeight) {
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  const int scale = std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight);
  PictureRect rect;
  if (scale >= 1) {
    rect.width = kScreenWidth * scale;
    rect.height = kScreenHeight * scale;
  } else if (static_cast<long long>(windowWidth) * kScreenHeight <= static_cast<long long>(windowHeight) * kScreenWidth) {
    rect.width = windowWidth;
    rect.height = std::max(1, windowWidth * kScreenHeight / kScreenWidth);
  } else {
    rect.height = windowHeight;
    rect.width = std::max(1, windowHeight * kScreenWidth / kScreenHeight);
  }
  rect.x = (windowWidth - rect.width) / 2;
  rect.y = (windowHeight - rect.height) / 2;
  return rect;
}

namespace {
// The place of an 8-bit channel within a 32-bit pixel, or -1.
int ChannelShift(std::uint32_t mask) {
  if (mask == 0) return -1;
  const int shift = std::countr_zero(mask);
  return (mask >> shift) == 0xFF ? shift : -1;
}
}  // namespace

bool Rgb565Tables::Set(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask) {
  const int r = ChannelShift(redMask), g = ChannelShift(greenMask), b = ChannelShift(blueMask);
  if (r < 0 || g < 0 || b < 0) return false;
  // High byte RRRRRGGG, low byte GGGBBBBB.  The widened green takes its top
  // three bits and its two repeated bits from the high byte, the middle
  // three from the low byte, so the two halves never share a bit.
  for (std::uint32_t v = 0; v < 256; ++v) {
    const std::uint32_t red5 = v >> 3;
    const std::uint32_t greenTop3 = v & 7;
    const std::uint32_t red8 = (red5 << 3) | (red5 >> 2);
    const std::uint32_t greenFromHigh = (greenTop3 << 5) | (greenTop3 >> 1);
    high_[v] = (red8 << r) | (greenFromHigh << g);
    const std::uint32_t greenLow3 = v >> 5;
    const std::uint32_t blue5 = v & 31;
    const std::uint32_t blue8 = (blue5 << 3) | (blue5 >> 2);
    low_[v] = ((greenLow3 << 2) << g) | (blue8 << b);
  }
  xrgb_ = r == 16 && g == 8 && b == 0;
  return true;
}

namespace {

// The largest whole scale the vector code writes itself.
constexpr int kMaxVectorScale = 4;

// One source row into `scale` copies of each pixel, written into `scale`
// rows from `out` on, `pitch` pixels apart.
using RowConverter = void (*)(const std::uint16_t* source, const Rgb565Tables& tables, std::uint32_t* out,
                              std::ptrdiff_t pitch, int scale);

void ConvertRowWithTables(const std::uint16_t* source, const Rgb565Tables& tables, std::uint32_t* out,
                          std::ptrdiff_t pitch, int scale) {
  std::uint32_t* const first = out;
  if (scale == 1) {
    for (int x = 0; x < kScreenWidth; ++x) out[x] = tables.Convert(source[x]);
  } else if (scale == 2) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t pixel = tables.Convert(source[x]);
      out[0] = pixel;
      out[1] = pixel;
      out += 2;
    }
  } else {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t pixel = tables.Convert(source[x]);
      for (int i = 0; i < scale; ++i) *out++ = pixel;
    }
  }
  const std::size_t rowBytes = static_cast<std::size_t>(kScreenWidth) * scale * sizeof(std::uint32_t);
  for (int i = 1; i < scale; ++i) std::memcpy(first + i * pitch, first, rowBytes);
}

#if defined(__x86_64__) && defined(__SSE2__)
// The widening as arithmetic on 32-bit lanes each holding one RGB565 pixel
// p (XRGB8888 out):
//   red   ((p >> 8) & 0xF8) | (p >> 13)         at bit 16
//   green ((p >> 3) & 0xFC) | ((p >> 9) & 0x3)  at bit 8
//   blue  ((p << 3) & 0xF8) | ((p >> 2) & 0x7)  at bit 0
// which, shifted into place, is the expression in Widen4 and Widen8.  Each
// widened vector is stored into every row of the block at once, so the rows
// below the first are never read back.  (Stores that stream past the caches
// measured no faster, and the display server reads the picture right after
// it is written.)
__m128i Widen4(__m128i p) {
  const __m128i redHigh = _mm_and_si128(_mm_slli_epi32(p, 8), _mm_set1_epi32(0xF80000));
  const __m128i redLowBlueHigh = _mm_and_si128(_mm_slli_epi32(p, 3), _mm_set1_epi32(0x0700F8));
  const __m128i greenHigh = _mm_and_si128(_mm_slli_epi32(p, 5), _mm_set1_epi32(0xFC00));
  const __m128i greenLow = _mm_and_si128(_mm_srli_epi32(p, 1), _mm_set1_epi32(0x300));
  const __m128i blueLow = _mm_and_si128(_mm_srli_epi32(p, 2), _mm_set1_epi32(0x7));
  return _mm_or_si128(_mm_or_si128(_mm_or_si128(redHigh, redLowBlueHigh), _mm_or_si128(greenHigh, greenLow)),
                      blueLow);
}

template <int kScale>
void StoreRows(std::uint32_t* out, std::ptrdiff_t pitch, __m128i value) {
  for (int row = 0; row < kScale; ++row) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + row * pitch), value);
}

template <int kScale>
void ConvertBlockSse2(const std::uint16_t* source, std::uint32_t* out, std::ptrdiff_t pitch) {
  const __m128i zero = _mm_setzero_si128();
  for (int x = 0; x < kScreenWidth; x += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    for (const __m128i four : {Widen4(_mm_unpacklo_epi16(eight, zero)), Widen4(_mm_unpackhi_epi16(eight, zero))}) {
      if constexpr (kScale == 1) {
        StoreRows<1>(out, pitch, four);
      } else if constexpr (kScale == 2) {
        StoreRows<2>(out, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 1, 0, 0)));
        StoreRows<2>(out + 4, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 2, 2)));
      } else if constexpr (kScale == 3) {
        StoreRows<3>(out, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
        StoreRows<3>(out + 4, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
        StoreRows<3>(out + 8, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
      } else {
        StoreRows<4>(out, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 0, 0, 0)));
        StoreRows<4>(out + 4, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 1, 1, 1)));
        StoreRows<4>(out + 8, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 2, 2)));
        StoreRows<4>(out + 12, pitch, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 3)));
      }
      out += 4 * kScale;
    }
  }
}

void ConvertRowSse2(const std::uint16_t* source, const Rgb565Tables&, std::uint32_t* out, std::ptrdiff_t pitch,
                    int scale) {
  switch (scale) {
    case 1: ConvertBlockSse2<1>(source, out, pitch); break;
    case 2: ConvertBlockSse2<2>(source, out, pitch); break;
    case 3: ConvertBlockSse2<3>(source, out, pitch); break;
    default: ConvertBlockSse2<4>(source, out, pitch); break;
  }
}

__attribute__((target("avx2"))) __m256i Widen8(__m256i p) {
  const __m256i redHigh = _mm256_and_si256(_mm256_slli_epi32(p, 8), _mm256_set1_epi32(0xF80000));
  const __m256i redLowBlueHigh = _mm256_and_si256(_mm256_slli_epi32(p, 3), _mm256_set1_epi32(0x0700F8));
  const __m256i greenHigh = _mm256_and_si256(_mm256_slli_epi32(p, 5), _mm256_set1_epi32(0xFC00));
  const __m256i greenLow = _mm256_and_si256(_mm256_srli_epi32(p, 1), _mm256_set1_epi32(0x300));
  const __m256i blueLow = _mm256_and_si256(_mm256_srli_epi32(p, 2), _mm256_set1_epi32(0x7));
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_or_si256(redHigh, redLowBlueHigh), _mm256_or_si256(greenHigh, greenLow)), blueLow);
}

// Eight pixels in order, each repeated kScale times by lane permutes: the
// k-th output vector takes source lanes (8k + i) / kScale.
template <int kScale>
__attribute__((target("avx2"))) void ConvertBlockAvx2(const std::uint16_t* source, std::uint32_t* out,
                                                       std::ptrdiff_t pitch) {
  __m256i lanes[kScale];
  for (int k = 0; k < kScale; ++k)
    lanes[k] = _mm256_setr_epi32((8 * k) / kScale, (8 * k + 1) / kScale, (8 * k + 2) / kScale, (8 * k + 3) / kScale,
                                 (8 * k + 4) / kScale, (8 * k + 5) / kScale, (8 * k + 6) / kScale,
                                 (8 * k + 7) / kScale);
  for (int x = 0; x < kScreenWidth; x += 8) {
    const __m256i eight =
        Widen8(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x))));
    for (int k = 0; k < kScale; ++k) {
      const __m256i value = kScale == 1 ? eight : _mm256_permutevar8x32_epi32(eight, lanes[k]);
      for (int row = 0; row < kScale; ++row)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + row * pitch + 8 * k), value);
    }
    out += 8 * kScale;
  }
}

__attribute__((target("avx2"))) void ConvertRowAvx2(const std::uint16_t* source, const Rgb565Tables&,
                                                     std::uint32_t* out, std::ptrdiff_t pitch, int scale) {
  switch (scale) {
    case 1: ConvertBlockAvx2<1>(source, out, pitch); break;
    case 2: ConvertBlockAvx2<2>(source, out, pitch); break;
    case 3: ConvertBlockAvx2<3>(source, out, pitch); break;
    default: ConvertBlockAvx2<4>(source, out, pitch); break;
  }
}
#endif

void Scale(std::span<const std::uint16_t> frame, const Rgb565Tables& tables, std::uint32_t* target, int pitchPixels,
           int width, int height, RowConverter vectorRow) {
  if (width <= 0 || height <= 0 || frame.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return;
  if (width % kScreenWidth == 0 && height % kScreenHeight == 0 && width / kScreenWidth == height / kScreenHeight) {
    // Whole pixels: each source row once, widened into a block of rows.
    const int scale = width / kScreenWidth;
    const RowConverter convert =
        vectorRow != nullptr && tables.Xrgb() && scale <= kMaxVectorScale ? vectorRow : ConvertRowWithTables;
    for (int y = 0; y < kScreenHeight; ++y)
      convert(frame.data() + static_cast<std::size_t>(y) * kScreenWidth, tables,
              target + static_cast<std::size_t>(y) * scale * pitchPixels, pitchPixels, scale);
    return;
  }
  // Any other size: the source pixel under each target pixel's centre (as
  // an X server's nearest filter takes it).
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = NearestSource(x, width, kScreenWidth);
  int previousRow = -1;
  for (int y = 0; y < height; ++y) {
    const int sourceRow = NearestSource(y, height, kScreenHeight);
    std::uint32_t* out = target + static_cast<std::size_t>(y) * pitchPixels;
    if (sourceRow == previousRow) {
      std::memcpy(out, out - pitchPixels, rowBytes);
      continue;
    }
    const std::uint16_t* source = frame.data() + static_cast<std::size_t>(sourceRow) * kScreenWidth;
    for (int x = 0; x < width; ++x) out[x] = tables.Convert(source[columns[static_cast<std::size_t>(x)]]);
    previousRow = sourceRow;
  }
}

template <RowConverter vectorRow>
void ScaleWith(std::span<const std::uint16_t> frame, const Rgb565Tables& tables, std::uint32_t* target,
               int pitchPixels, int width, int height) {
  Scale(frame, tables, target, pitchPixels, width, height, vectorRow);
}

std::vector<FrameScaler> AvailableScalers() {
  std::vector<FrameScaler> scalers;
#if defined(__x86_64__) && defined(__SSE2__)
  if (__builtin_cpu_supports("avx2")) scalers.push_back({"avx2", ScaleWith<ConvertRowAvx2>});
  scalers.push_back({"sse2", ScaleWith<ConvertRowSse2>});
#endif
  scalers.push_back({"portable", ScaleWith<nullptr>});
  return scalers;
}

}  // namespace

int NearestSource(int target, int targetSize, int sourceSize) {
  return static_cast<int>((2 * static_cast<long long>(target) + 1) * sourceSize / (2 * static_cast<long long>(targetSize)));
}

std::span<const FrameScaler> FrameScalers() {
  static const std::vector<FrameScaler> scalers = AvailableScalers();
  return scalers;
}

void ScaleFrame(std::span<const std::uint16_t> frame, const Rgb565Tables& tables, std::uint32_t* target,
                int pitchPixels, int width, int height) {
  static const ScaleFunction fastest = FrameScalers().front().scale;
  fastest(frame, tables, target, pitchPixels, width, height);
}

}  // namespace trassa::game::internal
