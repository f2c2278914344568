#include "levels/level_program.h"

#include "levels/level_form.h"

namespace trassa::levels {

int RunLevel(const LevelConfig& config, std::span<const EmbeddedFile> pictures) {
  FormOptions options;
  options.level.displayMode = game::TDXDraw::Mode::kWindow;
  options.pictures = pictures;
  TForm1 form(config, options);
  return game::RunLevelProgram(form);
}

}  // namespace trassa::levels
