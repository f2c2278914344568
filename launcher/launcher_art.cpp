// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/launcher_art.h"

#include <cstdio>
#include <string>

#include "platform/embed/embedded_file.h"

TRASSA_DECLARE_EMBEDDED(art_embed_game);

namespace trassa::launcher {

ui::Picture LauncherPicture(std::string_view name) {
  try {
    return ui::Picture::FromEmbedded(art_embed_game_Files(), name);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "launcher picture %s: %s\n", std::string(name).c_str(), e.what());
    return {};
  }
}

}  // namespace trassa::launcher
