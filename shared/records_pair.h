// SPDX-License-Identifier: GPL-3.0-or-later
// The scrambled records pair beside the launcher: replacing it as one unit,
// and the lock that keeps two programs (of one player or of several sharing
// the game folder) from working on it at once.
//
// The new pair is first built complete next to the old one ("ressc.datnew",
// "resna.datnew", each copied from the plain pair and scrambled in place), then
// the journal "records.commit" is written: from the moment it exists the new
// pair is the records.  Then both new files are renamed over the old ones and
// the journal is removed, each step flushed to disk before the next.  A crash
// at any point leaves either the old pair plus leftovers that recovery deletes,
// or a journal that recovery rolls forward; never a mix of the two.
//
// Every function works on the pair in one folder, named by the lock: the
// launcher's folder as curd.dat or the current folder names it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/system/locks.h"
#include "shared/chain_files.h"

namespace trassa::shared {

// The lock on the pair in `folder` (its lock file kPairLock): exclusive
// while anything changes the pair or its working files, shared while the
// pair is read.  Only accounts that may write the pair can hold it.  Waits
// for another holder a bounded time, then raises sys::RunError "File is
// busy".
class RecordsLock {
 public:
  RecordsLock(std::string folder, sys::LockKind kind);
  const std::string& Folder() const { return folder_; }
  sys::LockKind Kind() const { return kind_; }

 private:
  std::string folder_;
  sys::LockKind kind_;
  sys::FolderLock lock_;
};

// Installs the plain pair at plainScorePath / plainNamePath, scrambled, as the
// pair in the lock's folder (exclusive).  Finishes an interrupted earlier
// update first.  Raises sys::RunError on any failure, a failed copy included;
// until the journal is written the old pair stays byte for byte.  When
// `committed` is given it is set once the journal is written: from then on
// the new pair is the records, whatever fails (the next recovery finishes
// it).
void PublishRecordsPair(const RecordsLock& lock, const std::string& plainScorePath, const std::string& plainNamePath,
                        bool* committed = nullptr);

// Completes (journal present) or discards (journal absent) an interrupted
// update of the pair in the lock's folder (exclusive), and removes its
// leftover working files.  The launcher calls it at start-up on the folder
// that keeps its pair (shared::RecordsDir), before anything reads the pair;
// PublishRecordsPair calls it before it starts.  Raises sys::RunError when a
// leftover cannot be renamed or removed.
void RecoverRecordsPair(const RecordsLock& lock);

// Copies the pair in the lock's folder (its score and name files, as the
// caller spells them) to plainScorePath / plainNamePath and unscrambles both
// copies in place.  A step that fails (a records file missing beside the
// launcher: "File not found") raises, and leaves neither copy behind.
void CopyPlainPair(const RecordsLock& lock, const std::array<std::string_view, 2>& pairNames,
                   const std::string& plainScorePath, const std::string& plainNamePath);

// Launcher, new game: under the exclusive lock on `folder`, finishes an
// interrupted update (RecoverRecordsPair), then copies the pair to
// windowsDir's Temp folder and unscrambles it there (CopyPlainPair).  A
// records file missing beside the launcher raises "File not found".
void FetchRecordsPair(const std::string& folder, const std::string& windowsDir);

}  // namespace trassa::shared
