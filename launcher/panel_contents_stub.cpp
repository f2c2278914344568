// The panels before their contents exist: each menu entry opens its panel
// with only its background picture.
#include "launcher/panel_contents.h"

namespace trassa::launcher {

void BuildPanelContents(TForm1&) {}

}  // namespace trassa::launcher
