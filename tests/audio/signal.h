// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements on rendered sound, for the tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace trassa::audio::testing {

inline float Peak(std::span<const float> x) {
  float p = 0.0f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

inline float Mean(std::span<const float> x) {
  if (x.empty()) return 0.0f;
  double sum = 0.0;
  for (float v : x) sum += v;
  return static_cast<float>(sum / static_cast<double>(x.size()));
}

inline float Rms(std::span<const float> x) {
  if (x.empty()) return 0.0f;
  double sum = 0.0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

// The largest step between neighbouring samples: a click shows as a step far
// above what the sound's own waveform makes.
inline float LargestStep(std::span<const float> x) {
  float step = 0.0f;
  for (std::size_t i = 1; i < x.size(); ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

// The strongest frequency from `lowHz` to `highHz` (steps of 0.25 Hz), by a
// Goertzel filter at each: the fundamental of a tone whose first harmonic
// leads.
inline double StrongestFrequency(std::span<const float> x, double rate, double lowHz, double highHz) {
  double best = lowHz, bestPower = -1.0;
  for (double hz = lowHz; hz <= highHz; hz += 0.25) {
    const double coefficient = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
      const double s = v + coefficient * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = hz;
    }
  }
  return best;
}

}  // namespace trassa::audio::testing
