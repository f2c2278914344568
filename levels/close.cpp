// The level window's close handler.
#include "levels/level_form.h"

namespace trassa::levels {

// For now the close only stops the frames; the hand-off comes later.
void TForm1::FormClose() { DXTimer.SetEnabled(false); }

}  // namespace trassa::levels
