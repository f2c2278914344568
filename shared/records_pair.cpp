// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/records_pair.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "platform/system/file_ops.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "shared/chain_files.h"
#include "shared/scramble.h"

namespace trassa::shared {
namespace {

std::string InPairFolder(const RecordsLock& lock, std::string_view name) {
  return lock.Folder() + std::string(name);
}

void RequireExclusive(const RecordsLock& lock) {
  if (lock.Kind() != sys::LockKind::Exclusive) throw std::logic_error("the records pair changes only under its exclusive lock");
}

void RemoveIfPresent(const std::string& path) {
  if (sys::FileExists(path)) sys::DeleteFile(path);
}

// The working files of an update that did not reach its commit: the new
// files, ScrambleFile's scratch copies of them, and the unfinished scratch
// files of any of their rewrites (and of the journal's).
void DiscardWorkingFiles(const RecordsLock& lock) {
  for (const PairFile& file : kPairFiles) {
    const std::string newPath = InPairFolder(lock, file.newName);
    const std::string scratchPath = newPath + std::string(kScrambleScratch);
    RemoveIfPresent(scratchPath);
    RemoveIfPresent(newPath);
    sys::RemoveScratchLeftovers(scratchPath);
    sys::RemoveScratchLeftovers(newPath);
  }
  sys::RemoveScratchLeftovers(InPairFolder(lock, kPairJournal));
  // A journal of no update (a link, say) commits nothing.
  const std::string journalPath = InPairFolder(lock, kPairJournal);
  if (sys::FileExists(journalPath) && !sys::IsRegularFile(journalPath)) sys::DeleteFile(journalPath);
}

// Undoes an update that failed before its renames.  The journal goes first,
// and durably, so that no later crash can find it beside a partly removed
// new pair.
void AbandonQuietly(const RecordsLock& lock) noexcept {
  try {
    const std::string journalPath = InPairFolder(lock, kPairJournal);
    if (sys::FileExists(journalPath)) {
      sys::DeleteFile(journalPath);
      sys::FlushFolder(lock.Folder());
    }
    DiscardWorkingFiles(lock);
  } catch (...) {
    // The next start's recovery removes what is left; the first error is the
    // one the player sees.
  }
}

}  // namespace

RecordsLock::RecordsLock(std::string folder, sys::LockKind kind)
    : folder_(std::move(folder)), kind_(kind), lock_(folder_, kPairLock, kind) {}

void RecoverRecordsPair(const RecordsLock& lock) {
  RequireExclusive(lock);
  const std::string journalPath = InPairFolder(lock, kPairJournal);
  // Only files of the game's own kind are rolled forward: a link or the like
  // under one of the working names was never made by an update, and the
  // records are never replaced by it (it is removed below).
  if (sys::IsRegularFile(journalPath)) {
    // Committed: whatever new file is still there has not been renamed yet.
    for (const PairFile& file : kPairFiles) {
      const std::string newPath = InPairFolder(lock, file.newName);
      if (sys::IsRegularFile(newPath)) sys::RenameOver(newPath, InPairFolder(lock, file.name));
    }
    sys::FlushFolder(lock.Folder());
    sys::DeleteFile(journalPath);
    sys::FlushFolder(lock.Folder());
  }
  DiscardWorkingFiles(lock);
}

void PublishRecordsPair(const RecordsLock& lock, const std::string& plainScorePath, const std::string& plainNamePath,
                        bool* committed) {
  RecoverRecordsPair(lock);
  const std::array<std::string, 2> plainPaths{plainScorePath, plainNamePath};
  try {
    for (std::size_t i = 0; i < kPairFiles.size(); ++i) {
      // Scrambling only ever touches a fresh copy, so a failed copy can never
      // lead to the old records being shifted a second time.
      sys::ReplaceWithCopy(plainPaths[i], InPairFolder(lock, kPairFiles[i].newName));
    }
    for (const PairFile& file : kPairFiles) ScrambleFile(InPairFolder(lock, file.newName));
    sys::TextFile journal(InPairFolder(lock, kPairJournal));
    journal.Rewrite();
    journal.WriteLn("commit");
    journal.Close();
  } catch (...) {
    AbandonQuietly(lock);
    throw;
  }
  // From here on the new pair is the records; a failure leaves the journal,
  // and the next recovery finishes the renames.
  if (committed != nullptr) *committed = true;
  for (const PairFile& file : kPairFiles) {
    sys::RenameOver(InPairFolder(lock, file.newName), InPairFolder(lock, file.name));
  }
  sys::FlushFolder(lock.Folder());
  sys::DeleteFile(InPairFolder(lock, kPairJournal));
  sys::FlushFolder(lock.Folder());
}

void CopyPlainPair(const RecordsLock& lock, const std::array<std::string_view, 2>& pairNames,
                   const std::string& plainScorePath, const std::string& plainNamePath) {
  const std::array<std::string, 2> copies{plainScorePath, plainNamePath};
  try {
    for (std::size_t i = 0; i < copies.size(); ++i) {
      sys::ReplaceWithCopy(InPairFolder(lock, pairNames[i]), copies[i]);
    }
    for (const std::string& copy : copies) UnscrambleFile(copy);
  } catch (const sys::RunError&) {
    // Neither a copy left from an earlier race nor a copy still scrambled
    // may ever be taken for the plain pair.
    for (const std::string& copy : copies) RemoveIfPresent(copy);
    throw;
  }
}

void FetchRecordsPair(const std::string& folder, const std::string& windowsDir) {
  const RecordsLock lock(folder, sys::LockKind::Exclusive);
  // A race must start from the records as the last update left them.
  RecoverRecordsPair(lock);
  CopyPlainPair(lock, {kRaceStart.records[0].from, kRaceStart.records[1].from},
                windowsDir + std::string(kRaceStart.records[0].to),
                windowsDir + std::string(kRaceStart.records[1].to));
}

}  // namespace trassa::shared
