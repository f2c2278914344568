// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's pictures, compiled into the program.
#include <string_view>

#include "platform/ui/picture.h"

namespace trassa::launcher {

// The picture `name` ("Image1.png", "BBut4-up.png", "BBut1-up.jpg", …), in the
// language in use where it has words and the program carries that set; an
// empty picture, with a note on stderr, when the program carries none by
// that name or it cannot be decoded.
ui::Picture LauncherPicture(std::string_view name);

}  // namespace trassa::launcher
