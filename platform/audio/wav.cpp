// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trassa::audio {
namespace {

// Converts between float samples and the bytes of a mono 16-bit WAV file. Encoding writes a fixed
// 44-byte header and then the samples, while decoding walks the chunks, since other files may
// carry extra ones. Both go through the same little-endian helpers, which do no bounds checks; the
// decoder tests lengths before it reads.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
std::uint32_t Get32(std::span<const unsigned char> b, std::size_t at) {
  // The top byte is widened to unsigned first, because shifting a large one as an int would run
  // into the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Get16(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
bool Tag(std::span<const unsigned char> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::string EncodeWav(std::span<const float> samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // one channel
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second, two for each sample: 48000 gives 96000.
  Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping comes first, so a loud sample flattens at the limit instead of wrapping to the
    // opposite sign. -1 becomes -32767.
    const long v = std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

std::optional<WavSound> DecodeWav(std::span<const unsigned char> bytes) {
  if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return std::nullopt;
  bool haveFormat = false;
  WavSound sound;
  // Chunks follow each other, each padded to an even length.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Get32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The subtraction cannot go below zero, as the loop has checked at + 8, and it avoids a sum
    // that might overflow.
    if (size > bytes.size() - body) return std::nullopt;
    if (Tag(bytes, at, "fmt ")) {
      if (size < 16) return std::nullopt;
      // Offsets 0, 2 and 14 hold the encoding, the channel count and the bits per sample.
      if (Get16(bytes, body) != 1 || Get16(bytes, body + 2) != 1 || Get16(bytes, body + 14) != 16) return std::nullopt;
      sound.sampleRate = static_cast<int>(Get32(bytes, body + 4));
      if (sound.sampleRate <= 0) return std::nullopt;
      haveFormat = true;
    } else if (Tag(bytes, at, "data")) {
      // Data ahead of its format cannot be interpreted, and an odd size would split a sample.
      if (!haveFormat || size % 2 != 0) return std::nullopt;
      sound.samples.resize(size / 2);
      for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = static_cast<float>(static_cast<std::int16_t>(Get16(bytes, body + 2 * i))) / 32767.0f;
      return sound;
    }
    // The size field leaves out the padding byte: a 5-byte chunk moves on by 8 + 5 + 1 = 14.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace trassa::audio
