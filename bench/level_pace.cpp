// SPDX-License-Identifier: GPL-3.0-or-later
// A level played for real in its window, through the same message loop as the
// race programs, to measure its pace on the display it is given.
//
// Usage: level_pace LEVEL SECONDS   ride with the throttle held for SECONDS
//                                   after one second of warm-up; every crash
//                                   is forgiven and the finish kept away
//        level_pace LEVEL race      the finish shortcut ("jum") at the first
//                                   frame and the throttle held to the finish
//        level_pace LEVEL full      the whole 1200 m with the throttle held
// LEVEL is a level's program name ("level_1").
//
// Prints one line of key=value figures (bench/README.md lists them): ticks,
// presents and composed frames a second over the measured span, the timer's FrameRate at the
// end (what Ctrl+F shows), CPU per cent of one core over all threads of the
// process (utime + stime of /proc/self/stat) and per thread (the tick loop,
// the present thread, the sound, the rest), the display server's CPU when
// PACE_SERVER_PID names it, the peak resident memory (VmHWM), and in the race
// modes the race's wall time from its first frame to the hand-off (crashes
// forgiven there too, so every run rides the same distance).  The hand-off
// itself is left out: no next program is started.  The level plays its sound
// as the race programs do (pace.sh gives it SDL's disk driver, so the mixing
// costs what it costs on a sound card).
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "levels/all_levels.h"
#include "levels/level_config.h"
#include "levels/level_form.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/input.h"
#include "platform/audio/speaker.h"
#include "platform/game/internal/time_slice.h"
#include "platform/game/level_host.h"

TRASSA_DECLARE_EMBEDDED(sound_embed_race);

namespace {

using Clock = std::chrono::steady_clock;

// utime + stime of a /proc stat file, in seconds; 0 when it cannot be read.
double StatCpuSeconds(const std::string& path) {
  std::ifstream stat(path);
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  // Fields after the command name, which is in parentheses: utime and
  // stime are fields 14 and 15, that is the 12th and 13th after ')'.
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double CpuSeconds() { return StatCpuSeconds("/proc/self/stat"); }

// The display server's CPU, when the script named its process.
double ServerCpuSeconds() {
  const char* pid = std::getenv("PACE_SERVER_PID");
  return pid != nullptr && *pid != 0 ? StatCpuSeconds(std::string("/proc/") + pid + "/stat") : 0;
}

// CPU seconds of the process's threads by role: "tick" (the main thread,
// which runs the loop and the ticks), "present" (the display's present
// thread), "audio" (SDL's sound threads) and "other".
std::map<std::string, double> ThreadCpuSeconds() {
  std::map<std::string, double> byRole{{"tick", 0}, {"present", 0}, {"audio", 0}, {"other", 0}};
  const std::string self = std::to_string(getpid());
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const std::string tid = entry.path().filename().string();
    std::string name;
    std::getline(std::ifstream(entry.path() / "comm"), name);
    const char* role = tid == self                        ? "tick"
                       : name == "present"                ? "present"
                       : name.rfind("SDLAudio", 0) == 0 ? "audio"
                                                          : "other";
    byRole[role] += StatCpuSeconds((entry.path() / "stat").string());
  }
  return byRole;
}

// Times the main thread (the tick loop) went to sleep of its own accord:
// its wakes.
long long TickLoopWakes() {
  std::ifstream status("/proc/self/task/" + std::to_string(getpid()) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atoll(line.c_str() + 24);
  return 0;
}

double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

class PacedLevel : public trassa::levels::TForm1 {
 public:
  PacedLevel(const trassa::levels::LevelConfig& config, const trassa::levels::FormOptions& options, bool race,
             bool shortcut, double seconds)
      : TForm1(config, options), race_(race), shortcut_(shortcut), seconds_(seconds) {}

  void DXTimerTimer(int lagCount) override {
    const auto now = Clock::now();
    if (ticks_ == 0) {
      first_ = now;
      if (shortcut_)
        for (char key : {'j', 'u', 'm'}) FormKeyPress(key);
    }
    if (!race_) {
      state.DistanceLeft = 1200;
    }
    state.Lives = 100;
    DXInput.Keyboard.SetKey(trassa::game::VK_RIGHT, true);
    const bool measuring = !race_ && now - first_ >= std::chrono::seconds(1);
    if (measuring && !measureStarted_) {
      measureStarted_ = true;
      measureStart_ = now;
      measureTicks_ = ticks_;
      measurePresents_ = DXDraw.PresentCount();
      measureComposed_ = DXDraw.ComposedCount();
      measureCpu_ = CpuSeconds();
      measureThreads_ = ThreadCpuSeconds();
      measureServer_ = ServerCpuSeconds();
      measureWakes_ = TickLoopWakes();
      DXTimer.ClearPaceRecord();
    }
    TForm1::DXTimerTimer(lagCount);
    ++ticks_;
    if (measureStarted_ && now - measureStart_ >= std::chrono::duration<double>(seconds_)) {
      Report(now);
      Terminate();
    }
  }

  // The finish: the level hands over here; the benchmark only notes the time.
  void FormClose() override {
    if (race_) Report(Clock::now());
  }

 private:
  void Report(Clock::time_point now) {
    const double span = std::chrono::duration<double>(now - (race_ ? first_ : measureStart_)).count();
    const long long ticks = ticks_ - (race_ ? 0 : measureTicks_);
    const long long presents = DXDraw.PresentCount() - (race_ ? 0 : measurePresents_);
    const long long composed = DXDraw.ComposedCount() - (race_ ? 0 : measureComposed_);
    const double cpu = CpuSeconds() - (race_ ? 0 : measureCpu_);
    std::map<std::string, double> threads = ThreadCpuSeconds();
    for (auto& [role, seconds] : threads) seconds -= race_ ? 0 : measureThreads_[role];
    const double server = ServerCpuSeconds() - (race_ ? 0 : measureServer_);
    const long long wakes = TickLoopWakes() - (race_ ? 0 : measureWakes_);
    std::printf(
        "mode=%s seconds=%.3f ticks=%lld ticks_per_s=%.1f presents=%lld presents_per_s=%.1f "
        "composed=%lld composed_per_s=%.1f frame_rate=%d cpu_percent=%.1f cpu_tick=%.1f cpu_present=%.1f "
        "cpu_audio=%.1f cpu_other=%.1f "
        "server_cpu_percent=%.1f tick_wakes_per_s=%.0f stalls=%lld late_max_ms=%.1f slice_us=%lld peak_mb=%.1f "
        "presenter=%s\n",
        race_ ? (shortcut_ ? "race" : "full") : "ride", span, ticks, ticks / span, presents, presents / span, composed,
        composed / span, DXTimer.MeasuredFrameRate(), 100.0 * cpu / span, 100.0 * threads["tick"] / span,
        100.0 * threads["present"] / span, 100.0 * threads["audio"] / span, 100.0 * threads["other"] / span,
        100.0 * server / span, wakes / span, DXTimer.Stalls(), DXTimer.LatestMicros() / 1e3,
        static_cast<long long>(trassa::game::internal::TimeSliceMicros()), PeakMegabytes(), DXDraw.PresenterName());
    std::fflush(stdout);
  }

  bool race_;
  bool shortcut_;
  double seconds_;
  long long ticks_ = 0;
  Clock::time_point first_;
  bool measureStarted_ = false;
  Clock::time_point measureStart_;
  long long measureTicks_ = 0;
  long long measurePresents_ = 0;
  long long measureComposed_ = 0;
  double measureCpu_ = 0;
  std::map<std::string, double> measureThreads_;
  double measureServer_ = 0;
  long long measureWakes_ = 0;
};

// The levels read and write their hand-over files in the system folder: the
// benchmark's are in a scratch folder of its own.
std::string ScratchSystemFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "level-pace-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  std::filesystem::create_directories(pattern + "/trassa/Temp");
  std::ofstream(pattern + "/trassa/Temp/buft.dat", std::ios::binary) << "Bench\r\n1\r\n10\r\n10";
  return pattern;
}

// The level of that name ("level_2"), or null.
const trassa::levels::LevelWithPictures* FindLevel(std::string_view program) {
  for (const trassa::levels::LevelWithPictures& level : trassa::levels::AllLevelsWithPictures())
    if (level.program == program) return &level;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const trassa::levels::LevelWithPictures* level = argc == 3 ? FindLevel(argv[1]) : nullptr;
  if (level == nullptr) {
    std::fprintf(stderr, "usage: %s LEVEL SECONDS|race|full\nLEVEL is one of:", argv[0]);
    for (const trassa::levels::LevelWithPictures& known : trassa::levels::AllLevelsWithPictures())
      std::fprintf(stderr, " %.*s", static_cast<int>(known.program.size()), known.program.data());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const bool shortcut = std::string(argv[2]) == "race";
  const bool race = shortcut || std::string(argv[2]) == "full";
  const double seconds = race ? 0 : std::atof(argv[2]);
  const std::string folder = ScratchSystemFolder();
  const std::string startFolder = std::filesystem::current_path().string();
  std::filesystem::current_path(folder);

  // Opened before the window, as in the race programs.
  trassa::audio::Speaker speaker(level->program, sound_embed_race_Files());
  trassa::levels::FormOptions options;
  options.sound = &speaker;
  options.level.displayMode = trassa::game::TDXDraw::Mode::kWindow;
  options.pictures = level->pictures;
  int code = 0;
  {
    PacedLevel form(*level->config, options, race, shortcut, seconds);
    code = trassa::game::RunLevelProgram(form);
  }
  std::filesystem::current_path(startFolder);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return code;
}
