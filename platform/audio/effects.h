// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound effects by name, and the file each is built into.  The
// engine is not among them: it is synthesised while it plays.
#include <array>
#include <optional>
#include <string_view>

namespace trassa::audio {

enum class Effect {
  kCrash,        // a car or the barrier hit: a dull thump and breaking glass
  kPoliceCrash,  // the police car hit: heavier, with a short siren
  kExplosion,    // the barrier blown up: a low boom
  kPitFall,      // into the pit: a falling whistle and an earthy thud
  kShot,         // the fire key: a crisp crack
  kBarrierHit,   // a shot that hit the barrier: a wooden knock
  kFinish,       // the finish: a short fanfare
  kGameOver,     // the life bar is empty: a falling phrase
  kButtonEnter,  // the pointer over a launcher button: a faint tick
  kButtonClick,  // a launcher button clicked: a soft click
  kWindowClose,  // the launcher closing: a soft falling sweep
  kScreenshot,   // a screenshot saved: a camera's shutter, in every program
};

inline constexpr int kEffectCount = 12;

// The embedded file of each effect, 16-bit mono WAV ("crash.wav").
inline constexpr std::array<std::string_view, kEffectCount> kEffectFiles = {
    "crash.wav",  "police_crash.wav", "explosion.wav",    "pit_fall.wav",     "shot.wav",         "barrier_hit.wav",
    "finish.wav", "game_over.wav",    "button_enter.wav", "button_click.wav", "window_close.wav", "screenshot.wav"};

inline std::string_view FileOf(Effect effect) { return kEffectFiles[static_cast<int>(effect)]; }

inline std::optional<Effect> EffectOfFile(std::string_view file) {
  for (int i = 0; i < kEffectCount; ++i)
    if (kEffectFiles[i] == file) return static_cast<Effect>(i);
  return std::nullopt;
}

// The sample rate of every sound of the game, in samples a second.
inline constexpr int kSampleRate = 48000;

}  // namespace trassa::audio
