// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/speaker.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/audio/wav.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"

namespace trassa::audio {
namespace {

// Turns game events into sound through an SDL audio device, and keeps the player's mute and
// volume. Event methods stamp the moment and pass it to the mixer, and SDL's audio thread pulls
// samples out of that mixer through Callback. Key presses and the loss of the device arrive
// through an SDL event watch instead, on the thread that pushed them. The constructor loads sounds
// and settings before it opens the device; Stop undoes this in reverse, and stopped_ then turns
// later events away. With tracing on, notes gather in memory and are written once, at the end.
constexpr int kBufferFrames = 256;  // 5.3 ms at 48 kHz
constexpr SDL_Keycode kMuteKey = SDLK_F2;
constexpr SDL_Keycode kVolumeDownKey = SDLK_F3;
constexpr SDL_Keycode kVolumeUpKey = SDLK_F4;
// Stop: effects may sound on this long, then everything fades.
constexpr auto kDrainLimit = std::chrono::milliseconds(120);
// Follows kDrainLimit, so the two waits in Stop add up to about 160 ms at most.
constexpr auto kFadeLimit = std::chrono::milliseconds(40);

// Events and mixed buffers are both stamped from this clock, so their difference is a real delay.
// A steady clock does not jump when the system time is set.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ALSA writes its own complaints (a machine without a sound card gives a
// dozen lines) to standard error.  SDL loads the library itself; loading it
// here first gives the same instance, whose complaints then go nowhere.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  // A library without this symbol is left as it is; only its messages would then still appear.
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsa);
  // Kept loaded: the handler stays installed for the program's life.
}

// The cast comes before the division, so the result keeps its fraction: with a maximum of 100,
// volume 70 gives 0.7, where whole numbers would give 0. Mute wins over any volume.
float GainOf(bool muted, int volume) { return muted ? 0.0f : static_cast<float>(volume) / sys::kMaxVolume; }

// SDL ignores what an event watch returns, so the event still reaches the program's own loop.
int WatchEvents(void* self, SDL_Event* event) {
  static_cast<Speaker*>(self)->Watched(event);
  return 1;
}

// Tests `done` before the first sleep, so a condition already met costs no wait. It returns in the
// same way on success and on timeout.
template <typename Done>
void WaitUntil(Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

Speaker::Speaker(std::string_view program, std::span<const EmbeddedFile> sounds) : program_(program) {
  // A file with an unknown name, undecodable content or another sample rate is passed over, and
  // the rest still load. The rate has to match because nothing here resamples.
  for (const EmbeddedFile& file : sounds) {
    const auto effect = EffectOfFile(file.name);
    if (!effect) continue;
    auto wav = DecodeWav({file.data, file.size});
    if (wav && wav->sampleRate == kSampleRate) mixer_.SetSound(*effect, std::move(wav->samples));
  }
  const sys::Settings settings = sys::LoadSettings();
  muted_ = settings.muted;
  volume_ = settings.volume;
  mixer_.SetGain(GainOf(muted_, volume_));

  // An empty variable counts as unset. The output name must be in the environment before Open,
  // since SDL's disk driver reads it when the device is opened.
  if (const char* trace = std::getenv("TRASSA_SOUND_TRACE"); trace != nullptr && *trace != '\0') {
    traceFolder_ = trace;
    mixer_.RecordStarts();
    const std::string base = traceFolder_ + "/" + program_ + "-" + std::to_string(getpid());
    setenv("SDL_DISKAUDIOFILE", (base + ".raw").c_str(), 1);
  }

  // The mute key works with or without a device.
  SDL_AddEventWatch(WatchEvents, this);
  watching_ = true;
  // Comes last because it starts the audio thread, which reads the mixer's sounds and gain.
  Open();
}

// Covers a program that never called Stop; after an earlier Stop this returns at once.
Speaker::~Speaker() { Stop(); }

void Speaker::Open() {
  // SDL's own notes on the audio drivers (the disk driver announces itself)
  // would be more lines; our one line says what matters.
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
  // Must precede the SDL audio start, which may already probe ALSA and provoke its messages.
  SilenceAlsa();
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Trassa");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, program_.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Fail(SDL_GetError());
    return;
  }
  // Set only after success, so Stop shuts the subsystem down exactly when it was started here,
  // even if opening the device fails next.
  audioStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &Speaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to what the device wants, so the mixer
  // always sees one format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Fail(SDL_GetError());
    return;
  }
  bufferFrames_ = have.samples;
  Note("device " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " rate " +
       std::to_string(have.freq) + " buffer " + std::to_string(have.samples));
  // SDL opens a device paused; callbacks begin with this call.
  SDL_PauseAudioDevice(device_, 0);
}

void Speaker::Fail(const std::string& what) {
  // The exchange lets just the first failure print, even if two threads report at once.
  if (reported_.exchange(true)) return;
  std::fprintf(stderr, "trassa: %s: no sound (%s)\n", program_.c_str(), what.empty() ? "no audio device" : what.c_str());
}

void Speaker::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto& speaker = *static_cast<Speaker*>(self);
  // SDL counts bytes and the mixer counts 16-bit samples: 512 bytes are 256 samples.
  speaker.mixer_.Mix({reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2}, Now());
}

// Runs on whichever thread pushed the event: the key on the program's
// thread, a lost device on SDL's audio thread.
void Speaker::Watched(const void* raw) {
  const auto& event = *static_cast<const SDL_Event*>(raw);
  // A held key sends further key-down events marked as repeats. Skipping them makes one press one
  // step, and keeps a held F2 from flickering the mute.
  const bool pressed = event.type == SDL_KEYDOWN && event.key.repeat == 0;
  if (pressed && event.key.keysym.sym == kMuteKey) {
    ToggleMute();
  } else if (pressed && (event.key.keysym.sym == kVolumeDownKey || event.key.keysym.sym == kVolumeUpKey)) {
    ChangeVolume(event.key.keysym.sym == kVolumeUpKey ? kVolumeStep : -kVolumeStep);
  } else if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0 && device_ != 0 &&
             event.adevice.which == device_) {
    // Only the flag changes here; device_ keeps its number so that Stop can still close it.
    lost_ = true;
    Fail("the audio device went away");
  }
}

void Speaker::ToggleMute() {
  muted_ = !muted_;
  mixer_.SetGain(GainOf(muted_, volume_));
  // The lambda takes a copy, so it needs nothing from this object whenever it runs.
  const bool muted = muted_;
  // The program's settings writer saves it: F2 never waits for the disk.
  sys::ChangeSettings([muted](sys::Settings& s) { s.muted = muted; });
  Note(muted ? "mute" : "unmute");
}

void Speaker::ChangeVolume(int step) {
  // A step past either end stops there: 95 + 10 becomes 100.
  volume_ = std::clamp(volume_ + step, 0, sys::kMaxVolume);
  mixer_.SetGain(GainOf(muted_, volume_));
  const int volume = volume_;
  sys::ChangeSettings([volume](sys::Settings& s) { s.volume = volume; });
  Note("volume " + std::to_string(volume));
}

void Speaker::Play(Effect effect) {
  if (stopped_) return;
  // Taken before the mixer is called, so the trace can show the delay from the event to its
  // mixing.
  const std::int64_t stamp = Now();
  mixer_.Play(effect, stamp);
}

void Speaker::Note(std::string_view what) {
  // Without a trace folder no text is built. Otherwise lines stay in memory, so no file is written
  // while the game runs.
  if (traceFolder_.empty()) return;
  traceLines_.push_back(std::string(what) + " at " + std::to_string(mixer_.SamplesMixed()) + " ns " +
                        std::to_string(Now()));
}

void Speaker::EngineLoad(bool throttle, SpeedTier tier) {
  if (stopped_) return;
  mixer_.SetEngineLoad(throttle, tier);
  // This is called every tick, so only the first call and changes of the throttle are noted; a
  // change of tier alone leaves no line.
  if (!engineNoted_ || throttle != throttleNoted_) Note(throttle ? "engine throttle" : "engine cruise");
  engineNoted_ = true;
  throttleNoted_ = throttle;
}

void Speaker::Crash(bool police) { Play(police ? Effect::kPoliceCrash : Effect::kCrash); }
void Speaker::Explosion() { Play(Effect::kExplosion); }
void Speaker::PitFall() { Play(Effect::kPitFall); }
void Speaker::Shot() { Play(Effect::kShot); }
void Speaker::BarrierHit() { Play(Effect::kBarrierHit); }
void Speaker::Finish() { Play(Effect::kFinish); }
void Speaker::ButtonEnter() { Play(Effect::kButtonEnter); }
void Speaker::ButtonClick() { Play(Effect::kButtonClick); }
void Speaker::WindowClose() { Play(Effect::kWindowClose); }
void Speaker::Screenshot() { Play(Effect::kScreenshot); }

// The race stands: the engine falls silent until it runs again.
void Speaker::GameOver() {
  // Play makes the same test, but the engine and the trace need it too.
  if (stopped_) return;
  Play(Effect::kGameOver);
  mixer_.SetEngineRunning(false);
  Note("engine stop");
}

void Speaker::Pause() {
  if (stopped_) return;
  mixer_.SetEngineRunning(false);
  Note("engine stop");
}

void Speaker::Resume() {
  if (stopped_) return;
  mixer_.SetEngineRunning(true);
  Note("engine run");
}

void Speaker::Stop() {
  if (stopped_) return;
  // Set before the waits, so no new effect can prolong them.
  stopped_ = true;
  // Without a working device nothing pulls samples, and the waits could only run out their time.
  if (Playing()) {
    mixer_.SetEngineRunning(false);
    WaitUntil([this] { return !mixer_.Sounding(); }, kDrainLimit);
    // Whatever outlasted the drain limit is now faded by the gain, with a second, shorter wait for
    // it.
    mixer_.SetGain(0.0f);
    WaitUntil([this] { return !mixer_.Sounding(); }, kFadeLimit);
  }
  // SDL ends the device's callbacks before this returns, so the mixer is then used by this thread
  // alone and its records can be collected.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (watching_) SDL_DelEventWatch(WatchEvents, this);
  watching_ = false;
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
  WriteTrace();
}

void Speaker::WriteTrace() {
  if (traceFolder_.empty()) return;
  std::string text = "program " + program_ + "\n";
  for (const std::string& line : traceLines_) text += line + "\n";
  for (const Mixer::StartRecord& r : mixer_.TakeStartRecords()) {
    const std::string_view file = FileOf(r.effect);
    // Cuts the last four characters, the length of a suffix such as ".wav", from the effect's file
    // name.
    text += "effect " + std::string(file.substr(0, file.size() - 4)) + " at " + std::to_string(r.startSample) +
            " raised " + std::to_string(r.stamp) + " mixed " + std::to_string(r.mixStamp) + "\n";
  }
  // Stop also runs from the destructor, where an escaping exception would end the program, so a
  // failed write becomes one line of output.
  try {
    sys::TextFile file(traceFolder_ + "/" + program_ + "-" + std::to_string(getpid()) + ".trace");
    file.Rewrite();
    file.Write(text);
    file.Close();
  } catch (...) {
    std::fprintf(stderr, "trassa: %s: the sound trace was not written\n", program_.c_str());
  }
}

}  // namespace trassa::audio
