// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/hand_over.h"

#include <cerrno>

#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "shared/line_format.h"

namespace trassa::shared {
namespace {

// A folder line longer than this cannot name a folder on Linux.
constexpr std::size_t kFolderLimit = 4096;

}  // namespace

void WriteNameHandOver(const std::string& windowsDir, std::string_view name) {
  sys::TextFile file(windowsDir + std::string(kRaceStart.handOver));
  // Append needs an existing file, so an empty one is made first; this also drops the name and
  // clock of an earlier race.
  file.Rewrite();
  file.Close();
  file.Append();
  file.WriteLn(CleanName(name));
  file.Close();
}

void WriteLauncherFolder(const std::string& windowsDir, std::string_view folder) {
  sys::TextFile file(windowsDir + std::string(kRaceStart.launcherFolder));
  file.Rewrite();
  file.WriteLn(folder);
  file.Close();
}

void ReadHandOver(const std::string& windowsDir, const LevelFiles& files, std::string& playerName,
                  int& clockMinutes, int& clockSeconds, int& clockTicks) {
  sys::TextFile file(windowsDir + std::string(files.handOver));
  file.Reset();
  playerName = ReadNameLine(file);
  clockMinutes = ReadNumberLine(file, kMaxClockMinutes);
  // With the lines Ann, 3, 75, 20 this read raises, as 75 is above 59: name and minutes are
  // already set, seconds and ticks keep their old values.
  clockSeconds = ReadNumberLine(file, kMaxClockSeconds);
  clockTicks = ReadNumberLine(file, kMaxClockTicks);
  file.Close();
}

std::string ReadLauncherFolder(const std::string& windowsDir, const LevelFiles& files) {
  sys::TextFile file(windowsDir + std::string(files.launcherFolder));
  file.Reset();
  std::string folder = file.ReadLn(kFolderLimit);
  const bool cut = file.LineCut();
  file.Close();
  // A cut line is refused rather than used, since its first part could name a different folder.
  if (cut) sys::RaiseIoError(ENAMETOOLONG);
  // Either separator may lead. The empty test comes first because front() on an empty string is
  // undefined.
  if (folder.empty() || (folder.front() != '/' && folder.front() != '\\')) sys::RaiseIoError(ENOTDIR);
  return folder;
}

}  // namespace trassa::shared
