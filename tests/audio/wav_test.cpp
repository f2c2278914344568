// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/wav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trassa::audio {
namespace {

// Round-trips samples through EncodeWav and DecodeWav, with Bytes turning the encoded string into
// the byte vector the decoder takes, then damages one good file in several ways and expects no
// value back.
std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Wav, RoundTripWithinOneStep) {
  // 2.0 is out of range and must come back as 1.0, within one 16-bit step.
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.123456f, 2.0f};
  const auto wav = DecodeWav(Bytes(EncodeWav(samples, 48000)));
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->sampleRate, 48000);
  ASSERT_EQ(wav->samples.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_NEAR(wav->samples[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0 / 32767) << i;
}

// Anything but our own form is refused, whatever is cut or changed.
TEST(Wav, RefusesWhatIsNotOurs) {
  const std::string good = EncodeWav(std::vector<float>(10, 0.25f), 48000);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string stereo = good;
  // Offsets follow the usual 44-byte WAV header: 20 format, 22 channels, 34 bits per sample, 40
  // data size.
  stereo[22] = 2;
  std::string eightBit = good;
  eightBit[34] = 8;
  std::string notPcm = good;
  notPcm[20] = 3;
  std::string longData = good;
  // Ten 16-bit samples take 20 bytes; a low size byte of 255 claims more than the file holds.
  longData[40] = static_cast<char>(0xFF);
  std::string noRiff = good;
  noRiff[0] = 'X';
  const Case cases[] = {{"empty", ""},          {"header only", good.substr(0, 12)}, {"cut in the data", good.substr(0, 50)},
                        {"stereo", stereo},      {"eight bits", eightBit},            {"not PCM", notPcm},
                        {"data past the end", longData}, {"no RIFF", noRiff}};
  for (const Case& c : cases) EXPECT_FALSE(DecodeWav(Bytes(c.bytes)).has_value()) << c.name;
}

}  // namespace
}  // namespace trassa::audio
