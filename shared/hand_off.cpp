// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/hand_off.h"

#include <cerrno>
#include <cstdio>

#include "platform/system/convert.h"
#include "platform/system/file_ops.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "shared/hand_over.h"
#include "shared/kept_entries.h"
#include "shared/line_format.h"
#include "shared/records.h"
#include "shared/records_pair.h"
#include "shared/replays.h"
#include "shared/scramble.h"

namespace trassa::shared {
namespace {

// Writes the text at the end of an existing file ("File not found" when
// missing).  Atomic, so an append that fails half way leaves the file as it
// was and a retried hand-off does not add its lines twice.
void AppendText(const std::string& path, const std::string& text) {
  sys::TextFile file(path);
  file.Append();
  file.Write(text);
  file.Close();
}

std::string ClockLines(int minutes, int seconds, int ticks) {
  return sys::IntToStr(minutes) + std::string(kLineEnd) + sys::IntToStr(seconds) + std::string(kLineEnd) +
         sys::IntToStr(ticks);
}

// The longest line compared below; a longer one counts as a difference.
constexpr std::size_t kComparedLine = 64 * 1024;

// Whether the plain file holds the lines of the scrambled one, unscrambled:
// then it is what a fresh copy would give.  False too when either cannot be
// read.
bool HoldsUnscrambled(const std::string& plainPath, const std::string& scrambledPath) {
  sys::TextFile plain(plainPath);
  sys::TextFile scrambled(scrambledPath);
  if (!plain.TryReset() || !scrambled.TryReset()) return false;
  while (!plain.Eof() && !scrambled.Eof()) {
    const std::string line = plain.ReadLn(kComparedLine);
    if (plain.LineCut()) return false;
    const std::string other = scrambled.ReadLn(kComparedLine);
    if (scrambled.LineCut() || ShiftLine(other, 256 - kScrambleOffset) != line) return false;
  }
  return plain.Eof() && scrambled.Eof();
}

// Whether the file can be read now: it exists and is a regular file.
bool Readable(const std::string& path) {
  sys::TextFile file(path);
  if (!file.TryReset()) return false;
  file.Close();
  return true;
}

// The errors of the records' place rather than of the race's own files (a
// working copy missing, a score line that is no number): the lock still
// held by another program, a full disk, a folder that refuses writing, a
// failing disk.  A time that meets one of them is kept for later.
bool RecordsUnwritable(int errnoValue) {
  switch (errnoValue) {
    case EBUSY:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EROFS:
    case EACCES:
    case EPERM:
    case EIO: return true;
    default: return false;
  }
}

// The race's replay, never raising: nothing when there is none or it
// cannot be made.
std::optional<Replay> ReplayOf(const RaceReplay& replay) {
  if (!replay) return std::nullopt;
  try {
    return replay();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "trassa: the race's replay was not made: %s\n", error.what());
    return std::nullopt;
  }
}

// Under the records' lock, the pair just published from the plain pair at
// scorePath / namePath: the replay beside it.
void StoreRaceReplay(const std::string& folder, const RaceReplay& replay, const std::string& scorePath,
                     const std::string& namePath) {
  std::optional<Replay> made = ReplayOf(replay);
  if (!made) return;
  try {
    StoreReplay(folder, std::move(*made), ReadRecords(scorePath, namePath));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "trassa: the race's replay was not kept: %s\n", error.what());
  }
}

}  // namespace

void RaiseClock(int& clockSeconds, int& clockTicks) {
  if (clockSeconds < 10) clockSeconds = 10;
  if (clockTicks < 10) clockTicks = 10;
}

void AppendClock(const std::string& windowsDir, const LevelFiles& files, int clockMinutes,
                 int& clockSeconds, int& clockTicks) {
  RaiseClock(clockSeconds, clockTicks);
  AppendText(windowsDir + std::string(files.handOver), ClockLines(clockMinutes, clockSeconds, clockTicks));
}

void RewriteHandOver(const std::string& windowsDir, const LevelFiles& files,
                     const std::string& playerName, int clockMinutes, int& clockSeconds,
                     int& clockTicks) {
  RaiseClock(clockSeconds, clockTicks);
  sys::TextFile file(windowsDir + std::string(files.handOver));
  file.Rewrite();
  file.WriteLn(CleanName(playerName));
  file.Write(ClockLines(clockMinutes, clockSeconds, clockTicks));
  file.Close();
}

void EnterRecords(const std::string& windowsDir, const LevelFiles& files, const std::string& playerName,
                  int clockMinutes, int& clockSeconds, int& clockTicks, const RaceReplay& replay) {
  RaiseClock(clockSeconds, clockTicks);
  const std::string scorePath = windowsDir + std::string(files.scores);
  const std::string namePath = windowsDir + std::string(files.names);
  const std::string folder = ReadLauncherFolder(windowsDir, files);
  const std::string scoreLine = ScoreLine(clockMinutes, clockSeconds, clockTicks);
  const std::string name = CleanName(playerName);
  bool committed = false;
  try {
    const RecordsLock lock(folder, sys::LockKind::Exclusive);
    RecoverRecordsPair(lock);
    // The plain pair was copied when the race started; the pair beside the
    // launcher is the newer one if anything changed it since.  Where either
    // side is missing the plain pair stays as it is, and the steps below
    // report what is missing.
    const std::string pairScores = lock.Folder() + std::string(kPairFiles[0].name);
    const std::string pairNames = lock.Folder() + std::string(kPairFiles[1].name);
    if (sys::FileExists(scorePath) && sys::FileExists(namePath) && Readable(pairScores) && Readable(pairNames) &&
        !(HoldsUnscrambled(scorePath, pairScores) && HoldsUnscrambled(namePath, pairNames))) {
      CopyPlainPair(lock, {kPairFiles[0].name, kPairFiles[1].name}, scorePath, namePath);
    }
    AppendText(scorePath, scoreLine + std::string(kLineEnd));
    AppendText(namePath, name + std::string(kLineEnd));
    SortRecords(scorePath, namePath);
    PublishRecordsPair(lock, scorePath, namePath, &committed);
    // The records stand: only now the replay, which never raises.
    StoreRaceReplay(lock.Folder(), replay, scorePath, namePath);
  } catch (const sys::RunError& error) {
    // No race time is lost: one that did not reach the records is kept
    // for the launcher's next start; one past the commit is finished by
    // that start's recovery anyway.
    if (!committed && !RecordsUnwritable(error.Errno())) throw;
    if (!committed) {
      try {
        KeepEntry(windowsDir, folder, scoreLine, name, ReplayOf(replay));
      } catch (const sys::RunError&) {
        throw error;
      }
    }
    throw sys::RunError(KeptNotice(error.what()), error.Errno());
  }
}

}  // namespace trassa::shared
