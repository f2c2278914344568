// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/app_identity.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#ifdef TRASSA_SYSTEM_X11
#include <X11/Xlib.h>
#endif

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

void SetWindowTitle(SDL_Window* window, const std::string& utf8) {
  if (window == nullptr) return;
  SDL_SetWindowTitle(window, utf8.c_str());
#ifdef TRASSA_SYSTEM_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Written as they are, without Xlib's text conversions (which need a
  // locale the game never sets).
  Display* display = info.info.x11.display;
  const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
  for (const char* property : {"WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, property, False), utf8String, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
  }
  XFlush(display);
#endif
}

}  // namespace trassa::sys
