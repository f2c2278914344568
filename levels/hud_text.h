// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen display's texts and the race clock's arithmetic, shared by
// the display, the key commands and their tests.
#include <cstdint>
#include <string>

#include "levels/race_state.h"

namespace trassa::levels {

inline constexpr const char* kLifeLabel = "Жизни:";
inline constexpr const char* kClockLabel = "Время:";
inline constexpr const char* kDistanceLabel = "Осталось проехать:";
// Two spaces after the key's name.
inline constexpr const char* kFireHintText = "ПРОБЕЛ  - Огонь";
inline constexpr const char* kPauseText = "Пауза";

// The characters the P key types (pause and resume, and a watcher's hold),
// and the ones the G key types (the best run's ghost on and off), with the
// Latin and the Russian layout, without and with Shift.
bool IsPauseKey(unsigned char key);
bool IsGhostKey(unsigned char key);

// The metres still to ride as shown: "N m", or "0 m" for 0 and below.
std::string DistanceText(std::int32_t distanceLeft);
// minutes:seconds:ticks in plain decimal, no leading zeros ("2:5:37").
std::string ClockText(std::int32_t minutes, std::int32_t seconds, std::int32_t ticks);
// One frame of the race clock: a tick while distance is left, then the
// carries into seconds (at ticksPerSecond) and minutes (at 60).  Minutes have
// no upper limit.
void AdvanceClock(RaceState& state, int ticksPerSecond);

}  // namespace trassa::levels
