// SPDX-License-Identifier: GPL-3.0-or-later
// The third level run for real in a window, its input going through SDL's
// event queue and the level window's own loop, while a virtual game
// controller is plugged in, used and pulled out during the race.  The script
// runs inside the level's own frame and key handlers, so it sees each frame
// as the race does; it never feeds the level's input itself.  The race is
// recorded as every race is, and its tape, played without a window, rides
// the same race to the same end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/level_config.h"
#include "levels/level_form.h"
#include "levels/replay_run.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/level_host.h"
#include "platform/system/error_box.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "shared/hand_off.h"
#include "shared/hand_over.h"
#include "tests/support/byte_files.h"
#include "tests/support/scratch_home.h"
#include "tests/support/virtual_pad.h"

TRASSA_DECLARE_EMBEDDED(art_embed_level_3);

namespace trassa::levels {
namespace {

using ::trassa::testing::VirtualPad;
using Clock = std::chrono::steady_clock;

// Each phase of the script waits for what the player would see; none may
// take longer than this, however slow the machine.
constexpr auto kPhaseBudget = std::chrono::seconds(40);

class ScriptedLevel : public TForm1 {
 public:
  struct Phase {
    std::string name;
    std::function<void()> enter;    // what the player does
    std::function<bool()> reached;  // what the race shows afterwards
  };

  explicit ScriptedLevel(const FormOptions& options) : TForm1(Level3Config(), options) {}

  void DXTimerTimer(int lagCount) override {
    const int distanceBefore = state.DistanceTicks;
    TForm1::DXTimerTimer(lagCount);
    ++frames;
    throttled = state.DistanceTicks == distanceBefore + 2;
    Script();
  }

  void FormKeyPress(char& key) override {
    Log("typed " + std::to_string(static_cast<unsigned char>(key)));
    typed.push_back(key);
    if (key == 27) LetGoOfDevices();  // the level ends with this key
    TForm1::FormKeyPress(key);
    if (key != 'p') return;
    if (!DXTimer.Enabled()) {
      framesAtPause = frames;
      // Frames stand still now; the rest of the press comes from SDL's
      // timer thread, as a player's hand would, and goes through the queue.
      startAgain = SDL_AddTimer(300, &ScriptedLevel::PressStartAgain, this);
      watchdog = SDL_AddTimer(30000, &ScriptedLevel::EndIfStillPaused, this);
    } else if (framesAtPause >= 0) {
      framesAtResume = frames;
      resumed = true;
    }
  }

  void Script() {
    if (finished || !failure.empty() || phase >= phases.size()) return;
    Phase& p = phases[phase];
    if (!entered) {
      entered = true;
      phaseStart = Clock::now();
      framesInPhase = 0;
      Log("phase: " + p.name);
      p.enter();
      return;
    }
    ++framesInPhase;
    const bool reachedNow = p.reached();
    if (!failure.empty()) return Fail(failure);
    if (reachedNow) {
      Log("reached: " + p.name);
      reachedPhases.push_back(p.name);
      ++phase;
      entered = false;
      return;
    }
    if (Clock::now() - phaseStart > kPhaseBudget) Fail("not reached in time: " + p.name);
  }

  void Log(const std::string& what) const {
    std::fprintf(stderr, "[frame %d, timer %s] %s\n", frames, DXTimer.Enabled() ? "on" : "off", what.c_str());
  }

  void Fail(const std::string& why) {
    Log("failed: " + why);
    failure = why;
    LetGoOfDevices();
    Terminate();
  }

  void LetGoOfDevices() {
    if (startAgain != 0) SDL_RemoveTimer(startAgain);
    if (watchdog != 0) SDL_RemoveTimer(watchdog);
    startAgain = watchdog = 0;
    pads.clear();
  }

  static Uint32 PressStartAgain(Uint32, void* self) {
    auto* level = static_cast<ScriptedLevel*>(self);
    VirtualPad* pad = level->pads.empty() ? nullptr : level->pads.back().get();
    if (pad == nullptr) return 0;
    if (level->startStage++ == 0) {
      pad->SetButton(SDL_CONTROLLER_BUTTON_START, false);
      return 300;
    }
    pad->SetButton(SDL_CONTROLLER_BUTTON_START, true);
    return 0;
  }

  static Uint32 EndIfStillPaused(Uint32, void* self) {
    if (!static_cast<ScriptedLevel*>(self)->resumed) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return 0;
  }

  std::vector<Phase> phases;
  std::vector<std::string> reachedPhases;
  std::vector<std::unique_ptr<VirtualPad>> pads;
  std::string failure;
  std::string typed;
  std::size_t phase = 0;
  bool entered = false;
  bool finished = false;
  Clock::time_point phaseStart;
  int frames = 0;
  int framesInPhase = 0;
  bool throttled = false;  // the last frame counted two ticks of distance
  int framesAtPause = -1;
  int framesAtResume = -1;
  std::atomic<bool> resumed{false};
  std::atomic<int> startStage{0};
  SDL_TimerID startAgain = 0;
  SDL_TimerID watchdog = 0;
};

Uint32 EndTheLevel(Uint32, void*) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

TEST(ControllerRace, AControllerPluggedInMidRaceSteersThrottlesFiresAndLetsGoWhenPulled) {
  ::trassa::testing::TempFolder home("controller-race");
  ::trassa::testing::DataHomeOverride homeOverride(home.Path());
  // The launcher that Back starts, in the folder the race runs in.
  ::trassa::testing::CurrentFolderOverride inGameFolder(home.Path());
  ::trassa::testing::WriteBytes(home.Path() + "/game", "the launcher");
  shared::WriteNameHandOver(sys::WindowsDir(), "Pad");
  int seconds = 12;
  int ticks = 13;
  shared::AppendClock(sys::WindowsDir(), shared::kLevel1Files, 1, seconds, ticks);
  sys::ErrorBoxCapture box;
  std::vector<std::string> started;
  sys::SetStartHook([&started](const std::string& path) { started.push_back(path); });

  FormOptions options;
  options.level.displayMode = game::TDXDraw::Mode::kWindow;
  options.pictures = art_embed_level_3_Files();
  options.record = true;
  ScriptedLevel level(options);
  ScriptedLevel& l = level;
  const game::TDXInputStates& states = l.DXInput.States;
  auto attached = [&l](std::size_t n) {
    return l.pads.size() > n && l.DXInput.Controllers.Attached(l.pads[n]->InstanceId());
  };
  double y = 0;
  int throttledFrames = 0;
  l.phases = {
      {"the race runs", [] {}, [&] { return l.frames >= 30 && l.moto != nullptr; }},
      {"a controller is plugged in",
       [&] { l.pads.push_back(std::make_unique<VirtualPad>(VirtualPad::Kind::kController)); },
       [&] { return attached(0); }},
      {"the stick pushed up steers up",
       [&] {
         y = l.moto->Y;
         l.pads[0]->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
       },
       [&] { return states.test(game::isUp) && l.moto->Y <= y - 6; }},
      {"the stick let go rests",
       [&] {
         y = l.moto->Y;
         l.pads[0]->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
       },
       [&] {
         if (states.any()) y = l.moto->Y;
         else if (l.moto->Y != y) l.failure = "the motorcycle steers with the stick at rest";
         return states.none() && l.framesInPhase > 60;
       }},
      {"throttle and stick down held",
       [&] {
         y = l.moto->Y;
         l.pads[0]->SetButton(SDL_CONTROLLER_BUTTON_A, true);
         l.pads[0]->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
       },
       [&] {
         if (l.throttled) ++throttledFrames;
         return states.test(game::isRight) && states.test(game::isDown) && l.moto->Y >= y + 6 &&
                throttledFrames >= 20;
       }},
      {"pulled out in mid-press",
       [&] { l.pads[0]->Unplug(); },
       [&] {
         y = l.moto->Y;
         return l.DXInput.Controllers.Count() == 0 && states.none();
       }},
      {"nothing held afterwards",
       [] {},
       [&] {
         if (states.any() || l.throttled || l.moto->Y != y)
           l.failure = "the pulled controller still drives the motorcycle";
         return l.framesInPhase > 100;
       }},
      {"a second controller is plugged in",
       [&] { l.pads.push_back(std::make_unique<VirtualPad>(VirtualPad::Kind::kController)); },
       [&] { return attached(1); }},
      {"west fires",
       [&] { l.pads[1]->SetButton(SDL_CONTROLLER_BUTTON_X, true); },
       [&] { return l.typed.find(' ') != std::string::npos && l.state.FireActive; }},
      {"start pauses and resumes",
       [&] {
         l.pads[1]->SetButton(SDL_CONTROLLER_BUTTON_X, false);
         l.pads[1]->SetButton(SDL_CONTROLLER_BUTTON_START, true);
       },
       [&] { return l.resumed.load(); }},
      {"back leaves",
       [&] {
         l.pads[1]->SetButton(SDL_CONTROLLER_BUTTON_START, false);
         l.pads[1]->SetButton(SDL_CONTROLLER_BUTTON_BACK, true);
       },
       [] { return false; }},
  };

  // Whatever happens, the level ends in the end.
  const SDL_TimerID lastResort = SDL_AddTimer(200000, &EndTheLevel, nullptr);
  EXPECT_EQ(game::RunLevelProgram(level), 0);
  SDL_RemoveTimer(lastResort);
  sys::SetStartHook(nullptr);

  EXPECT_EQ(level.failure, "");
  const std::vector<std::string> all = {"the race runs", "a controller is plugged in", "the stick pushed up steers up",
                                        "the stick let go rests", "throttle and stick down held",
                                        "pulled out in mid-press", "nothing held afterwards",
                                        "a second controller is plugged in", "west fires",
                                        "start pauses and resumes"};
  EXPECT_EQ(level.reachedPhases, all);
  EXPECT_EQ(level.framesAtResume, level.framesAtPause) << "no frame ran while paused";
  EXPECT_EQ(level.typed, std::string(" pp\x1b")) << "what the controller typed, in order";
  ASSERT_EQ(started.size(), 1u) << "Back returns to the launcher as Esc does";
  EXPECT_NE(started[0].find("game"), std::string::npos) << started[0];
  EXPECT_EQ(box.Messages(), std::vector<std::string>{});

  // What the controller did and typed, and the frame rates the machine
  // gave, as the tape has them: played again, the same race to the same
  // end.
  const game::RaceTape& tape = level.Tape.Tape();
  EXPECT_GT(tape.frames, 100u);
  EXPECT_EQ(tape.typed.size(), 4u);
  SimulatedLevel replayed(Level3Config(), tape, {1, 12, 13}, "Pad");
  replayed.RunToEnd();
  EXPECT_TRUE(replayed.State() == level.state);
  EXPECT_EQ(replayed.State().DistanceTicks, level.state.DistanceTicks);
  EXPECT_EQ(replayed.State().HitCount, level.state.HitCount);
}

}  // namespace
}  // namespace trassa::levels
