#include "shared/records_pair.h"

#include <array>

#include "shared/line_files.h"
#include "shared/scramble.h"

namespace trassa::shared {
namespace {

struct PairFile {
  const char* name;
  const char* newName;  // the complete, scrambled replacement, before the commit
};

constexpr std::array<PairFile, 2> kPairFiles{{
    {"\\ressc.dat", "\\ressc.datnew"},
    {"\\resna.dat", "\\resna.datnew"},
}};

// Its existence is the commit: it is written whole and flushed before the
// first rename, and removed only after both renames are on disk.
constexpr const char* kJournalName = "\\records.commit";

void RemoveIfPresent(const std::string& path) {
  if (FileExists(path)) {
    RemoveFile(path);
  }
}

// The working files of an update that did not reach its commit: the new
// files, ScrambleFile's scratch copies of them, and the unfinished temporary
// files of any of their rewrites.
void DiscardWorkingFiles(const std::string& folder) {
  for (const PairFile& file : kPairFiles) {
    const std::string newPath = folder + file.newName;
    RemoveIfPresent(newPath + "temp");
    RemoveIfPresent(newPath);
    RemoveUnfinishedRewrites(newPath + "temp");
    RemoveUnfinishedRewrites(newPath);
  }
  RemoveUnfinishedRewrites(folder + kJournalName);
}

// Undoes an update that failed before its renames.  The journal goes first,
// and durably, so that no later crash can find it beside a partly removed
// new pair.
void AbandonQuietly(const std::string& folder) noexcept {
  try {
    const std::string journalPath = folder + kJournalName;
    if (FileExists(journalPath)) {
      RemoveFile(journalPath);
      FlushFolder(folder);
    }
    DiscardWorkingFiles(folder);
  } catch (...) {
    // The next start's recovery removes what is left; the first error is the
    // one the player sees.
  }
}

}  // namespace

void RecoverRecordsPair(const std::string& folder) {
  const std::string journalPath = folder + kJournalName;
  if (FileExists(journalPath)) {
    // Committed: whatever new file is still there has not been renamed yet.
    for (const PairFile& file : kPairFiles) {
      const std::string newPath = folder + file.newName;
      if (FileExists(newPath)) {
        RenameOver(newPath, folder + file.name);
      }
    }
    FlushFolder(folder);
    RemoveFile(journalPath);
    FlushFolder(folder);
  }
  DiscardWorkingFiles(folder);
}

void PublishRecordsPair(const std::string& plainScorePath, const std::string& plainNamePath,
                        const std::string& folder) {
  RecoverRecordsPair(folder);
  const std::array<std::string, 2> plainPaths{plainScorePath, plainNamePath};
  try {
    for (std::size_t i = 0; i < kPairFiles.size(); ++i) {
      // Scrambling only ever touches a fresh copy, so a failed copy can never
      // lead to the old records being shifted a second time.
      CopyReplacing(plainPaths[i], folder + kPairFiles[i].newName);
    }
    for (const PairFile& file : kPairFiles) {
      ScrambleFile(folder + file.newName);
    }
    ReplaceText(folder + kJournalName, std::string("commit") + kLineEnd);
  } catch (...) {
    AbandonQuietly(folder);
    throw;
  }
  // From here on the new pair is the records; a failure leaves the journal,
  // and the next recovery finishes the renames.
  for (const PairFile& file : kPairFiles) {
    RenameOver(folder + file.newName, folder + file.name);
  }
  FlushFolder(folder);
  RemoveFile(folder + kJournalName);
  FlushFolder(folder);
}

void FetchRecordsPair(const std::string& folder, const std::string& windowsDir) {
  // A race must start from the records as the last update left them.
  RecoverRecordsPair(folder);
  const std::array<std::string, 2> sources{folder + "/ressc.dat", folder + "/resna.dat"};
  const std::array<std::string, 2> copies{windowsDir + "/Temp/ressc.dat",
                                          windowsDir + "/Temp/resna.dat"};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!TryCopyReplacing(sources[i], copies[i])) {
      // A copy left from an earlier race would otherwise be unscrambled in
      // its place, and that plain copy shifted a second time.
      RemoveIfPresent(copies[i]);
    }
  }
  for (const std::string& copy : copies) {
    UnscrambleFile(copy);
  }
}

}  // namespace trassa::shared
