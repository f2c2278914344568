// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The race state of one level process.  Every field starts at zero, false or
// empty (the state of a freshly started process); the level form's creation
// handler then sets the start values.  A field a level does not use simply
// stays at its zero value there.
#include <cstdint>
#include <string>

namespace trassa::levels {

struct RaceState {
  // Advanced once a frame by the road's move; 0..999 between frames (1000
  // exists only inside that move).
  std::uint16_t FrameCounter = 0;
  // Base of the step moduli: a move steps when FrameCounter mod (TickBase - k)
  // is 0.  30 or 29, chosen by the speed tier.
  std::uint8_t TickBase = 0;
  // Base of the animation speeds: 9.0, 9.013 or 9.023.
  double AnimBase = 0.0;
  // Life bar; 100 is full, a used-up bar ends the game.
  std::int32_t Lives = 0;
  // Race clock: frames within the current clock second, seconds, minutes.
  std::int32_t ClockTicks = 0;
  std::int32_t ClockSeconds = 0;
  std::int32_t ClockMinutes = 0;
  // Turns frames and throttle into metres (one metre each time it passes 50).
  std::int32_t DistanceTicks = 0;
  // Metres still to ride.
  std::int32_t DistanceLeft = 0;
  bool FastTier = false;     // the middle frame-rate tier was applied
  bool FastestTier = false;  // the low frame-rate tier was applied
  // Pixels per scroll step, 1 or 2.
  std::int32_t ScrollStep = 0;
  // The finish distance has been reached; never cleared.
  bool Finished = false;
  // Shooting (third level only).
  bool FireActive = false;
  std::int16_t HitCount = 0;
  // First pattern of the traffic car's current look (first level only).
  std::int32_t CarAnimStart = 0;
  // Windows-1251 bytes, carried from level to level unchanged.
  std::string PlayerName;
  bool ShowFps = false;
  bool ShortcutStep1 = false;
  bool ShortcutStep2 = false;

  bool operator==(const RaceState&) const = default;
};

}  // namespace trassa::levels
