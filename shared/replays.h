// SPDX-License-Identifier: GPL-3.0-or-later
// The replays of the records: a folder "replays" beside the records pair
// (in the folder shared::RecordsDir names), one file for each entry of the
// pair's best kRecordsLimit that has one, named by its sequence
// ("0000000042.replay").  The pair itself knows nothing of them: its format
// and its rules stay as they are, and a replay that is missing or broken
// changes nothing of the records.
//
// Which replay is a row's.  Each replay holds its entry's score value and
// name, and a sequence that grows with every replay stored in the folder
// (taken under the records' exclusive lock, as the entry is entered).  Two
// entries with the same value and name are alike in the pair, the older one
// ahead (the records' order keeps equal entries as they came); so the k-th
// of the rows with that value and name has the k-th oldest of the replays
// with them.  The pruning keeps the same rule: of the replays of a value
// and a name, as many of the oldest as the pair holds such entries stay,
// which are the ones whose entries stay among the best (of equal entries
// the newest drop out first).  A replay whose entry was changed or removed
// by other means is simply not found, and goes at the next pruning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/records.h"
#include "shared/replay_file.h"

namespace trassa::shared {

// The replays' folder of the records pair in `recordsFolder`.
std::string ReplaysFolder(const std::string& recordsFolder);

// Stores `replay` for the entry it names (its value and name), as a new
// file of the replays' folder (made when missing) with the next sequence,
// then prunes the folder to the replays of `entries`, the pair as it now
// is (best first).  Only under the records' exclusive lock on
// `recordsFolder`, after the pair has been updated.  Never raises: what
// fails is one line on standard error, and the records stand as they are.
void StoreReplay(const std::string& recordsFolder, Replay replay, const std::vector<RecordEntry>& entries);

// Removes from the replays' folder every replay that belongs to no entry of
// `entries` (best first) by the rule above, and every other entry named as
// a replay but holding none (a broken file, a link, a FIFO).  Files of
// other names are left alone.  Under the records' exclusive lock.  Raises
// sys::RunError when the folder cannot be read or a file not removed.
void PruneReplays(const std::string& recordsFolder, const std::vector<RecordEntry>& entries);

// For each row of `rows` (the pair's entries in its order, from the first),
// the path of its replay, or "" where it has none.  Only the files' heads
// are read.  Never raises (an unreadable folder: no replays).
std::vector<std::string> ReplaysOfRows(const std::string& recordsFolder, const std::vector<RecordEntry>& rows);

// The replay to race against: of the entries of `rows` with a replay that
// this build can play, the best one under `name`, else the best one of
// all.  Nothing when none has one.
std::optional<std::string> GhostReplay(const std::string& recordsFolder, const std::vector<RecordEntry>& rows,
                                       const std::string& name);

// The first `count` entries of the scrambled pair in `recordsFolder`, as the
// records table reads them; a row whose score line is not a number has the
// value -1 (no replay is ever its).  Raises sys::RunError as reading the
// pair does.
std::vector<RecordEntry> ReadPairRows(const std::string& recordsFolder, std::size_t count);

}  // namespace trassa::shared
