// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker on real SDL drivers: what SDL's disk driver writes holds the
// effects where the trace says; no device, or a failing one, is one line on
// standard error and silence; the mute key flips and saves the setting.
#include "platform/audio/speaker.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "art/sound/sounds.h"
#include "platform/audio/wav.h"
#include "platform/system/session_bus.h"
#include "platform/system/settings.h"
#include "tests/audio/signal.h"
#include "tests/support/scratch_home.h"

namespace trassa::audio {
namespace {

namespace fs = std::filesystem;

// Environment variables set for the object's lifetime.
class Env {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  ~Env() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first, it->second->c_str(), 1);
      else
        ::unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// What the code under test writes to standard error, caught in a file.
class StderrCapture {
 public:
  StderrCapture() : file_(folder_.Path() + "/stderr") {
    std::fflush(stderr);
    saved_ = ::dup(2);
    std::FILE* f = std::fopen(file_.c_str(), "w");
    ::dup2(::fileno(f), 2);
    std::fclose(f);
  }
  std::string Take() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
    std::ifstream in(file_);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  ~StderrCapture() {
    if (saved_ >= 0) Take();
  }

 private:
  trassa::testing::TempFolder folder_{"stderr"};
  std::string file_;
  int saved_ = -1;
};

// The race's effects as a program embeds them.
class Sounds {
 public:
  Sounds() {
    for (Effect e : {Effect::kCrash, Effect::kShot}) {
      files_.push_back(EncodeWav(art_sound::RenderEffect(e, kSampleRate), kSampleRate));
      names_.emplace_back(FileOf(e));
    }
    for (std::size_t i = 0; i < files_.size(); ++i)
      table_.push_back({names_[i].c_str(), reinterpret_cast<const unsigned char*>(files_[i].data()), files_[i].size()});
  }
  std::span<const EmbeddedFile> Files() const { return table_; }

 private:
  std::vector<std::string> files_, names_;
  std::vector<EmbeddedFile> table_;
};

class SpeakerTest : public ::testing::Test {
 protected:
  trassa::testing::TempFolder home_{"speaker-home"};
  trassa::testing::DataHomeOverride override_{home_.Path()};
  Sounds sounds_;
  Env env_;
};

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 2500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return done();
}

TEST_F(SpeakerTest, TheDiskDriverWritesTheEffectWhereTheTraceSays) {
  trassa::testing::TempFolder trace("speaker-trace");
  env_.Set("SDL_AUDIODRIVER", "disk");
  env_.Set("TRASSA_SOUND_TRACE", trace.Path());
  std::size_t crashSamples = 0;
  {
    Speaker speaker("probe", sounds_.Files());
    ASSERT_TRUE(speaker.Playing());
    EXPECT_EQ(speaker.BufferFrames(), 256);
    crashSamples = speaker.GetMixer().Sound(Effect::kCrash).size();
    ASSERT_GT(crashSamples, 0u);
    ASSERT_TRUE(WaitFor([&] { return speaker.GetMixer().SamplesMixed() > 4800; }));
    speaker.Crash(false);
    const std::uint64_t from = speaker.GetMixer().SamplesMixed();
    ASSERT_TRUE(WaitFor([&] { return speaker.GetMixer().SamplesMixed() > from + crashSamples + 2400; }));
    speaker.Stop();
  }
  const std::string base = trace.Path() + "/probe-" + std::to_string(::getpid());
  std::ifstream traceFile(base + ".trace");
  ASSERT_TRUE(traceFile) << base;
  std::string line;
  std::uint64_t at = 0;
  bool found = false;
  while (std::getline(traceFile, line)) {
    std::istringstream words(line);
    std::string kind, name, atWord;
    words >> kind >> name >> atWord;
    if (kind == "effect" && name == "crash" && atWord == "at") found = static_cast<bool>(words >> at);
  }
  ASSERT_TRUE(found);
  std::ifstream raw(base + ".raw", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(raw), {}};
  std::vector<float> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::int16_t v;
    std::memcpy(&v, bytes.data() + 2 * i, 2);
    samples[i] = v / 32767.0f;
  }
  ASSERT_GT(samples.size(), at + crashSamples);
  const std::span<const float> all(samples);
  // Silence before (no engine without a race), the crash where it was put.
  EXPECT_EQ(testing::Peak(all.first(at)), 0.0f);
  EXPECT_GT(testing::Rms(all.subspan(at, 4800)), 0.05f);
  const std::vector<float> crash = art_sound::RenderEffect(Effect::kCrash, kSampleRate);
  for (std::size_t i = 0; i < 4800; i += 97) ASSERT_NEAR(samples[at + i], crash[i] * 0.8f, 2e-3) << i;  // volume 80
}

// Each way of having no sound: one line, silence, and every event accepted.
TEST_F(SpeakerTest, NoDeviceIsOneLineAndSilence) {
  trassa::testing::TempFolder nowhere("speaker-nowhere");
  struct Case {
    const char* name;
    const char* driver;
    std::string file;
  };
  const Case cases[] = {
      {"no such driver", "no-such-driver", ""},
      {"a device that fails to open", "disk", nowhere.Path() + "/missing/folder/out.raw"},
      {"the machine's own (without a sound card)", "alsa", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Env env;
    env.Set("SDL_AUDIODRIVER", c.driver);
    if (!c.file.empty()) env.Set("SDL_DISKAUDIOFILE", c.file);
    StderrCapture capture;
    std::string out;
    bool playing = false;
    {
      Speaker speaker("probe", sounds_.Files());
      playing = speaker.Playing();
      speaker.EngineLoad(true, SpeedTier::kFast);
      speaker.Crash(true);
      speaker.Shot();
      speaker.Pause();
      speaker.Resume();
      speaker.GameOver();
      speaker.Stop();
    }
    out = capture.Take();
    if (playing && std::string(c.driver) == "alsa") continue;  // this machine has a sound card
    EXPECT_FALSE(playing);
    EXPECT_EQ(Lines(out), 1) << out;
    EXPECT_NE(out.find("trassa: probe: no sound"), std::string::npos) << out;
  }
}

// Copies of this process forked since the counting began.
std::atomic<int> forks{0};

// In a fresh copy of the test: a desktop without a session bus (none named,
// none in the runtime folder), the settings writer's thread running, and the
// speaker opened as a level opens it; ends with the number of copies SDL's
// use of D-Bus forked meanwhile.
[[noreturn]] void OpenTheSpeakerWithoutABus(const std::string& runtime, bool decline, std::span<const EmbeddedFile> sounds) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // The library looks for a bus launcher only on an X display (any name).
  ::setenv("DISPLAY", ":9999", 1);
  // The machine's own sound, as a player's level opens it.
  ::unsetenv("SDL_AUDIODRIVER");
  if (decline) sys::DeclineSessionBusLaunch();
  ::pthread_atfork(nullptr, [] { ++forks; }, nullptr);
  {
    const sys::SettingsWriter writer;
    Speaker speaker("probe", sounds);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::_Exit(std::min(forks.load(), 100));
}

// A copy forked while other threads run may wait forever on a lock one of
// them held (seen as a level that never showed its window): a desktop
// without a session bus makes SDL's sound fork none.
TEST_F(SpeakerTest, NoCopyOfTheProgramIsForkedToLookForASessionBus) {
  trassa::testing::TempFolder runtime("speaker-runtime");
  const auto forksWithout = [&](bool decline) {
    const pid_t child = ::fork();
    if (child == 0) OpenTheSpeakerWithoutABus(runtime.Path(), decline, sounds_.Files());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const int looking = forksWithout(false);
  if (looking == 0) GTEST_SKIP() << "SDL's sound does not look for a session bus here";
  EXPECT_EQ(forksWithout(true), 0) << looking << " without declining";
}

void PressKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&event);
}

TEST_F(SpeakerTest, F2MutesAndUnmutesAndTheSettingIsKept) {
  env_.Set("SDL_AUDIODRIVER", "dummy");
  sys::SaveSettings({false, 40, sys::WindowMode::kWindow});
  {
    Speaker speaker("probe", sounds_.Files());
    EXPECT_FALSE(speaker.Muted());
    PressKey(SDLK_F2);
    EXPECT_TRUE(speaker.Muted());
    EXPECT_TRUE(sys::LoadSettings().muted);
    PressKey(SDLK_F2, true);  // held down: no second toggle
    PressKey(SDLK_m);         // a letter of the hidden shortcut
    EXPECT_TRUE(speaker.Muted());
    PressKey(SDLK_F2);
    EXPECT_FALSE(speaker.Muted());
    PressKey(SDLK_F2);
  }
  const sys::Settings kept = sys::LoadSettings();
  EXPECT_TRUE(kept.muted);
  EXPECT_EQ(kept.volume, 40);  // the rest of the file as it was
  EXPECT_EQ(kept.windowMode, sys::WindowMode::kWindow);
  Speaker next("probe", sounds_.Files());  // the next program starts muted
  EXPECT_TRUE(next.Muted());
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// F3 and F4: the volume in steps of ten within 0..100, at once in the mix
// and in the settings, for this program and the next; the mute stays.
TEST_F(SpeakerTest, F3AndF4StepTheVolumeAndTheSettingIsKept) {
  env_.Set("SDL_AUDIODRIVER", "dummy");
  sys::SaveSettings({true, 25, sys::WindowMode::kWindow});
  {
    Speaker speaker("probe", sounds_.Files());
    const struct {
      SDL_Keycode key;
      bool repeat;
      int volume;
    } steps[] = {{SDLK_F3, false, 15}, {SDLK_F3, false, 5},  {SDLK_F3, false, 0}, {SDLK_F4, false, 10},
                 {SDLK_F4, true, 10},  {SDLK_F2, false, 10}, {SDLK_F4, false, 20}};
    for (const auto& step : steps) {
      PressKey(step.key, step.repeat);
      EXPECT_EQ(speaker.Volume(), step.volume);
      EXPECT_EQ(sys::LoadSettings().volume, step.volume);
    }
    // F2 unmuted on the way; the mix follows the volume now.
    EXPECT_FALSE(speaker.Muted());
    EXPECT_FLOAT_EQ(speaker.GetMixer().Gain(), 0.2f);
    for (int i = 0; i < 12; ++i) PressKey(SDLK_F4);
    EXPECT_EQ(speaker.Volume(), 100);
    EXPECT_FLOAT_EQ(speaker.GetMixer().Gain(), 1.0f);
    PressKey(SDLK_F3);
  }
  const sys::Settings kept = sys::LoadSettings();
  EXPECT_EQ(kept.volume, 90);
  EXPECT_FALSE(kept.muted);
  EXPECT_EQ(kept.windowMode, sys::WindowMode::kWindow);
  Speaker next("probe", sounds_.Files());
  EXPECT_EQ(next.Volume(), 90);
  EXPECT_FLOAT_EQ(next.GetMixer().Gain(), 0.9f);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
}  // namespace trassa::audio
