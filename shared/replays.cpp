// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/replays.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/system/code_page.h"
#include "platform/system/convert.h"
#include "platform/system/file_ops.h"
#include "platform/system/folder_list.h"
#include "platform/system/run_error.h"
#include "shared/chain_files.h"
#include "shared/line_format.h"
#include "shared/shown_records.h"

namespace trassa::shared {
namespace {

// Matches replay files to rows of the records by value and name. The folder is listed and each
// head read, then the replays are grouped by entry from oldest to newest. Pruning and row lookup
// both take from the front of these groups, which is why they agree on whose replay a file is.
// Storing picks a sequence above those found, writes the file and then prunes. The groups hold
// pointers into the list of found files, so that list must stay alive and unchanged while they are
// used.
constexpr std::string_view kFolderName = "/replays";
constexpr std::string_view kSuffix = ".replay";
constexpr std::size_t kSequenceDigits = 10;
// Tries of a new name when one is taken meanwhile (only another build, or
// a hand, can put a file there while the lock is held).
constexpr int kNameTries = 8;

using EntryKey = std::pair<int, std::string>;

// A replay file's name: the sequence in ten digits and the suffix.
std::optional<std::uint64_t> SequenceOfName(std::string_view name) {
  // The length must match exactly: ten digits and the seven characters of the suffix, 17 in all.
  // Ten digits also keep the sum below well inside 64 bits.
  if (name.size() != kSequenceDigits + kSuffix.size() || !name.ends_with(kSuffix)) return std::nullopt;
  std::uint64_t sequence = 0;
  for (std::size_t i = 0; i < kSequenceDigits; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    sequence = sequence * 10 + static_cast<std::uint64_t>(name[i] - '0');
  }
  return sequence;
}

std::string NameOfSequence(std::uint64_t sequence) {
  std::string digits = std::to_string(sequence);
  // 42 gets eight zeros in front, which gives the width SequenceOfName asks for.
  if (digits.size() < kSequenceDigits) digits.insert(0, kSequenceDigits - digits.size(), '0');
  return digits + std::string(kSuffix);
}

struct Found {
  std::string path;
  std::uint64_t fileSequence;  // from the name
  std::optional<Replay> head;  // nothing: not a replay
};

// Every entry of the folder named as a replay, with its head where it has one.
std::vector<Found> FindReplays(const std::string& folder) {
  std::vector<Found> found;
  for (const std::string& name : sys::ListFolder(folder)) {
    const std::optional<std::uint64_t> sequence = SequenceOfName(name);
    if (!sequence) continue;
    const std::string path = folder + "/" + name;
    // A file without a readable head is listed too: its number still counts when the next one is
    // chosen, and pruning needs to see it to remove it.
    found.push_back({path, *sequence, ReadReplayHead(path)});
  }
  return found;
}

// The replays with a head, by entry, oldest first.
std::map<EntryKey, std::vector<const Found*>> ByEntry(const std::vector<Found>& found) {
  std::map<EntryKey, std::vector<const Found*>> byEntry;
  for (const Found& f : found)
    if (f.head) byEntry[{f.head->value, f.head->name}].push_back(&f);
  for (auto& [key, list] : byEntry)
    std::stable_sort(list.begin(), list.end(), [](const Found* a, const Found* b) {
      // The sequence inside the file decides the age; the one in its name only settles a tie, as
      // between two copies of one replay.
      return a->head->sequence != b->head->sequence ? a->head->sequence < b->head->sequence
                                                    : a->fileSequence < b->fileSequence;
    });
  return byEntry;
}

// Only `why` is converted, as error texts are in code page 1251; `what` is printed as it stands.
void Complain(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "trassa: %s: %s\n", what.c_str(), sys::Cp1251ToUtf8(why).c_str());
}

}  // namespace

std::string ReplaysFolder(const std::string& recordsFolder) { return recordsFolder + std::string(kFolderName); }

void StoreReplay(const std::string& recordsFolder, Replay replay, const std::vector<RecordEntry>& entries) {
  try {
    const std::string folder = ReplaysFolder(recordsFolder);
    sys::MakeFolder(folder);
    const std::vector<Found> found = FindReplays(folder);
    // Goes above both the names and the heads, which can differ: a file named 7 whose head says 9
    // makes the next one 10. An empty folder starts at 1.
    std::uint64_t next = 1;
    for (const Found& f : found) {
      next = std::max(next, f.fileSequence + 1);
      if (f.head) next = std::max(next, f.head->sequence + 1);
    }
    for (int attempt = 0;; ++attempt) {
      // Set again on each try, because the sequence is encoded into the file and has to agree with
      // the name it gets.
      replay.sequence = next;
      const std::string path = folder + "/" + NameOfSequence(next);
      // What a write killed half way left under this name.
      sys::RemoveScratchLeftovers(path);
      try {
        sys::WriteNewFile(path, EncodeReplay(replay));
        break;
      } catch (const sys::RunError& error) {
        // Only a name already taken is worth another try. Any other error, or the eighth taken
        // name, leaves the loop for the outer handler.
        if (error.Errno() != EEXIST || attempt + 1 >= kNameTries) throw;
        ++next;
      }
    }
  } catch (const sys::RunError& error) {
    Complain("the race's replay was not kept", error.what());
    return;
  }
  // Handled apart from the storing: the new file is already written, so a failure here is reported
  // as a failed pruning and the replay stays.
  try {
    PruneReplays(recordsFolder, entries);
  } catch (const sys::RunError& error) {
    Complain("the replays were not pruned", error.what());
  }
}

void PruneReplays(const std::string& recordsFolder, const std::vector<RecordEntry>& entries) {
  const std::vector<Found> found = FindReplays(ReplaysFolder(recordsFolder));
  std::map<EntryKey, std::size_t> wanted;
  // Counts equal entries instead of merging them: two rows with the same value and name allow two
  // replays to stay.
  for (const RecordEntry& entry : entries) ++wanted[{entry.value, entry.name}];
  std::vector<const Found*> kept;
  for (const auto& [key, list] : ByEntry(found)) {
    const auto it = wanted.find(key);
    // An entry no longer in the pair keeps none. With one such row and three replays, the oldest
    // stays and the other two are removed below.
    const std::size_t keep = it == wanted.end() ? 0 : it->second;
    for (std::size_t i = 0; i < list.size() && i < keep; ++i) kept.push_back(list[i]);
  }
  // A folder under a replay's name is not one of ours to remove.
  for (const Found& f : found)
    if (std::find(kept.begin(), kept.end(), &f) == kept.end() && sys::FileExists(f.path)) sys::DeleteFile(f.path);
}

std::vector<std::string> ReplaysOfRows(const std::string& recordsFolder, const std::vector<RecordEntry>& rows) {
  // Sized before anything can fail, so the result has one path for each row even when the folder
  // cannot be read.
  std::vector<std::string> paths(rows.size());
  std::vector<Found> found;
  try {
    found = FindReplays(ReplaysFolder(recordsFolder));
  } catch (const sys::RunError&) {
    return paths;
  }
  const auto byEntry = ByEntry(found);
  std::map<EntryKey, std::size_t> seen;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const EntryKey key{rows[row].value, rows[row].name};
    // The first row with this value and name gets 0, the next 1. With two equal rows and a single
    // replay, the first row gets its path and the second stays empty.
    const std::size_t k = seen[key]++;
    const auto it = byEntry.find(key);
    if (rows[row].value >= 0 && it != byEntry.end() && k < it->second.size()) paths[row] = it->second[k]->path;
  }
  return paths;
}

std::optional<std::string> GhostReplay(const std::string& recordsFolder, const std::vector<RecordEntry>& rows,
                                       const std::string& name) {
  // The paths are matched over all rows before any replay is ruled out, so one from another build
  // still takes its place among equal entries and does not shift the others.
  const std::vector<std::string> paths = ReplaysOfRows(recordsFolder, rows);
  std::optional<std::string> best;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (paths[row].empty()) continue;
    // The lookup returns paths alone, so the head is read again for its fingerprint. A file that
    // has become unreadable since is passed over.
    const std::optional<Replay> head = ReadReplayHead(paths[row]);
    if (!head || !ReplayFits(*head)) continue;
    // Rows come best first, so the first match under the name is the best one and ends the search.
    // The first playable replay under another name is only remembered, since a later row may still
    // match.
    if (rows[row].name == name) return paths[row];
    if (!best) best = paths[row];
  }
  return best;
}

std::vector<RecordEntry> ReadPairRows(const std::string& recordsFolder, std::size_t count) {
  const std::string at = recordsFolder + "/";
  // The score lines decide how many rows there are; name lines beyond them are not used.
  const std::vector<std::string> scores =
      ReadShownLines(at + std::string(kRecordsPairNames[0]), count, kNumberLineLimit);
  const std::vector<std::string> names = ReadShownLines(at + std::string(kRecordsPairNames[1]), count, kNameLimit);
  std::vector<RecordEntry> rows;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    RecordEntry entry;
    // A bad number is caught for its own row, so the rows after it are still read and keep their
    // places.
    try {
      entry.value = sys::StrToInt(scores[i]);
    } catch (const sys::RunError&) {
      entry.value = -1;
    }
    // Rows without a name line have an empty name, as the records read them.
    if (i < names.size()) entry.name = names[i];
    rows.push_back(std::move(entry));
  }
  return rows;
}

}  // namespace trassa::shared
