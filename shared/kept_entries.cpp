// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/kept_entries.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/system/code_page.h"
#include "platform/system/convert.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "platform/system/translation.h"
#include "shared/chain_files.h"
#include "shared/hand_over.h"
#include "shared/line_format.h"
#include "shared/records.h"
#include "shared/records_pair.h"
#include "shared/replays.h"

namespace trassa::shared {
namespace {

constexpr const char* kKeptFolder = "/kept";
// The plain working copy of a pair while an entry is entered.
constexpr const char* kWorkScores = "/work_ressc.dat";
constexpr const char* kWorkNames = "/work_resna.dat";
constexpr std::size_t kFolderLimit = 4096;

struct KeptEntry {
  std::string recordsFolder;
  std::string scoreLine;
  std::string name;
  // Equal entries in the pair before the update that enters this one, once
  // that update is being made.
  std::optional<int> equalBefore;
};

std::string EntryPath(const std::string& folder, int number) {
  return folder + "/entry_" + sys::IntToStr(number) + ".dat";
}

// The replay kept beside entry `number`.
std::string ReplayPath(const std::string& folder, int number) {
  return folder + "/entry_" + sys::IntToStr(number) + ".replay";
}

void Complain(const char* what, const std::string& why) {
  std::fprintf(stderr, "trassa: %s: %s\n", what, sys::Cp1251ToUtf8(why).c_str());
}

void WriteEntry(const std::string& path, const KeptEntry& entry) {
  sys::TextFile file(path);
  file.Rewrite();
  file.WriteLn(entry.recordsFolder);
  file.WriteLn(entry.scoreLine);
  file.WriteLn(entry.name);
  if (entry.equalBefore) file.WriteLn(sys::IntToStr(*entry.equalBefore));
  file.Close();
}

KeptEntry ReadEntry(const std::string& path) {
  sys::TextFile file(path);
  file.Reset();
  KeptEntry entry;
  entry.recordsFolder = file.ReadLn(kFolderLimit);
  if (file.LineCut() || entry.recordsFolder.empty()) sys::RaiseIoError(ENOTDIR);
  entry.scoreLine = sys::IntToStr(ReadNumberLine(file));
  entry.name = ReadNameLine(file);
  if (!file.Eof()) entry.equalBefore = ReadNumberLine(file, kRecordsLimit);
  file.Close();
  return entry;
}

void AppendLine(const std::string& path, const std::string& line) {
  sys::TextFile file(path);
  file.Append();
  file.WriteLn(line);
  file.Close();
}

void RemoveIfPresent(const std::string& path) {
  if (sys::FileExists(path)) sys::DeleteFile(path);
}

int EqualEntries(const std::string& scorePath, const std::string& namePath, const KeptEntry& entry) {
  const int value = sys::StrToInt(entry.scoreLine);
  int equal = 0;
  for (const RecordEntry& record : ReadRecords(scorePath, namePath)) {
    if (record.value == value && record.name == entry.name) ++equal;
  }
  return equal;
}

// What a killed entering leaves in the kept folder: the working pair, its
// scramblings' scratch copies, and the scratch files of unfinished rewrites
// (of the entries' files too).  Only while no entering runs.
void RemoveLeftovers(const std::string& folder) {
  for (const char* work : {kWorkScores, kWorkNames}) {
    const std::string path = folder + work;
    const std::string scratch = path + std::string(kScrambleScratch);
    RemoveIfPresent(path);
    RemoveIfPresent(scratch);
  }
  sys::RemoveEveryScratchLeftover(folder);
}

// Enters the entry at `path` into its pair and removes the file; its replay
// (at `replayPath`, where there is one) goes among the pair's replays
// first.  The order of the steps is what makes a kill at any of them
// harmless (header): a kill between the replay's storing and its file's
// removal at worst stores it twice, and the pruning keeps one of them.
void EnterEntry(const std::string& folder, const std::string& path, const std::string& replayPath) {
  KeptEntry entry = ReadEntry(path);
  const RecordsLock lock(entry.recordsFolder, sys::LockKind::Exclusive);
  RecoverRecordsPair(lock);
  const std::string scores = folder + kWorkScores;
  const std::string names = folder + kWorkNames;
  CopyPlainPair(lock, {kPairFiles[0].name, kPairFiles[1].name}, scores, names);
  const int equal = EqualEntries(scores, names, entry);
  if (!entry.equalBefore || equal <= *entry.equalBefore) {
    entry.equalBefore = equal;
    WriteEntry(path, entry);
    AppendLine(scores, entry.scoreLine);
    AppendLine(names, entry.name);
    SortRecords(scores, names);
    PublishRecordsPair(lock, scores, names);
  }
  if (sys::FileExists(replayPath)) {
    if (std::optional<Replay> replay = ReadReplayFile(replayPath)) {
      try {
        StoreReplay(lock.Folder(), std::move(*replay), ReadRecords(scores, names));
      } catch (const sys::RunError& error) {
        Complain("a kept race's replay was not kept", error.what());
      }
    }
    sys::DeleteFile(replayPath);
  }
  sys::DeleteFile(path);
  sys::FlushFolder(folder);
}

}  // namespace

void KeepEntry(const std::string& windowsDir, const std::string& recordsFolder, const std::string& scoreLine,
               const std::string& name, const std::optional<Replay>& replay) {
  const std::string folder = windowsDir + kKeptFolder;
  sys::MakePrivateFolder(folder);
  for (int number = 1; number <= kKeptLimit; ++number) {
    const std::string path = EntryPath(folder, number);
    if (sys::FileExists(path)) continue;
    if (replay) {
      try {
        sys::TextFile file(ReplayPath(folder, number));
        file.Rewrite();
        file.Write(EncodeReplay(*replay));
        file.Close();
      } catch (const sys::RunError& error) {
        Complain("the race's replay was not kept", error.what());
      }
    }
    WriteEntry(path, {recordsFolder, scoreLine, name, std::nullopt});
    return;
  }
  sys::RaiseIoError(ENOSPC);
}

std::vector<std::string> EnterKeptEntries(const std::string& windowsDir) {
  std::vector<std::string> failures;
  const std::string folder = windowsDir + kKeptFolder;
  try {
    if (!sys::IsFolder(folder)) return failures;
    sys::MakePrivateFolder(folder);
    RemoveLeftovers(folder);
  } catch (const sys::RunError& error) {
    failures.emplace_back(error.what());
    return failures;
  }
  for (int number = 1; number <= kKeptLimit; ++number) {
    const std::string path = EntryPath(folder, number);
    const std::string replayPath = ReplayPath(folder, number);
    try {
      if (sys::FileExists(path)) {
        EnterEntry(folder, path, replayPath);
      } else if (sys::FileExists(replayPath)) {
        // A keeping killed before its entry was written.
        sys::DeleteFile(replayPath);
      }
    } catch (const sys::RunError& error) {
      failures.push_back(sys::PathInMessage(path) + ": " + error.what());
    }
  }
  try {
    RemoveLeftovers(folder);
  } catch (const sys::RunError& error) {
    failures.emplace_back(error.what());
  }
  return failures;
}

std::string KeptNotice(const std::string& error) {
  // TRANSLATORS: %s is why the records could not be written.
  return sys::WithValues(
      sys::TrCp1251("Результат не удалось внести в таблицу: %s. Время гонки сохранено и будет внесено при "
                    "следующем запуске игры."),
      {error});
}

}  // namespace trassa::shared
