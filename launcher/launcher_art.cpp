// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/launcher_art.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/embed/embedded_file.h"
#include "platform/system/translation.h"

// Looks a picture up by name and language among the embedded files and decodes its bytes; a
// missing name is thrown too, so both failures share one handler.
TRASSA_DECLARE_EMBEDDED(art_embed_game);

namespace trassa::launcher {

ui::Picture LauncherPicture(std::string_view name) {
  try {
    const EmbeddedFile* file = FindEmbedded(art_embed_game_Files(), name, sys::Language());
    if (file == nullptr) throw std::runtime_error("no compiled-in picture named " + std::string(name));
    return ui::Picture::FromBytes({file->data, file->size});
  } catch (const std::exception& e) {
    // A string_view need not end in a null character, which %s requires, hence the copy.
    std::fprintf(stderr, "launcher picture %s: %s\n", std::string(name).c_str(), e.what());
    return {};
  }
}

}  // namespace trassa::launcher
