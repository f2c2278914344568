// Typed commands, handled between frames.
#include "levels/level_form.h"

namespace trassa::levels {

// For now no command acts.
void TForm1::FormKeyPress(char& /*key*/) {}

}  // namespace trassa::levels
