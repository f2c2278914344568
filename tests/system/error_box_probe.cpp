// SPDX-License-Identifier: GPL-3.0-or-later
// A program that shows the real error box and waits for it, for the test
// that kills a program while its box is up.
#include "platform/system/error_box.h"

int main() {
  trassa::sys::ShowErrorBox("The box of a program about to be killed");
  return 0;
}
