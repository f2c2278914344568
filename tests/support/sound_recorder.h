// SPDX-License-Identifier: GPL-3.0-or-later
// A SoundEvents that writes down what it is told, for the tests of the code
// that raises the events.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/sound_events.h"

namespace trassa::testing {

class SoundRecorder : public audio::SoundEvents {
 public:
  // Every event but the engine's load, by name ("crash", "police crash", ...).
  std::vector<std::string> events;
  // The engine's loads, in order.
  struct Load {
    bool throttle;
    audio::SpeedTier tier;
  };
  std::vector<Load> loads;

  int Count(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }

  void EngineLoad(bool throttle, audio::SpeedTier tier) override { loads.push_back({throttle, tier}); }
  void Crash(bool police) override { events.push_back(police ? "police crash" : "crash"); }
  void Explosion() override { events.push_back("explosion"); }
  void PitFall() override { events.push_back("pit fall"); }
  void Shot() override { events.push_back("shot"); }
  void BarrierHit() override { events.push_back("barrier hit"); }
  void Finish() override { events.push_back("finish"); }
  void GameOver() override { events.push_back("game over"); }
  void Pause() override { events.push_back("pause"); }
  void Resume() override { events.push_back("resume"); }
  void ButtonEnter() override { events.push_back("enter"); }
  void ButtonClick() override { events.push_back("click"); }
  void WindowClose() override { events.push_back("close"); }
  void Screenshot() override { events.push_back("screenshot"); }
  void Stop() override { events.push_back("stop"); }
};

}  // namespace trassa::testing
