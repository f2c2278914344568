// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/name_card.h"

#include <string>
#include <vector>

#include "launcher/launcher_art.h"
#include "platform/system/code_page.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "shared/chain_files.h"
#include "shared/chain_start.h"
#include "shared/hand_over.h"
#include "shared/race_lock.h"
#include "shared/records_dir.h"
#include "shared/records_pair.h"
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
  // One race at a time: while one runs, nothing of it is touched and the
  // launcher stays open.
  if (!shared::TakeRaceLock()) throw sys::RunError(sys::Utf8ToCp1251(shared::kRaceRunningText).value());
  shared::RaceLockRelease release;
  const std::string currentDir = sys::CurrentDir();
  const std::string windowsDir = sys::WindowsDir();
  // One rule for every program of the race, before anything is copied: the
  // level programs and the launcher that the last level (or Esc) starts
  // again, and their folders, are ones nobody but the player and root can
  // change.  So a race that starts also finishes; an unsafe one is named.
  for (const shared::ChainCopy& program : shared::kRaceStart.programs) {
    sys::RequireSafeProgram(currentDir + std::string(program.from));
  }
  sys::RequireSafeProgram(currentDir + "/" + std::string(shared::kLauncherProgram));
  // Copies are made as programs (mode 0700) and closed before level_1 runs.
  // A copy that fails (a missing program, a full disk) is reported, the
  // copies made so far are taken back, and the launcher stays open.
  std::vector<std::string> copied;
  try {
    for (const shared::ChainCopy& program : shared::kRaceStart.programs) {
      const std::string target = windowsDir + std::string(program.to);
      sys::ReplaceWithCopy(currentDir + std::string(program.from), target, sys::CopyKind::Program);
      copied.push_back(target);
    }
  } catch (const sys::RunError&) {
    for (const std::string& target : copied) {
      if (sys::FileExists(target)) sys::DeleteFile(target);
    }
    throw;
  }
  // From here on the launcher ends once this handler has returned, whatever
  // fails below: a race that cannot start still closes the launcher.
  ui::App().Terminate();
  shared::WriteNameHandOver(windowsDir, Edit1.Text());
  // level_3 puts the records back into the folder named in the hand-over:
  // the launcher's own, or the player's when the launcher's is read-only.
  const std::string recordsDir = shared::RecordsDir(currentDir);
  shared::WriteLauncherFolder(windowsDir, recordsDir);
  // Copies the scrambled pair into the temp folder and unscrambles it there;
  // a records file missing there raises "File not found".
  shared::FetchRecordsPair(recordsDir, windowsDir);
  // The name card of the next launcher opens with this name.
  const std::string name = sys::Cp1251ToUtf8(Edit1.Text());
  sys::ChangeSettings([name](sys::Settings& s) { s.lastName = name; });
  // level_1 gets the race lock and keeps it for the race.  A level_1 that
  // cannot run is reported and takes the race with it: the launcher stays
  // open, and this attempt's files go (the lock is given back on the way
  // out), so the player may try again.
  try {
    shared::StartFromTemp(windowsDir, shared::kRaceStart.firstLevel, shared::kRaceStart.firstLevelInGameFolder);
  } catch (const sys::StartError&) {
    ui::App().CancelTerminate();
    form_.RemoveRaceFiles(windowsDir);
    throw;
  }
  release.Keep();
}

void NameCard::BBut11Click() { form_.Panel1.Hide(); }

}  // namespace trassa::launcher
