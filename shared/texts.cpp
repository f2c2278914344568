// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/texts.h"

namespace trassa::shared {

std::string LevelWindowTitle(int level) { return std::string(sys::Tr(kGameName)) + " — " + std::to_string(level); }

std::string NoRaceProgramText(std::string_view fromTemp, std::string_view fromGameFolder) {
  // TRANSLATORS: the first %s says why the program cannot run from the temp
  // folder, the second why not from the game folder.
  return sys::WithValues(sys::Tr("Гонку нельзя начать. %s. Из папки игры тоже нельзя: %s."), {fromTemp, fromGameFolder});
}

}  // namespace trassa::shared
