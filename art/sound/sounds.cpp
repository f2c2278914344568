// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/sound/sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/engine_voice.h"
#include "platform/audio/synth.h"

namespace trassa::art_sound {
namespace {

using audio::Effect;
using audio::synth::AttackDecay;
using audio::synth::AttackHoldRelease;
using audio::synth::Biquad;
using audio::synth::Buffer;
using audio::synth::kTwoPi;
using audio::synth::Noise;
using audio::synth::OnePole;
using audio::synth::Oscillator;

// Every attack takes at least this long, so no sound starts on a step.
constexpr double kMinAttack = 0.0015;

// A sine whose pitch falls (or rises) exponentially from `fromHz` towards
// `toHz` with time constant `glide`, under an attack-decay envelope: the body
// of every impact.
void Thump(Buffer& b, double at, double fromHz, double toHz, double glide, double decay, float gain) {
  const double rate = b.SampleRate();
  double phase = 0.0;
  for (std::size_t i = static_cast<std::size_t>(at * rate); i < b.Size(); ++i) {
    const double t = static_cast<double>(i) / rate - at;
    const double hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
    phase += hz / rate;
    b[i] += gain * AttackDecay(t, 0.003, decay) * static_cast<float>(std::sin(kTwoPi * phase));
  }
}

// Noise between two cut-offs under an attack-decay envelope.
void NoiseBurst(Buffer& b, double at, double lowHz, double highHz, double attack, double decay, float gain,
                std::uint32_t seed) {
  const double rate = b.SampleRate();
  Noise noise(seed);
  Biquad high, low;
  high.HighPass(lowHz, 0.7, rate);
  low.LowPass(highHz, 0.7, rate);
  for (std::size_t i = static_cast<std::size_t>(at * rate); i < b.Size(); ++i) {
    const double t = static_cast<double>(i) / rate - at;
    const float env = AttackDecay(t, std::max(attack, kMinAttack), decay);
    b[i] += gain * env * low.Process(high.Process(noise.Next()));
  }
}

// Noise through a low-pass whose cut-off falls from `fromHz` to `toHz`
// (time constant `glide`): the rumble of a boom, the dust of a fall.
void FallingRumble(Buffer& b, double at, double fromHz, double toHz, double glide, double attack, double decay,
                   float gain, std::uint32_t seed) {
  const double rate = b.SampleRate();
  Noise noise(seed);
  Biquad low;
  for (std::size_t i = static_cast<std::size_t>(at * rate), n = 0; i < b.Size(); ++i, ++n) {
    const double t = static_cast<double>(i) / rate - at;
    if (n % 32 == 0) low.LowPass(toHz + (fromHz - toHz) * std::exp(-t / glide), 0.9, rate);
    b[i] += gain * AttackDecay(t, std::max(attack, kMinAttack), decay) * low.Process(noise.Next());
  }
}

// Breaking glass: shards falling over `spread` seconds, most of them early,
// each a few bright partials ringing out briefly over a tick of noise.
void Glass(Buffer& b, double at, double spread, int shards, float gain, std::uint32_t seed) {
  const double rate = b.SampleRate();
  Noise pick(seed);
  for (int s = 0; s < shards; ++s) {
    const float u = pick.Between(0.0f, 1.0f);
    const double start = at + spread * u * u;
    const float loud = gain * pick.Between(0.35f, 1.0f) * (1.0f - 0.6f * u);
    const double base = pick.Between(2400.0f, 5600.0f);
    const double ring = pick.Between(0.010f, 0.040f);
    const double ratios[] = {1.0, 1.36 + pick.Between(0.0f, 0.14f), 1.9 + pick.Between(0.0f, 0.2f)};
    Noise tick(seed * 31u + static_cast<std::uint32_t>(s));
    Biquad band;
    band.BandPass(base, 4.0, rate);
    const auto first = static_cast<std::size_t>(start * rate);
    const auto last = std::min(b.Size(), first + static_cast<std::size_t>((ring * 6 + 0.01) * rate));
    for (std::size_t i = first; i < last; ++i) {
      const double t = static_cast<double>(i - first) / rate;
      float v = 0.0f;
      for (int k = 0; k < 3; ++k)
        v += static_cast<float>(std::sin(kTwoPi * base * ratios[k] * t)) / static_cast<float>(k + 1) *
             AttackDecay(t, 0.0008, ring / (k + 1));
      v += 1.5f * band.Process(tick.Next()) * AttackDecay(t, 0.0005, 0.004);
      b[i] += loud * v;
    }
  }
}

// One note of the game's little instrument: a narrow pulse, softened, with a
// touch of vibrato once it has sounded a while.  Pitch bends by `bend`
// semitones over the note.
void Note(Buffer& b, double at, double hz, double length, float gain, double bend = 0.0, double duty = 0.3) {
  const double rate = b.SampleRate();
  Oscillator osc;
  Biquad soft;
  soft.LowPass(std::min(2200.0, hz * 5.0), 0.7, rate);
  const double release = 0.07;
  const auto first = static_cast<std::size_t>(at * rate);
  const auto last = std::min(b.Size(), first + static_cast<std::size_t>((length + release) * rate));
  for (std::size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i - first) / rate;
    const double vibrato = t > 0.15 ? 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, (t - 0.15) / 0.2) : 0.0;
    const double semis = bend * std::min(1.0, t / length);
    osc.SetFrequency(hz * std::pow(2.0, semis / 12.0) * (1.0 + vibrato), rate);
    const float env = AttackHoldRelease(t, 0.01, std::max(0.0, length - 0.01), release);
    const float tone = 0.6f * osc.Pulse(duty) + 0.4f * osc.Triangle();
    b[i] += gain * env * soft.Process(tone);
    osc.Advance();
  }
}

// A short wail: a soft square sweeping up and down between two pitches.
void Siren(Buffer& b, double at, double length, double lowHz, double highHz, double cycle, float gain) {
  const double rate = b.SampleRate();
  Oscillator osc;
  Biquad soft;
  soft.LowPass(2000.0, 0.7, rate);
  const auto first = static_cast<std::size_t>(at * rate);
  const auto last = std::min(b.Size(), first + static_cast<std::size_t>(length * rate));
  for (std::size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i - first) / rate;
    const double sweep = 0.5 - 0.5 * std::cos(kTwoPi * t / cycle);
    osc.SetFrequency(lowHz + (highHz - lowHz) * sweep, rate);
    const float env = AttackHoldRelease(t, 0.03, length - 0.25, 0.22);
    b[i] += gain * env * soft.Process(0.3f * osc.Pulse(0.5) + 0.7f * osc.Triangle());
    osc.Advance();
  }
}

// Modes of a struck object: partials of given frequencies and decay times.
void Knock(Buffer& b, double at, std::initializer_list<std::pair<double, double>> modes, float gain) {
  const double rate = b.SampleRate();
  const auto first = static_cast<std::size_t>(at * rate);
  int k = 0;
  for (const auto& [hz, decay] : modes) {
    const float loud = gain / static_cast<float>(1 + k++);
    for (std::size_t i = first; i < b.Size(); ++i) {
      const double t = static_cast<double>(i - first) / rate;
      if (t > decay * 8) break;
      b[i] += loud * AttackDecay(t, 0.0008, decay) * static_cast<float>(std::sin(kTwoPi * hz * t));
    }
  }
}

// The same small room behind every sound: four damped combs and two
// all-passes (a plain Schroeder reverberator).  The combs are short, so
// the first reflections fuse with the sound instead of echoing it.
void Room(Buffer& b, float wet) {
  const double rate = b.SampleRate();
  const double combTimes[] = {0.0113, 0.0137, 0.0163, 0.0191};
  const double allTimes[] = {0.005, 0.0017};
  std::vector<float> dry(b.Samples().begin(), b.Samples().end());
  std::vector<float> sum(dry.size(), 0.0f);
  for (double time : combTimes) {
    const auto d = static_cast<std::size_t>(time * rate);
    std::vector<float> line(d, 0.0f);
    float damp = 0.0f;
    for (std::size_t i = 0; i < dry.size(); ++i) {
      const float out = line[i % d];
      damp += 0.35f * (out - damp);
      line[i % d] = dry[i] + 0.6f * damp;
      sum[i] += out * 0.25f;
    }
  }
  for (double time : allTimes) {
    const auto d = static_cast<std::size_t>(time * rate);
    std::vector<float> line(d, 0.0f);
    for (std::size_t i = 0; i < sum.size(); ++i) {
      const float delayed = line[i % d];
      const float in = sum[i];
      line[i % d] = in + 0.5f * delayed;
      sum[i] = delayed - 0.5f * in;
    }
  }
  for (std::size_t i = 0; i < dry.size(); ++i) b[i] = dry[i] + wet * sum[i];
}

// Every effect ends the same way: the room (less of it behind the small
// sounds of the launcher), a level of its own, a fade.
constexpr float kRoom = 0.3f;
constexpr float kSmallRoom = 0.1f;

std::vector<float> Finish(Buffer& b, float peak, float room = kRoom) {
  Room(b, room);
  b.Normalize(peak);
  b.FadeOut(0.04);
  return b.Take();
}

constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kG4 = 392.00, kFs4 = 369.99, kF4 = 349.23, kE4 = 329.63;

std::vector<float> Crash(double rate) {
  Buffer b(0.95, rate);
  Thump(b, 0.0, 120, 45, 0.05, 0.11, 1.0f);
  NoiseBurst(b, 0.0, 120, 2200, 0.002, 0.07, 0.8f, 11);
  Knock(b, 0.004, {{310, 0.05}, {735, 0.03}}, 0.25f);  // the car's body
  Glass(b, 0.02, 0.45, 30, 0.22f, 12);
  return Finish(b, 0.55f);
}

std::vector<float> PoliceCrash(double rate) {
  Buffer b(1.6, rate);
  Thump(b, 0.0, 100, 34, 0.07, 0.2, 1.0f);
  NoiseBurst(b, 0.0, 90, 1800, 0.002, 0.12, 0.9f, 21);
  Knock(b, 0.004, {{240, 0.08}, {560, 0.05}, {1130, 0.02}}, 0.3f);
  Glass(b, 0.02, 0.55, 38, 0.24f, 22);
  Siren(b, 0.18, 0.95, 620, 980, 0.5, 0.2f);
  return Finish(b, 0.6f);
}

std::vector<float> Explosion(double rate) {
  Buffer b(1.8, rate);
  NoiseBurst(b, 0.0, 900, 6000, 0.001, 0.018, 0.6f, 31);  // the crack
  Thump(b, 0.0, 75, 28, 0.12, 0.38, 1.0f);                 // the boom
  FallingRumble(b, 0.0, 1400, 120, 0.25, 0.01, 0.45, 1.1f, 32);
  NoiseBurst(b, 0.25, 200, 1200, 0.02, 0.2, 0.25f, 33);     // debris settling
  return Finish(b, 0.6f);
}

std::vector<float> PitFall(double rate) {
  Buffer b(1.4, rate);
  // The wheel drops in at once (a dull, earthy knock), a falling whistle,
  // then the thud at the bottom and the dust.
  const double fall = 0.5;
  Thump(b, 0.0, 110, 45, 0.04, 0.09, 0.8f);
  NoiseBurst(b, 0.0, 100, 1400, 0.002, 0.06, 0.6f, 40);
  Buffer whistle(fall + 0.1, rate);
  Oscillator osc;
  for (std::size_t i = 0; i < whistle.Size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    osc.SetFrequency(260 + 700 * std::exp(-t / 0.22), rate);
    whistle[i] = AttackHoldRelease(t, 0.02, fall - 0.1, 0.12) * (0.7f * osc.Sine() + 0.3f * osc.Triangle());
    osc.Advance();
  }
  b.Add(whistle, 0.03, 0.22f);
  Thump(b, fall, 90, 38, 0.05, 0.16, 1.0f);
  FallingRumble(b, fall, 1600, 250, 0.2, 0.01, 0.25, 0.7f, 41);
  for (int k = 0; k < 5; ++k) NoiseBurst(b, fall + 0.12 + 0.09 * k, 900, 2500, 0.001, 0.01, 0.12f, 42 + k);
  return Finish(b, 0.55f);
}

std::vector<float> Shot(double rate) {
  Buffer b(0.35, rate);
  NoiseBurst(b, 0.0, 2500, 11000, 0.0005, 0.010, 0.9f, 51);
  NoiseBurst(b, 0.0, 700, 2200, 0.001, 0.03, 0.5f, 52);
  Thump(b, 0.0, 200, 95, 0.02, 0.03, 0.5f);
  NoiseBurst(b, 0.01, 300, 3500, 0.005, 0.06, 0.12f, 53);
  return Finish(b, 0.45f);
}

std::vector<float> BarrierHit(double rate) {
  Buffer b(0.4, rate);
  Knock(b, 0.0, {{430, 0.06}, {985, 0.035}, {1640, 0.02}}, 1.0f);
  NoiseBurst(b, 0.0, 1200, 4500, 0.0005, 0.004, 0.5f, 61);
  return Finish(b, 0.4f);
}

std::vector<float> FinishFanfare(double rate) {
  Buffer b(1.55, rate);
  Note(b, 0.00, kG4, 0.11, 1.0f);
  Note(b, 0.13, kC5, 0.11, 1.0f);
  Note(b, 0.26, kE5, 0.11, 1.0f);
  Note(b, 0.40, kG5, 0.75, 1.0f);
  Note(b, 0.40, kE5, 0.75, 0.45f);  // the last one as a chord
  Note(b, 0.40, kC5, 0.75, 0.35f);
  return Finish(b, 0.35f);
}

std::vector<float> GameOver(double rate) {
  Buffer b(2.1, rate);
  Note(b, 0.00, kG4, 0.28, 1.0f, 0.0, 0.45);
  Note(b, 0.32, kFs4, 0.28, 1.0f, 0.0, 0.45);
  Note(b, 0.64, kF4, 0.28, 1.0f, 0.0, 0.45);
  Note(b, 0.96, kE4, 0.85, 1.0f, -1.0, 0.45);  // the last one sinks
  Note(b, 0.96, kE4 / 2, 0.85, 0.4f, -1.0, 0.45);
  return Finish(b, 0.35f);
}

std::vector<float> ButtonEnter(double rate) {
  Buffer b(0.12, rate);
  Knock(b, 0.0, {{1900, 0.006}, {3100, 0.003}}, 1.0f);
  return Finish(b, 0.1f, kSmallRoom);
}

std::vector<float> ButtonClick(double rate) {
  Buffer b(0.16, rate);
  Knock(b, 0.0, {{880, 0.012}, {2150, 0.005}}, 1.0f);
  Thump(b, 0.0, 320, 220, 0.01, 0.018, 0.5f);
  NoiseBurst(b, 0.0, 1800, 6000, 0.0005, 0.003, 0.3f, 71);
  return Finish(b, 0.22f, kSmallRoom);
}

std::vector<float> WindowClose(double rate) {
  Buffer b(0.6, rate);
  Oscillator osc;
  for (std::size_t i = 0; i < b.Size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    osc.SetFrequency(170 + 560 * std::exp(-t / 0.16), rate);
    b[i] = AttackHoldRelease(t, 0.015, 0.2, 0.25) * (0.6f * osc.Sine() + 0.4f * osc.Triangle());
    osc.Advance();
  }
  FallingRumble(b, 0.0, 3000, 300, 0.15, 0.02, 0.15, 0.15f, 81);
  return Finish(b, 0.22f, kSmallRoom);
}

// A camera's shutter: a crisp click as it opens, the rustle of its blades,
// and a second, softer click as it closes.
std::vector<float> Screenshot(double rate) {
  Buffer b(0.22, rate);
  NoiseBurst(b, 0.0, 2600, 9000, 0.0005, 0.004, 0.8f, 91);
  Knock(b, 0.0, {{1450, 0.008}, {2950, 0.004}}, 0.8f);
  NoiseBurst(b, 0.005, 1500, 6000, 0.004, 0.03, 0.18f, 92);
  NoiseBurst(b, 0.075, 2200, 8000, 0.0005, 0.003, 0.5f, 93);
  Knock(b, 0.075, {{1150, 0.007}, {2400, 0.004}}, 0.55f);
  return Finish(b, 0.24f, kSmallRoom);
}

}  // namespace

std::vector<float> RenderEffect(Effect effect, double rate) {
  switch (effect) {
    case Effect::kCrash: return Crash(rate);
    case Effect::kPoliceCrash: return PoliceCrash(rate);
    case Effect::kExplosion: return Explosion(rate);
    case Effect::kPitFall: return PitFall(rate);
    case Effect::kShot: return Shot(rate);
    case Effect::kBarrierHit: return BarrierHit(rate);
    case Effect::kFinish: return FinishFanfare(rate);
    case Effect::kGameOver: return GameOver(rate);
    case Effect::kButtonEnter: return ButtonEnter(rate);
    case Effect::kButtonClick: return ButtonClick(rate);
    case Effect::kWindowClose: return WindowClose(rate);
    case Effect::kScreenshot: return Screenshot(rate);
  }
  return {};
}

std::vector<float> RenderEngineRide(double rate) {
  struct Leg {
    double seconds;
    bool throttle;
    audio::SpeedTier tier;
  };
  using audio::SpeedTier;
  const Leg ride[] = {{1.0, false, SpeedTier::kNormal},  {1.5, true, SpeedTier::kNormal},
                      {1.5, false, SpeedTier::kNormal},  {1.0, true, SpeedTier::kFast},
                      {1.0, true, SpeedTier::kFastest},  {1.0, false, SpeedTier::kFastest}};
  audio::EngineVoice engine(rate);
  engine.SetRunning(true);
  std::vector<float> out;
  for (const Leg& leg : ride) {
    engine.SetLoad(leg.throttle, leg.tier);
    std::vector<float> part(static_cast<std::size_t>(leg.seconds * rate));
    engine.Render(part);
    out.insert(out.end(), part.begin(), part.end());
  }
  engine.SetRunning(false);
  std::vector<float> tail(static_cast<std::size_t>(0.2 * rate));
  engine.Render(tail);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

}  // namespace trassa::art_sound
