// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Leaving a level: the picture list goes when the race is handed on or given
// up, and a failed hand-off followed by Esc must not release it again.
namespace trassa::levels {

class TForm1;

// Releases the form's picture list unless it is already released.
void ReleasePicturesOnce(TForm1& form);

// The finish line has left the screen on the left: the level is over and
// its window is to close.
bool FinishLineGone(const TForm1& form);

}  // namespace trassa::levels
