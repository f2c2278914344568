// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/app_identity.h"

#include <cstdlib>

namespace trassa::sys {

const char* AppId() { return TRASSA_APP_ID; }

const char* AppVersion() { return TRASSA_VERSION; }

void UseAppIdForWindows() {
  // SDL takes the class from these two variables when its video starts
  // (otherwise from the program's file name, which for a race program is its
  // temporary copy's).
  ::setenv("SDL_VIDEO_X11_WMCLASS", AppId(), 1);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", AppId(), 1);
}

}  // namespace trassa::sys
