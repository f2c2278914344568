// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game tells its sound: named moments of the race and of the
// launcher, nothing more.  Game code holds a SoundEvents& and raises these;
// it never learns whether a device plays them, and nothing it asks depends on
// the answer.  Every call returns at once (the one exception is Stop, at the
// very end of a program), never fails and never throws.
//
// The calls come from the program's main thread (the level's tick thread,
// the launcher's event loop).
//
// The events are named after the race's and the launcher's moments, not as
// generic "play sound n" calls, and that is on purpose: this interface is
// the whole contract between the game and its sound.  Which recipe a moment
// sounds, how loud, and the engine voice that follows the throttle and the
// tier from tick to tick all stay in platform/audio, so game code holds no
// sound state, no timing and no device; a generic call would move exactly
// that into game code.  No other rule of the game lives here: the events say
// what happened, never what the game does about it.
namespace trassa::audio {

// The race's speed tier as the frame-rate rule chose it last.
enum class SpeedTier { kNormal, kFast, kFastest };

class SoundEvents {
 public:
  virtual ~SoundEvents() = default;

  // The race: once a tick while it runs, whether the throttle is held and
  // the tier in force.  The engine follows it; without these calls (no
  // frames) it falls quiet by itself.
  virtual void EngineLoad(bool /*throttle*/, SpeedTier /*tier*/) {}
  // The obstacle was hit (police: the car that costs double).
  virtual void Crash(bool /*police*/) {}
  // The shot-down barrier blows up.
  virtual void Explosion() {}
  // The motorcycle rode into the pit.
  virtual void PitFall() {}
  // The fire key launched (or re-aimed) the projectile.
  virtual void Shot() {}
  // The projectile hit the barrier without blowing it up.
  virtual void BarrierHit() {}
  // The finish distance was reached.
  virtual void Finish() {}
  // The life bar ran out.
  virtual void GameOver() {}
  // The race stands still (the engine falls silent) and goes on again.
  virtual void Pause() {}
  virtual void Resume() {}

  // The launcher.
  virtual void ButtonEnter() {}
  virtual void ButtonClick() {}
  // The window starts closing.
  virtual void WindowClose() {}

  // Every program: a screenshot was saved.
  virtual void Screenshot() {}

  // The program is about to end: what still sounds fades out, and the call
  // returns once that is done (a fraction of a second at most).  Later
  // events are ignored.
  virtual void Stop() {}
};

// Raises nothing anywhere: the sound of tests and of a program without one.
SoundEvents& Silence();

}  // namespace trassa::audio
