// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/chain_launch.h"

#include <vector>

#include "launcher/main_form.h"
#include "platform/system/code_page.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"
#include "platform/system/translation.h"
#include "platform/ui/application.h"
#include "shared/chain_files.h"
#include "shared/chain_start.h"
#include "shared/hand_over.h"
#include "shared/race_lock.h"
#include "shared/texts.h"

namespace trassa::launcher {

void StartChain(TForm1& form, const std::string& nameCp1251, const PrepareChain& prepare) {
  // One race at a time: while one runs, nothing of it is touched and the
  // launcher stays open.
  if (!shared::TakeRaceLock()) throw sys::RunError(sys::TrCp1251(shared::kRaceRunningText));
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
  for (const std::string_view file : {shared::kWatchFile, shared::kGhostFile}) {
    const std::string path = windowsDir + std::string(file);
    if (sys::FileExists(path)) sys::DeleteFile(path);
  }
  shared::WriteNameHandOver(windowsDir, nameCp1251);
  prepare(windowsDir, currentDir);
  // level_1 gets the race lock and keeps it for the race.  A level_1 that
  // cannot run is reported and takes the race with it: the launcher stays
  // open, and this attempt's files go (the lock is given back on the way
  // out), so the player may try again.
  try {
    shared::StartFromTemp(windowsDir, shared::kRaceStart.firstLevel, shared::kRaceStart.firstLevelInGameFolder);
  } catch (const sys::StartError&) {
    ui::App().CancelTerminate();
    form.RemoveRaceFiles(windowsDir);
    throw;
  }
  release.Keep();
}

}  // namespace trassa::launcher
