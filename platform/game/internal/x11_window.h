// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level window on X11, where SDL's own calls would wait for a window
// manager (up to 100 ms a call, also when none runs): the full-screen
// request made before the window is mapped, the switch between full screen
// and a window made with one request, and a presenter of our own that puts
// the scaled frame into the window over a connection of its own, so it can
// run on a thread beside the tick loop.  Every function does nothing (or
// returns nothing) when the window is not an X11 window or the game was
// built without X11.
#include <memory>

#include "platform/game/presenter.h"

struct SDL_Window;

namespace trassa::game::internal {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The frame's width on each side, pixels (all 0 without a window manager).
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const FrameExtents&) const = default;
};

// Whether the X server named by $DISPLAY renders for its clients on a GPU
// (it offers DRI3, DRI2 or NVIDIA's GLX).  Mesa falls back to its software
// renderer where it does not.
bool X11ServerHasGpu();

bool IsX11Window(SDL_Window* window);

// Before the window is first mapped: the full-screen state that a window
// manager puts it in when it maps it (no waiting; ignored where none runs).
void X11SetInitialFullScreen(SDL_Window* window, bool fullScreen);

// Before the window is first mapped, with a window manager running: asks it
// for the frame it will put around the window (_NET_REQUEST_FRAME_EXTENTS)
// and waits for the answer up to `waitMs`.  False when there is none.
bool X11FrameBeforeMapping(SDL_Window* window, int waitMs, FrameExtents& frame);

// Switches a mapped window between full screen (no frame, `rect` the whole
// desktop) and a framed, resizable window whose frame's top-left corner goes
// to rect.x, rect.y, in one go and without waiting for an answer.
void X11SwitchWindowMode(SDL_Window* window, bool fullScreen, const WindowRect& rect);

// Who scales the frame to the window's picture.  The server, where its
// render extension can (0.6 or later: a picture transform with the nearest
// pixel): the frame goes over at its own 640 x 480, in a pixmap sharing our
// image's memory where the server offers that, and is scaled while the
// server puts it into the window.  Measured under Xvfb that costs the server
// a little more than copying a picture we scaled and saves us more (the
// scale itself, 4.9 MB a frame at 2x, 19.7 MB at 4x), and a remote display
// gets a quarter of the bytes or less.  Else we scale: a shared-memory image
// (a plain one on a remote display) large enough for the picture in a window
// of maxWidth x maxHeight.
enum class X11Scaling { kByServerWhereItCan, kByUs };

// The presenter of an X11 window with a 24- or 32-bit true-colour visual;
// nullptr when the window cannot be presented to this way.  `serverScales`,
// when given, tells which way was taken.
std::unique_ptr<Presenter> CreateX11Presenter(SDL_Window* window, int maxWidth, int maxHeight,
                                              X11Scaling scaling = X11Scaling::kByServerWhereItCan,
                                              bool* serverScales = nullptr);

}  // namespace trassa::game::internal
