// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/texts.h"

namespace trassa::shared {

std::string LevelWindowTitle(int level) { return std::string(kGameName) + " — " + std::to_string(level); }

std::string ReplayMarkText(std::string_view nameUtf8, bool held) {
  return "Повтор: " + std::string(nameUtf8) + (held ? " — пауза" : "");
}

std::string CheckReplayTimesText(std::string_view reproduced, std::string_view recorded) {
  return "reproduced " + std::string(reproduced) + "\nrecorded   " + std::string(recorded);
}

std::string CheckReplayRefusedText(std::string_view file, bool otherVersion) {
  return std::string(file) + (otherVersion ? ": a replay of another version of the game; this one does not play it"
                                           : ": not a replay of this game");
}

std::string NoRaceProgramText(std::string_view fromTemp, std::string_view fromGameFolder) {
  return "Гонку нельзя начать. " + std::string(fromTemp) +
         ". Из папки игры тоже нельзя: " + std::string(fromGameFolder) + ".";
}

}  // namespace trassa::shared
