// SPDX-License-Identifier: GPL-3.0-or-later
// The build's sound generator: renders every effect of the game, and the
// engine's scripted ride for listening, as 16-bit mono WAV files.
// Usage: render_sounds OUTPUT_FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "art/sound/sounds.h"
#include "platform/audio/effects.h"
#include "platform/audio/wav.h"

namespace {

bool Write(const std::string& path, const std::vector<float>& samples) {
  const std::string bytes = trassa::audio::EncodeWav(samples, trassa::audio::kSampleRate);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "render_sounds: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_sounds OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (int i = 0; i < trassa::audio::kEffectCount; ++i) {
    const auto effect = static_cast<trassa::audio::Effect>(i);
    ok &= Write(folder + "/" + std::string(trassa::audio::FileOf(effect)),
                trassa::art_sound::RenderEffect(effect, trassa::audio::kSampleRate));
  }
  ok &= Write(folder + "/engine_ride.wav", trassa::art_sound::RenderEngineRide(trassa::audio::kSampleRate));
  return ok ? 0 : 1;
}
