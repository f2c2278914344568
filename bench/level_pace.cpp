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
// Prints one line of key=value figures (bench/README.md lists them): ticks
// and presents a second over the measured span, the timer's FrameRate at the
// end (what Ctrl+F shows), CPU per cent of one core over all threads of the
// process (utime + stime of /proc/self/stat), the peak resident memory
// (VmHWM), and in the race modes the race's wall time from its first frame
// to the hand-off (crashes forgiven there too, so every run rides the same
// distance).  The hand-off itself is left out: no next program is started.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "levels/all_levels.h"
#include "levels/level_config.h"
#include "levels/level_form.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/input.h"
#include "platform/game/level_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses: utime and
  // stime are fields 14 and 15, that is the 12th and 13th after ')'.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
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
      measureCpu_ = CpuSeconds();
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
    const double cpu = CpuSeconds() - (race_ ? 0 : measureCpu_);
    std::printf("mode=%s seconds=%.3f ticks=%lld ticks_per_s=%.1f presents=%lld presents_per_s=%.1f "
                "frame_rate=%d cpu_percent=%.1f peak_mb=%.1f presenter=%s\n",
                race_ ? (shortcut_ ? "race" : "full") : "ride", span, ticks, ticks / span, presents, presents / span,
                DXTimer.FrameRate(), 100.0 * cpu / span, PeakMegabytes(), DXDraw.PresenterName());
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
  double measureCpu_ = 0;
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

  trassa::levels::FormOptions options;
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
