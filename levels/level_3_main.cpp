// SPDX-License-Identifier: GPL-3.0-or-later
// The race program of level 3.
#include "levels/level_program.h"

TRASSA_DECLARE_EMBEDDED(art_embed_level_3);
TRASSA_DECLARE_EMBEDDED(sound_embed_race);

int main() {
  return trassa::levels::RunLevel(trassa::levels::Level3Config(), art_embed_level_3_Files(),
                                  sound_embed_race_Files());
}
