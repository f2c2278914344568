// SPDX-License-Identifier: GPL-3.0-or-later
// Every effect rendered: its length, its level, sound wherever it is due,
// quiet at both ends, the same at every render, and the file the build
// embedded holds exactly it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/sound/sounds.h"
#include "platform/audio/effects.h"
#include "platform/audio/wav.h"
#include "tests/audio/signal.h"

namespace trassa::audio {
namespace {

using testing::Peak;
using testing::Rms;

constexpr double kRate = kSampleRate;

struct EffectCase {
  Effect effect;
  double minSeconds, maxSeconds;  // the whole sound
  double soundingSeconds;         // from the start, no 10 ms without sound
  float minPeak;                  // loud enough to be heard over the engine
};

const EffectCase kCases[] = {
    {Effect::kCrash, 0.5, 1.2, 0.45, 0.5f},          {Effect::kPoliceCrash, 0.9, 2.0, 1.0, 0.55f},
    {Effect::kExplosion, 1.0, 2.2, 1.0, 0.55f},      {Effect::kPitFall, 0.8, 1.6, 0.9, 0.5f},
    {Effect::kShot, 0.1, 0.4, 0.08, 0.4f},           {Effect::kBarrierHit, 0.1, 0.5, 0.12, 0.35f},
    {Effect::kFinish, 0.9, 1.8, 1.15, 0.35f},        {Effect::kGameOver, 1.2, 2.4, 1.7, 0.35f},
    {Effect::kButtonEnter, 0.01, 0.15, 0.01, 0.05f}, {Effect::kButtonClick, 0.02, 0.2, 0.02, 0.12f},
    {Effect::kWindowClose, 0.3, 0.8, 0.4, 0.12f},    {Effect::kScreenshot, 0.1, 0.3, 0.01, 0.12f},
};

std::string NameOf(Effect e) { return std::string(FileOf(e)); }

class Effects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(Effects, LengthLevelAndNoGapWhereTheSoundIsDue) {
  const EffectCase& c = GetParam();
  const std::vector<float> s = art_sound::RenderEffect(c.effect, kRate);
  const double seconds = static_cast<double>(s.size()) / kRate;
  EXPECT_GE(seconds, c.minSeconds);
  EXPECT_LE(seconds, c.maxSeconds);
  EXPECT_GE(Peak(s), c.minPeak);
  EXPECT_LE(Peak(s), 0.8f);  // well below full scale, room for the engine and a second effect
  const auto window = static_cast<std::size_t>(0.01 * kRate);
  for (std::size_t at = 0; at + window <= static_cast<std::size_t>(c.soundingSeconds * kRate); at += window)
    EXPECT_GT(Rms(std::span(s).subspan(at, window)), 0.002f) << "silent at " << at / kRate << " s";
  // No step at either end: it starts from silence and fades out.
  EXPECT_LT(std::fabs(s.front()), 0.01f);
  EXPECT_LT(Peak(std::span(s).last(48)), 0.002f);
  EXPECT_EQ(art_sound::RenderEffect(c.effect, kRate), s);  // the seed is the recipe's own
  // No DC offset: it would step at the sound's start and end in the mix.
  EXPECT_LT(std::fabs(testing::Mean(s)), 0.005f);
}

TEST_P(Effects, TheBuiltFileHoldsTheRecipe) {
  const EffectCase& c = GetParam();
  std::ifstream in(std::string(TRASSA_SOUND_DIR) + "/" + NameOf(c.effect), std::ios::binary);
  ASSERT_TRUE(in) << NameOf(c.effect);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto wav = DecodeWav(bytes);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->sampleRate, kSampleRate);
  const std::vector<float> s = art_sound::RenderEffect(c.effect, kRate);
  ASSERT_EQ(wav->samples.size(), s.size());
  for (std::size_t i = 0; i < s.size(); ++i) ASSERT_NEAR(wav->samples[i], s[i], 1.0 / 32767) << i;
}

INSTANTIATE_TEST_SUITE_P(All, Effects, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = NameOf(info.param.effect);
  name = name.substr(0, name.size() - 4);
  std::erase(name, '_');
  return name;
});

// The crash that is heard over the engine: the police one the heavier.
TEST(EffectsTogether, ThePoliceCrashIsHeavierThanTheCrash) {
  const std::vector<float> crash = art_sound::RenderEffect(Effect::kCrash, kRate);
  const std::vector<float> police = art_sound::RenderEffect(Effect::kPoliceCrash, kRate);
  EXPECT_GT(Rms(police), Rms(crash));
  EXPECT_GT(police.size(), crash.size());
}

}  // namespace
}  // namespace trassa::audio
