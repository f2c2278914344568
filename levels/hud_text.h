// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen display's texts and the race clock's arithmetic, shared by
// the display, the key commands and their tests.
#include <cstdint>
#include <string>

#include "levels/race_state.h"
#include "platform/system/translation.h"

namespace trassa::levels {

// The texts in Russian, as marked for the catalogue; each is shown through
// sys::Tr, in the player's language.
inline constexpr const char* kLifeLabel = N_("Жизни:");
inline constexpr const char* kClockLabel = N_("Время:");
inline constexpr const char* kDistanceLabel = N_("Осталось проехать:");
// TRANSLATORS: the fire key's name, two spaces, then what it does.
inline constexpr const char* kFireHintText = N_("ПРОБЕЛ  - Огонь");
inline constexpr const char* kPauseText = N_("Пауза");
inline constexpr const char* kFinishText = N_("Финиш");
inline constexpr const char* kGameOverText = N_("Конец игры");
inline constexpr const char* kPressEscText = N_("нажмите ESC");

// The metres still to ride as shown: "N m", or "0 m" for 0 and below.
std::string DistanceText(std::int32_t distanceLeft);
// minutes:seconds:ticks in plain decimal, no leading zeros ("2:5:37").
std::string ClockText(std::int32_t minutes, std::int32_t seconds, std::int32_t ticks);
// One frame of the race clock: a tick while distance is left, then the
// carries into seconds (at ticksPerSecond) and minutes (at 60).  Minutes have
// no upper limit.
void AdvanceClock(RaceState& state, int ticksPerSecond);

}  // namespace trassa::levels
