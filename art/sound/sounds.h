// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound effects, made from the synthesis blocks of
// platform/audio: each effect is a recipe with its own fixed seed, so every
// build renders the same samples.  One style throughout: short, rounded
// attacks, plain oscillators and filtered noise, and the same small room
// behind every sound.
#include <vector>

#include "platform/audio/effects.h"

namespace trassa::art_sound {

// The samples of an effect at `sampleRate`, -1..1, starting and ending at
// silence.
std::vector<float> RenderEffect(audio::Effect effect, double sampleRate);

// For listening and for the spectrograms: the live engine recorded through
// a scripted ride (cruise, throttle, release; then the three tiers).
std::vector<float> RenderEngineRide(double sampleRate);

}  // namespace trassa::art_sound
