// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name card, Panel1: the player types a name into Edit1 and starts the
// race with BBut10, the first link of the program chain, or closes the card
// with BBut11.  The name stays in the edit for the whole run of the launcher.
#include "launcher/bbut.h"
#include "launcher/main_form.h"
#include "platform/ui/edit.h"

namespace trassa::launcher {

class NameCard : public FormPart {
 public:
  // Puts the card's controls on form.Panel1 (over its picture Image3).
  explicit NameCard(TForm1& form);

  // The menu's start entry: centres and shows the card, focus in the edit.
  void BBut4Click();
  // Starts the race: takes the player's race lock, installs the level
  // programs into the temp folder, ends the launcher (terminate request),
  // writes the hand-over files, puts a plain working copy of the records pair
  // there and starts level_1, which takes the lock over.  A race already
  // running, a program of the race (a level's file, the launcher) that
  // another account could change (sys::RequireSafeProgram), a program copy
  // that fails, or a level_1 that cannot run, is reported in the error box
  // and the launcher stays open (the attempt's files removed); a failing
  // file step in between ends the handler with its error, so no level
  // starts, and the launcher ends all the same.
  void BBut10Click();
  // Hides the card; the name stays.
  void BBut11Click();

  // Bottom to top, over Image3.
  TBBut BBut10;
  TBBut BBut11;
  ui::Edit Edit1;

 private:
  TForm1& form_;
};

}  // namespace trassa::launcher
