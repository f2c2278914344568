// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records panel, Panel2: the ten best total times in StringGrid1 (rank,
// name, time), read afresh at every opening from the scrambled records pair
// beside the launcher (in the current folder), or in the player's own
// records folder when the launcher's cannot be written (shared::RecordsDir).
// The pair is never changed here.
//
// A row whose entry has a replay (shared/replays.h) is marked, and choosing
// it (a click on it, or Return while the grid has the focus) watches the
// race: the program chain runs the replay's levels (chain_launch.h), and
// the launcher comes back with this panel open.  A replay of another build
// of the game, or one that cannot be read, is refused in the error box.
#include <string>
#include <string_view>
#include <vector>

#include "launcher/bbut.h"
#include "launcher/main_form.h"
#include "platform/ui/string_grid.h"

namespace trassa::launcher {

// The time column's text for a score line MMSSTT: five spaces, then the
// line's characters in pairs joined by colons, "     12:34:56".  Characters
// after the sixth are not shown; a shorter line shows what it has
// ("12345" gives "     12:34:5", "" gives the five spaces alone).
std::string TimeCellText(std::string_view scoreLine);

class RecordsView : public FormPart {
 public:
  // Puts the panel's controls on form.Panel2 (over its picture Image2).
  explicit RecordsView(TForm1& form);

  // The menu's results entry: centres and shows the panel, then fills the
  // grid.  A records file missing beside the launcher ends it with "File not
  // found" (the error box) after the ranks are in; one that is not a regular
  // file with "File access denied".
  void BBut5Click();
  // Hides the panel; the grid keeps its texts and its selected row.
  void BBut9Click();
  // The grid's click: the current row's race watched, when it has a replay.
  void StringGrid1Click();
  // The replay of each shown row at the last opening ("" for none).
  const std::vector<std::string>& RowReplays() const { return rowReplays_; }

  // Bottom to top, over Image2.
  TBBut BBut9;
  ui::StringGrid StringGrid1;

 private:
  TForm1& form_;
  std::vector<std::string> rowReplays_;
};

}  // namespace trassa::launcher
