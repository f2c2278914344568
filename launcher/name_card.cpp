// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/name_card.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "launcher/chain_launch.h"
#include "launcher/launcher_art.h"
#include "platform/system/code_page.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"
#include "platform/system/settings.h"
#include "platform/system/translation.h"
#include "platform/ui/application.h"
#include "shared/chain_files.h"
#include "shared/chain_start.h"
#include "shared/hand_over.h"
#include "shared/line_format.h"
#include "shared/race_lock.h"
#include "shared/records.h"
#include "shared/records_dir.h"
#include "shared/records_pair.h"
#include "shared/replay_chain.h"
#include "shared/replays.h"
#include "shared/texts.h"

namespace trassa::launcher {
namespace {

const ui::Font kNameFont{"Tahoma", 16, true, false, false, ui::kClWindowText};

// The card's two buttons: pictures with their own transparency, no shift
// when pressed, the picture filling the button.
void SetUpCardButton(TBBut& b, ui::Panel& card, int left, int top, int width, int height,
                     const std::string& pictures) {
  b.SetParent(&card);
  b.SetBounds(left, top, width, height);
  b.SetCursor(ui::Cursor::Hand);
  b.SetShape(ui::BevelShape::Spacer);
  b.SetStyle(ui::BevelStyle::Raised);
  b.SetTranspPict(true);
  b.SetTransparent(true);
  b.SetUnMouse(0);
  b.SetCorner(0);
  b.SetPictUp(LauncherPicture(pictures + "-up.png"));
  b.SetPictEn(LauncherPicture(pictures + "-en.png"));
  b.SetPictDown(LauncherPicture(pictures + "-down.png"));
}

// A copy of the best run's replay in Temp for the levels, when the records
// have one this build can play: read (bounded, as every replay) under the
// records' lock, so a pruning cannot take it away half read.  A race
// without it is a race all the same.
void PutGhost(const std::string& windowsDir, const std::string& recordsDir, const std::string& name) {
  try {
    std::optional<shared::Replay> best;
    {
      const shared::RecordsLock lock(recordsDir, sys::LockKind::Shared);
      const std::optional<std::string> path =
          shared::GhostReplay(recordsDir, shared::ReadPairRows(recordsDir, shared::kRecordsLimit), name);
      if (path) best = shared::ReadReplayFile(*path);
    }
    if (best) shared::PutReplayInTemp(windowsDir, shared::kGhostFile, *best);
  } catch (const sys::RunError& error) {
    std::fprintf(stderr, "trassa: the best run is not raced against: %s\n", sys::Cp1251ToUtf8(error.what()).c_str());
  }
}

}  // namespace

NameCard::NameCard(TForm1& form) : BBut10(&form), BBut11(&form), Edit1(&form.Panel1), form_(form) {
  SetUpCardButton(BBut10, form.Panel1, 61, 185, 107, 40, "BBut10");
  SetUpCardButton(BBut11, form.Panel1, 60, 224, 108, 41, "BBut11");
  BBut10.OnClick = [this] { BBut10Click(); };
  BBut11.OnClick = [this] { BBut11Click(); };
  // Return in the name starts the race, Esc closes the card.
  BBut10.SetTabStop(true);
  BBut10.SetDefault(true);
  BBut11.SetTabStop(true);
  BBut11.SetCancel(true);
  Edit1.SetBounds(40, 64, 137, 27);
  Edit1.SetFont(kNameFont);
  Edit1.SetMaxLength(0);
  // The last race's name, so a player can start again at once.
  Edit1.SetText(sys::Utf8ToCp1251(sys::LoadSettings().lastName).value_or(std::string()));
}

void NameCard::BBut4Click() {
  form_.CentrePanel(form_.Panel1, form_.Image3);
  Edit1.SetFocus();
  // Selected, so typing replaces it.
  Edit1.SelectAll();
}

void NameCard::BBut10Click() {
  const std::string nameCp1251 = Edit1.Text();
  StartChain(form_, nameCp1251, [nameCp1251](const std::string& windowsDir, const std::string& currentDir) {
    // level_3 puts the records back into the folder named in the hand-over:
    // the launcher's own, or the player's when the launcher's is read-only.
    const std::string recordsDir = shared::RecordsDir(currentDir);
    shared::WriteLauncherFolder(windowsDir, recordsDir);
    // Copies the scrambled pair into the temp folder and unscrambles it there;
    // a records file missing there raises "File not found".
    shared::FetchRecordsPair(recordsDir, windowsDir);
    // The best run to race against: the player's, else the table's.
    PutGhost(windowsDir, recordsDir, shared::CleanName(nameCp1251));
    // The name card of the next launcher opens with this name.
    const std::string name = sys::Cp1251ToUtf8(nameCp1251);
    sys::ChangeSettings([name](sys::Settings& s) { s.lastName = name; });
  });
}

void NameCard::BBut11Click() { form_.Panel1.Hide(); }

}  // namespace trassa::launcher
