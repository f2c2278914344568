// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/texts.h"

namespace trassa::shared {

std::string LevelWindowTitle(int level) { return std::string(sys::Tr(kGameName)) + " — " + std::to_string(level); }

std::string ReplayMarkText(std::string_view nameUtf8, bool held) {
  // TRANSLATORS: the mark of a watched replay; %s is the rider's name.
  return sys::WithValues(held ? sys::Tr("Повтор: %s — пауза") : sys::Tr("Повтор: %s"), {nameUtf8});
}

std::string CheckReplayTimesText(std::string_view reproduced, std::string_view recorded) {
  return "reproduced " + std::string(reproduced) + "\nrecorded   " + std::string(recorded);
}

std::string CheckReplayRefusedText(std::string_view file, bool otherVersion) {
  return std::string(file) + (otherVersion ? ": a replay of another version of the game; this one does not play it"
                                           : ": not a replay of this game");
}

std::string NoRaceProgramText(std::string_view fromTemp, std::string_view fromGameFolder) {
  // TRANSLATORS: the first %s says why the program cannot run from the temp
  // folder, the second why not from the game folder.
  return sys::WithValues(sys::Tr("Гонку нельзя начать. %s. Из папки игры тоже нельзя: %s."), {fromTemp, fromGameFolder});
}

}  // namespace trassa::shared
