// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/texts.h"

namespace trassa::shared {

std::string LevelWindowTitle(int level) { return std::string(kGameName) + " — " + std::to_string(level); }

std::string NoRaceProgramText(std::string_view fromTemp, std::string_view fromGameFolder) {
  return "Гонку нельзя начать. " + std::string(fromTemp) +
         ". Из папки игры тоже нельзя: " + std::string(fromGameFolder) + ".";
}

}  // namespace trassa::shared
