// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/records_view.h"

#include <optional>
#include <vector>

#include "launcher/chain_launch.h"
#include "launcher/launcher_art.h"
#include "platform/system/code_page.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "shared/chain_files.h"
#include "shared/line_format.h"
#include "shared/records.h"
#include "shared/records_dir.h"
#include "shared/records_pair.h"
#include "shared/replay_chain.h"
#include "shared/replays.h"
#include "shared/shown_records.h"
#include "shared/texts.h"

namespace trassa::launcher {
namespace {

const ui::Font kGridFont{"Tahoma", 13, false, false, false, ui::kClWindowText};
constexpr int kShownRows = 10;
// A time cell shows the first six characters of its score line.
constexpr std::size_t kShownScoreBytes = 6;

}  // namespace

std::string TimeCellText(std::string_view scoreLine) {
  std::string text = "     ";
  const std::string_view shown = scoreLine.substr(0, 6);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i == 2 || i == 4) text += ':';
    text += shown[i];
  }
  return text;
}

RecordsView::RecordsView(TForm1& form) : BBut9(&form), StringGrid1(&form.Panel2), form_(form) {
  BBut9.SetParent(&form.Panel2);
  BBut9.SetBounds(112, 288, 106, 38);
  BBut9.SetCursor(ui::Cursor::Hand);
  BBut9.SetShape(ui::BevelShape::Spacer);
  BBut9.SetStyle(ui::BevelStyle::Raised);
  BBut9.SetTranspPict(true);
  BBut9.SetTransparent(true);
  BBut9.SetUnMouse(0);
  BBut9.SetCorner(0);
  BBut9.SetPictUp(LauncherPicture("BBut9-up.png"));
  BBut9.SetPictEn(LauncherPicture("BBut9-en.png"));
  BBut9.SetPictDown(LauncherPicture("BBut9-down.png"));
  BBut9.OnClick = [this] { BBut9Click(); };
  BBut9.SetTabStop(true);
  BBut9.SetCancel(true);  // Esc closes the panel

  // The column captions are part of Image2, so the grid has no fixed row.
  StringGrid1.SetBounds(8, 64, 305, 213);
  StringGrid1.SetColCount(3);
  StringGrid1.SetRowCount(kShownRows);
  StringGrid1.SetFixedCols(0);
  StringGrid1.SetFixedRows(0);
  StringGrid1.SetDefaultRowHeight(20);
  StringGrid1.SetColWidth(0, 42);
  StringGrid1.SetColWidth(1, 155);
  StringGrid1.SetColWidth(2, 102);
  StringGrid1.SetLines(true, true);
  StringGrid1.SetRowSelect(true);
  StringGrid1.SetFont(kGridFont);
  // In the panel's tab order beside BBut9 (which the panel opens on, as
  // its cancel button): Tab reaches the grid, Up and Down choose the row
  // there, and Return watches it.
  StringGrid1.SetTabStop(true);
  StringGrid1.OnClick = [this] { StringGrid1Click(); };
}

void RecordsView::BBut5Click() {
  form_.CentrePanel(form_.Panel2, form_.Image2);
  for (int n = 1; n <= kShownRows; ++n) StringGrid1.SetCell(0, n - 1, "    " + std::to_string(n));
  // The pair lies beside the launcher, or in the player's own folder when
  // the launcher's cannot be written.  The rows are read as the unscrambled
  // files read, straight from the scrambled pair (no working copies): only
  // the lines the grid shows are read, so a pair of any size opens at once.
  // Both files are read before a cell changes, so a missing or unreadable
  // one leaves the ranks alone.  The lock keeps a records update that is
  // replacing the pair from being seen half done.
  std::vector<std::string> names;
  std::vector<std::string> scores;
  std::vector<shared::RecordEntry> rows;
  std::string recordsDir;
  {
    const shared::RecordsLock lock(shared::RecordsDir(sys::CurrentDir()), sys::LockKind::Shared);
    recordsDir = lock.Folder();
    const std::string at = lock.Folder() + "/";
    scores = shared::ReadShownLines(at + std::string(shared::kRecordsPairNames[0]), kShownRows, kShownScoreBytes);
    names = shared::ReadShownLines(at + std::string(shared::kRecordsPairNames[1]), kShownRows, shared::kNameLimit);
    // The rows' entries as the replays name them: the whole score line.
    rows = shared::ReadPairRows(recordsDir, kShownRows);
  }
  rowReplays_ = shared::ReplaysOfRows(recordsDir, rows);
  rowReplays_.resize(kShownRows);
  for (int row = 0; row < kShownRows; ++row)
    StringGrid1.SetRowMark(row, !rowReplays_[static_cast<std::size_t>(row)].empty());
  // Names and times go by their own line numbers.
  for (std::size_t k = 0; k < names.size(); ++k) StringGrid1.SetCell(1, static_cast<int>(k), " " + names[k]);
  for (std::size_t k = 0; k < scores.size(); ++k) {
    StringGrid1.SetCell(2, static_cast<int>(k), TimeCellText(scores[k]));
  }
}

void RecordsView::BBut9Click() { form_.Panel2.Hide(); }

void RecordsView::StringGrid1Click() {
  const int row = StringGrid1.Row();
  if (row < 0 || static_cast<std::size_t>(row) >= rowReplays_.size() ||
      rowReplays_[static_cast<std::size_t>(row)].empty())
    return;
  const std::optional<shared::Replay> replay = shared::ReadReplayFile(rowReplays_[static_cast<std::size_t>(row)]);
  if (!replay) throw sys::RunError(sys::TrCp1251(shared::kReplayUnreadableText));
  if (!shared::ReplayFits(*replay)) throw sys::RunError(sys::TrCp1251(shared::kReplayOtherVersionText));
  StartChain(form_, replay->name, [&replay](const std::string& windowsDir, const std::string&) {
    // The levels learn from this copy that they play it, and play it.
    shared::PutReplayInTemp(windowsDir, shared::kWatchFile, *replay);
  });
}

}  // namespace trassa::launcher
