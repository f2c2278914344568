// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving a level: used by the display step, the typed commands and the
// close handler alike.
#include "levels/hud_leave.h"

#include "levels/level_form.h"

namespace trassa::levels {

void ReleasePicturesOnce(TForm1& form) {
  if (form.picturesReleased) return;
  form.picturesReleased = true;
  form.DXImageList1.Free();
}

bool FinishLineGone(const TForm1& form) {
  return form.finish1 != nullptr && -form.finish1->Width > form.finish1->X;
}

}  // namespace trassa::levels
