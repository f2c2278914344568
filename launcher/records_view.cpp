#include "launcher/records_view.h"

#include "launcher/launcher_art.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/text_file.h"
#include "shared/records_pair.h"
#include "shared/scramble.h"

namespace trassa::launcher {
namespace {

const ui::Font kGridFont{"Tahoma", 13, false, false, false, ui::kClWindowText};
constexpr int kShownRows = 10;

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
}

void RecordsView::BBut5Click() {
  form_.CentrePanel(form_.Panel2, form_.Image2);
  for (int n = 1; n <= kShownRows; ++n) StringGrid1.SetCell(0, n - 1, "    " + std::to_string(n));
  // The pair and its plain copies lie beside the launcher, or in the
  // player's own folder when the launcher's cannot be written.
  const std::string at = sys::RecordsDir(sys::CurrentDir(), shared::kRecordsPairNames) + "/";
  // Copy results are not reported: a missing file fails at its unscrambling.
  sys::CopyFile(at + "ressc.dat", at + "ressc.tmp");
  sys::CopyFile(at + "resna.dat", at + "resna.tmp");
  shared::UnscrambleFile(at + "ressc.tmp");
  shared::UnscrambleFile(at + "resna.tmp");

  // Names and times go by their own line numbers; lines past the tenth land
  // outside the grid, which ignores them.
  sys::TextFile names(at + "resna.tmp");
  names.Reset();
  for (int k = 0; !names.Eof(); ++k) StringGrid1.SetCell(1, k, " " + names.ReadLn());
  names.Close();

  sys::TextFile scores(at + "ressc.tmp");
  scores.Reset();
  for (int k = 0; !scores.Eof(); ++k) StringGrid1.SetCell(2, k, TimeCellText(scores.ReadLn()));
  scores.Close();

  sys::DeleteFile(at + "resna.tmp");
  sys::DeleteFile(at + "ressc.tmp");
}

void RecordsView::BBut9Click() { form_.Panel2.Hide(); }

}  // namespace trassa::launcher
