// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen display's texts and the race clock's arithmetic, shared by
// the display, the key commands and their tests.
#include <cstdint>
#include <string>
#include <string_view>

#include "levels/level_config.h"
#include "levels/race_state.h"
#include "platform/game/canvas.h"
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
// The pause text's top-left corner and size in points (bold, yellow).
inline constexpr int kPauseTextX = 300;
inline constexpr int kPauseTextY = 440;
inline constexpr int kPauseTextSize = 25;
inline constexpr const char* kFinishText = N_("Финиш");
inline constexpr const char* kGameOverText = N_("Конец игры");
inline constexpr const char* kPressEscText = N_("нажмите ESC");

// Draws a text of the display with its left at x, in the canvas's font or,
// when it would reach beyond `right` (a translation longer than the Russian
// text it stands for), a size smaller until it fits, at least
// kSmallestTextSize; the canvas's font size stays as it was.
inline constexpr int kSmallestTextSize = 5;
void TextOutWithin(game::TCanvas& canvas, int x, int y, std::string_view utf8Text, int right);

// Where each text of the display must end: before the next item of its row.
struct HudLimits {
  int lifeLabel, distanceLabel, clockLabel, fireHint, pauseText, banner;
};
HudLimits LimitsOf(const HudLayout& hud);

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
