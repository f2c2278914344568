// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of one program: the mixer, fed with the program's embedded
// effects, played on SDL's default audio device.
//
// Never in the way: when there is no device, or it is busy, or it fails
// (now or later), the program is silent and one line goes to standard
// error; nothing else changes, and every event is still accepted.
//
// The mute key F2 and the volume keys F3 (down) and F4 (up, both by
// kVolumeStep) work in every window of the program (no command of the game
// uses them); mute and volume come from the player's settings file, a change
// is saved there at once and the sound follows it at once, the engine and
// every effect alike.  The volume keys leave the mute as it is.
//
// For tests, TRASSA_SOUND_TRACE names a folder: the program then writes
// <program>-<pid>.trace there when it ends (what it played, and where in
// its output), and with SDL's disk driver its output goes to
// <program>-<pid>.raw beside it (16-bit mono at kSampleRate).
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_events.h"
#include "platform/embed/embedded_file.h"

namespace trassa::audio {

class Speaker final : public SoundEvents {
 public:
  // `program` names the program in messages and traces ("level_1");
  // `sounds` are its embedded effect files (kEffectFiles names).
  Speaker(std::string_view program, std::span<const EmbeddedFile> sounds);
  ~Speaker() override;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // A device plays the sound (false: silent from the start or since it failed).
  bool Playing() const { return device_ != 0 && !lost_.load(); }
  bool Muted() const { return muted_; }
  // The samples a device buffer holds (its share of the delay), 0 without one.
  int BufferFrames() const { return bufferFrames_; }
  // The mute key's action: flips mute and saves it.
  void ToggleMute();
  // The volume keys' action: the volume by `step` (kept within 0..100), saved.
  void ChangeVolume(int step);
  int Volume() const { return volume_; }
  static constexpr int kVolumeStep = 10;

  void EngineLoad(bool throttle, SpeedTier tier) override;
  void Crash(bool police) override;
  void Explosion() override;
  void PitFall() override;
  void Shot() override;
  void BarrierHit() override;
  void Finish() override;
  void GameOver() override;
  void Pause() override;
  void Resume() override;
  void ButtonEnter() override;
  void ButtonClick() override;
  void WindowClose() override;
  void Screenshot() override;
  void Stop() override;

  // The mixer (tests read what it was given).
  const Mixer& GetMixer() const { return mixer_; }

  // SDL's event watch calls this for every event: the mute key, and a
  // device that went away.
  void Watched(const void* event);

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  void Open();
  void Fail(const std::string& what);
  void Play(Effect effect);
  void Note(std::string_view what);
  void WriteTrace();

  std::string program_;
  Mixer mixer_;
  std::uint32_t device_ = 0;
  bool audioStarted_ = false;
  bool watching_ = false;
  bool stopped_ = false;
  bool muted_ = false;
  int volume_ = 0;
  int bufferFrames_ = 0;
  bool engineNoted_ = false;
  bool throttleNoted_ = false;
  std::atomic<bool> lost_{false};
  std::atomic<bool> reported_{false};
  std::string traceFolder_;
  std::vector<std::string> traceLines_;
};

}  // namespace trassa::audio
