// SPDX-License-Identifier: GPL-3.0-or-later
// A whole race frame of each level (input, moves, draw, finish steps, the
// on-screen display) on the real pictures, against a plain copy of the back
// surface timed in the same loop.  ratio_to_copy is frame time / copy time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/copy_ratio.h"
#include "levels/all_levels.h"
#include "levels/level_config.h"
#include "levels/level_form.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/clock.h"
#include "platform/game/input.h"
#include "platform/game/level_host.h"
#include "platform/game/screen.h"

namespace {

using trassa::bench::CopyRatio;
using trassa::levels::LevelConfig;
using trassa::levels::TForm1;

// The levels read and write their hand-over files in the system folder: keep
// the benchmark's in a scratch folder of its own.
class ScratchSystemFolder {
 public:
  ScratchSystemFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "level-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
    std::filesystem::create_directories(path_ + "/trassa/Temp");
    std::FILE* f = std::fopen((path_ + "/trassa/Temp/buft.dat").c_str(), "wb");
    if (f != nullptr) {
      std::fputs("Bench\r\n1\r\n10\r\n10", f);
      std::fclose(f);
    }
  }
  ~ScratchSystemFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

void LevelFrame(benchmark::State& state, const LevelConfig& config,
                std::span<const trassa::EmbeddedFile> pictures) {
  ScratchSystemFolder folder;
  trassa::game::ManualClock clock;
  trassa::levels::FormOptions options;
  options.level.displayMode = trassa::game::TDXDraw::Mode::kHeadless;
  options.level.clock = &clock;
  options.pictures = pictures;
  options.seed = 7;
  TForm1 form(config, options);
  form.DXTimer.FrameRateOverride = 1000;
  trassa::game::LevelHost host(form);
  host.Start();
  form.DXInput.Keyboard.SetKey(trassa::game::VK_RIGHT, true);
  std::vector<std::uint16_t> copySource(
      static_cast<std::size_t>(trassa::game::kScreenWidth) * trassa::game::kScreenHeight, 0x1234);
  std::vector<std::uint16_t> copyTarget(copySource.size());

  // The race is kept going: no game over, no finish (which would close the
  // level and hand it on).
  auto keepRacing = [&form] {
    form.state.Lives = 100;
    form.state.DistanceLeft = 1200;
  };
  for (int i = 0; i < 300; ++i) {
    keepRacing();
    form.DXTimerTimer(1);
  }
  CopyRatio times;
  int frame = 0;
  for (auto _ : state) {
    keepRacing();
    // Steering up and down across the band every few hundred frames.
    form.DXInput.Keyboard.SetKey(trassa::game::VK_UP, (frame / 200) % 2 == 0);
    form.DXInput.Keyboard.SetKey(trassa::game::VK_DOWN, (frame / 200) % 2 == 1);
    ++frame;
    times.Time(
        state,
        [&] {
          form.DXTimerTimer(1);
          benchmark::DoNotOptimize(form.DXDraw.Surface().Pixels().data());
        },
        [&] {
          std::memcpy(copyTarget.data(), copySource.data(), copySource.size() * 2);
          benchmark::ClobberMemory();
        });
  }
  times.Report(state, true);
}

// BM_Level1Frame, BM_Level2Frame, ...: one for each level.
const bool kLevelFramesRegistered = [] {
  for (const trassa::levels::LevelWithPictures& level : trassa::levels::AllLevelsWithPictures()) {
    const std::string name = "BM_Level" + std::to_string(level.config->number) + "Frame";
    benchmark::RegisterBenchmark(name.c_str(), [&level](benchmark::State& state) {
      LevelFrame(state, *level.config, level.pictures);
    })->UseManualTime();
  }
  return true;
}();

}  // namespace
