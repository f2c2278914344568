// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about panel, Panel3, with the credits scrolling up through it (Timer1,
// one pixel every 35 ms) and the authorship notice that opens a new mail
// message; and the help panel, Panel4, with the picture of the race keys.
// Each is closed by the red cross in its top-right corner.
#include "launcher/main_form.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace trassa::launcher {

class AboutHelp : public FormPart {
 public:
  // Where the credits start at each opening, and the lowest top Label1
  // reaches before the block starts again at the bottom.
  static constexpr int kScrollStart = 300;
  static constexpr int kScrollEnd = -270;

  // Puts the controls on form.Panel3 and form.Panel4 and binds Timer1.
  explicit AboutHelp(TForm1& form);

  // Opens the about panel with the credits at the bottom and starts the
  // scroll (a running Timer1 keeps its pace).
  void BBut7Click();
  // One scroll step: the labels take their places from CreditsTop, which
  // then rises one pixel and wraps back to the start past kScrollEnd.
  void Timer1Timer();
  // Opens a new mail message to the game's authors.
  void Label3Click();
  // Hides the about panel; Timer1 keeps running until the next opening.
  void Image8Click();
  void BBut6Click();
  void Image7Click();

  int CreditsTop = kScrollStart;

  // Panel3, bottom to top over Image4.
  ui::Label Label1;
  ui::Label Label2;
  ui::Label Label3;
  ui::Image Image5;
  ui::Image Image8;
  // Panel4, over Image6.
  ui::Image Image7;

 private:
  TForm1& form_;
};

}  // namespace trassa::launcher
