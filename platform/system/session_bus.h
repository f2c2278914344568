// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's session bus, as SDL will look for it.
#pragma once

namespace trassa::sys {

// Called first in a program's main, before any other thread starts: where
// the desktop names no session bus (DBUS_SESSION_BUS_ADDRESS unset or
// empty, and no $XDG_RUNTIME_DIR/bus), tells the D-Bus library that there
// is none ("disabled:").  SDL reaches for that bus when it opens the window
// (input methods, the screen saver) and the sound (the sound thread's
// priority); with no bus named, the library forks a copy of the program to
// look for a bus launcher, and a copy forked while other threads run may
// wait forever on a lock one of them held at the fork (a level then never
// shows its window).  A named bus, or the user session's own, is left as it
// is; the programs the game starts inherit the choice.
void DeclineSessionBusLaunch();

}  // namespace trassa::sys
