// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The WAV files the game's sounds are built into: 16-bit PCM, one channel.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace trassa::audio {

struct WavSound {
  int sampleRate = 0;
  std::vector<float> samples;  // -1..1
};

// The file's bytes for the samples (clamped to -1..1, rounded to 16 bits).
std::string EncodeWav(std::span<const float> samples, int sampleRate);
// The sound in a file of that form (16-bit PCM mono, any sample rate);
// nothing for any other content, whatever its length.
std::optional<WavSound> DecodeWav(std::span<const unsigned char> bytes);

}  // namespace trassa::audio
