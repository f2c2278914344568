#include "levels/level_program.h"

#include "levels/level_form.h"
#include "platform/system/locks.h"

namespace trassa::levels {

int RunLevel(const LevelConfig& config, std::span<const EmbeddedFile> pictures) {
  // Before anything else opens a descriptor: the race lock the previous
  // program handed on waits at descriptor 3.
  sys::JoinRace();
  FormOptions options;
  options.level.displayMode = game::TDXDraw::Mode::kWindow;
  options.pictures = pictures;
  TForm1 form(config, options);
  return game::RunLevelProgram(form);
}

}  // namespace trassa::levels
