// SPDX-License-Identifier: GPL-3.0-or-later
// The records update of level_3 under crashes and failing disks: the pair
// beside the launcher must always be exactly the old or exactly the new one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/code_page.h"
#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/run_error.h"
#include "shared/hand_off.h"
#include "shared/kept_entries.h"
#include "shared/records_pair.h"
#include "shared/scramble.h"
#include "tests/shared/shared_fixture.h"

namespace trassa::shared::testing {
namespace {

std::string StepName(sys::FileStep step) {
  switch (step) {
    case sys::FileStep::OpenWrite: return "open for writing";
    case sys::FileStep::Write: return "write";
    case sys::FileStep::Flush: return "flush";
    case sys::FileStep::FlushFolder: return "folder flush";
    case sys::FileStep::Close: return "close";
    case sys::FileStep::Rename: return "rename";
    case sys::FileStep::Delete: return "delete";
    default: return "other";
  }
}

enum class ChildRun { Completed, Failed, Killed };

// Runs `work` in a forked child that is killed by SIGKILL at its `step`-th
// file-changing step, as a crash or a kill from outside would end it.
ChildRun RunInChildKilledAt(int step, const std::function<void()>& work) {
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return ChildRun::Failed;
  }
  if (child == 0) {
    int seen = 0;
    sys::SetFaultHook([&seen, step](sys::FileStep kind, const std::string&) {
      if (sys::IsChangingStep(kind) && ++seen == step) {
        raise(SIGKILL);
      }
      return 0;
    });
    try {
      work();
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "waitpid failed";
    return ChildRun::Failed;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildRun::Killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildRun::Completed : ChildRun::Failed;
}

const std::vector<std::string> kOldScores{"261015", "301010", "351010"};
const std::vector<std::string> kOldNames{"Ann", "\xC1\xEE\xF0\xE8\xF1", "\xFF\xFE"};

class RecordsUnderFaults : public SharedFiles {
 protected:
  void SetUp() override {
    SharedFiles::SetUp();
    // The new pair as an undisturbed update writes it.
    PrepareRace(kOldScores, kOldNames);
    RunUpdate();
    newScores = ReadBytes(launcherDir + "/ressc.dat").value();
    newNames = ReadBytes(launcherDir + "/resna.dat").value();
    Reset();
  }

  // Back to the start of the update: old pair, launcher's Temp files.
  void Reset() {
    std::filesystem::remove_all(launcherDir);
    std::filesystem::create_directory(launcherDir);
    for (const auto& entry : std::filesystem::directory_iterator(tempDir)) {
      std::filesystem::remove_all(entry.path());
    }
    std::filesystem::remove_all(windowsDir + "/kept");
    PrepareRace(kOldScores, kOldNames);
  }

  void RunUpdate() {
    int seconds = 5;
    int ticks = 12;
    EnterRecords(windowsDir, kLevel3Files, "\xCD\xEE\xE2\xFB\xE9", 28, seconds, ticks);
  }

  enum class Pair { Old, New, Mixed };
  friend void PrintTo(Pair pair, std::ostream* os) {
    *os << (pair == Pair::Old ? "old pair" : pair == Pair::New ? "new pair" : "mixed pair");
  }
  Pair LauncherPair() {
    const auto scores = ReadBytes(launcherDir + "/ressc.dat");
    const auto names = ReadBytes(launcherDir + "/resna.dat");
    if (scores == ScrambledLines(kOldScores) && names == ScrambledLines(kOldNames)) return Pair::Old;
    if (scores == newScores && names == newNames) return Pair::New;
    return Pair::Mixed;
  }

  bool JournalPresent() { return std::filesystem::exists(launcherDir + "/records.commit"); }

  // The files of the player's kept folder (none when it was never made).
  std::set<std::string> KeptFiles() {
    return std::filesystem::exists(windowsDir + "/kept") ? FolderNames(windowsDir + "/kept") : std::set<std::string>{};
  }

  std::string newScores;
  std::string newNames;
};

TEST_F(RecordsUnderFaults, NewPairDiffersFromTheOld) {
  // Otherwise the checks below could not tell the two apart.
  EXPECT_NE(newScores, ScrambledLines(kOldScores));
  EXPECT_NE(newNames, ScrambledLines(kOldNames));
  EXPECT_EQ(newScores, ScrambledLines({"261015", "281012", "301010", "351010"}));
}

TEST_F(RecordsUnderFaults, KilledAtEveryFileChangingStep) {
  // How many file-changing steps an undisturbed update takes.
  int totalSteps = 0;
  std::map<std::string, int> stepKinds;
  sys::SetFaultHook([&](sys::FileStep kind, const std::string&) {
    if (sys::IsChangingStep(kind)) {
      ++totalSteps;
      ++stepKinds[StepName(kind)];
    }
    return 0;
  });
  RunUpdate();
  sys::SetFaultHook(nullptr);
  Reset();

  int killedSteps = 0;
  int endedOld = 0;
  int endedNew = 0;
  for (int step = 1;; ++step) {
    Reset();
    const ChildRun run = RunInChildKilledAt(step, [this] { RunUpdate(); });
    if (run == ChildRun::Completed) {
      EXPECT_EQ(LauncherPair(), Pair::New);
      break;
    }
    ASSERT_EQ(run, ChildRun::Killed) << "the update failed without a fault at step " << step;
    ++killedSteps;
    // Without a journal the pair must already be whole; with one, recovery
    // makes it whole.
    if (!JournalPresent()) {
      EXPECT_NE(LauncherPair(), Pair::Mixed) << "killed at step " << step;
    }
    RecoverPairIn(launcherDir);
    const Pair recovered = LauncherPair();
    EXPECT_NE(recovered, Pair::Mixed) << "killed at step " << step;
    (recovered == Pair::New ? endedNew : endedOld) += 1;
    EXPECT_EQ(FolderNames(launcherDir), kPairFolder) << "killed at step " << step;
  }
  // Kills before the commit keep the old records, kills after it finish the
  // new ones; both must have happened for the walk to mean anything.
  EXPECT_GT(endedOld, 0);
  EXPECT_GT(endedNew, 0);
  EXPECT_EQ(killedSteps, totalSteps);
  std::cout << "[ records ] killed at " << killedSteps << " of " << totalSteps
            << " file-changing steps: " << endedOld << " kept the old pair, " << endedNew
            << " gave the new pair (";
  for (const auto& [kind, count] : stepKinds) {
    std::cout << kind << " " << count << (kind == stepKinds.rbegin()->first ? ")\n" : ", ");
  }
}

TEST_F(RecordsUnderFaults, RecoveryKilledAtEveryStepCanBeRunAgain) {
  // A committed update whose renames are still to do, recovered by a launcher
  // that is itself killed; the start after that must still finish the job.
  const auto committed = [this] {
    Reset();
    WriteBytes(launcherDir + "/ressc.datnew", newScores);
    WriteBytes(launcherDir + "/resna.datnew", newNames);
    WriteBytes(launcherDir + "/records.commit", "commit\r\n");
  };
  for (int step = 1;; ++step) {
    committed();
    const ChildRun run = RunInChildKilledAt(step, [this] { RecoverPairIn(launcherDir); });
    ASSERT_NE(run, ChildRun::Failed) << "step " << step;
    if (!JournalPresent()) {
      EXPECT_EQ(LauncherPair(), Pair::New) << "step " << step;
    }
    RecoverPairIn(launcherDir);
    EXPECT_EQ(LauncherPair(), Pair::New) << "step " << step;
    EXPECT_EQ(FolderNames(launcherDir), kPairFolder);
    if (run == ChildRun::Completed) {
      EXPECT_GT(step, 1);
      break;
    }
  }
}

// The launcher's start enters a kept time exactly once, however often it is
// killed on the way: at every file-changing step, and again on a pair that
// holds an equal entry (same time, same name) already.
TEST_F(RecordsUnderFaults, AKeptTimeIsEnteredOnceWhereverItsEntryIsKilled) {
  const std::string name = "\xCD\xEE\xE2\xFB\xE9";
  for (const bool equalThere : {false, true}) {
    SCOPED_TRACE(equalThere ? "an equal entry there already" : "no equal entry");
    const auto kept = [&] {
      Reset();
      if (equalThere) {
        WriteBytes(launcherDir + "/ressc.dat", ScrambledLines({"261015", "281012", "301010"}));
        WriteBytes(launcherDir + "/resna.dat", ScrambledLines({"Ann", name, "x"}));
      }
      KeepEntry(windowsDir, launcherDir, "281012", name);
    };
    const std::string expectedScores =
        equalThere ? ScrambledLines({"261015", "281012", "281012", "301010"}) : newScores;
    const std::string expectedNames = equalThere ? ScrambledLines({"Ann", name, name, "x"}) : newNames;
    int killed = 0;
    for (int step = 1;; ++step) {
      kept();
      const ChildRun run = RunInChildKilledAt(step, [this] {
        if (!EnterKeptEntries(windowsDir).empty()) throw std::runtime_error("not entered");
      });
      ASSERT_NE(run, ChildRun::Failed) << "step " << step;
      // The next start, undisturbed.
      RecoverPairIn(launcherDir);
      EXPECT_EQ(EnterKeptEntries(windowsDir), std::vector<std::string>{}) << "step " << step;
      EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), expectedScores) << "step " << step;
      EXPECT_EQ(ReadBytes(launcherDir + "/resna.dat"), expectedNames) << "step " << step;
      EXPECT_EQ(FolderNames(launcherDir), kPairFolder) << "step " << step;
      EXPECT_EQ(KeptFiles(), std::set<std::string>{}) << "step " << step;
      if (run == ChildRun::Completed) break;
      ++killed;
    }
    // Kills before the entry's note, between it and the commit, and after.
    EXPECT_GT(killed, 6);
    std::cout << "[ kept ] killed at " << killed << " file-changing steps of the entering\n";
  }
}

struct DiskFault {
  const char* label;
  int errnoValue;
  const char* message;
};
void PrintTo(const DiskFault& c, std::ostream* os) { *os << c.label; }


class RecordsDiskFault : public RecordsUnderFaults,
                         public ::testing::WithParamInterface<DiskFault> {};

// A write or flush that fails at any step of the finish loses no time: the
// player is told the time was kept, the pair beside the launcher is whole
// (the old one before the commit), and the next start's recovery gives the
// new pair with the entry exactly once.
TEST_P(RecordsDiskFault, EveryWriteAndFlushFailsSafely) {
  const DiskFault& fault = GetParam();
  int beforeCommit = 0;
  int afterCommit = 0;
  for (int step = 1;; ++step) {
    Reset();
    int seen = 0;
    sys::SetFaultHook([&seen, step, &fault](sys::FileStep kind, const std::string&) {
      const bool counted = kind == sys::FileStep::Write || kind == sys::FileStep::Flush ||
                           kind == sys::FileStep::FlushFolder;
      return counted && ++seen == step ? fault.errnoValue : 0;
    });
    sys::ErrorBoxCapture box;
    const bool completed = sys::RunHandler([this] { RunUpdate(); });
    sys::SetFaultHook(nullptr);
    if (seen < step) {
      EXPECT_TRUE(completed);
      EXPECT_EQ(LauncherPair(), Pair::New);
      break;
    }
    EXPECT_FALSE(completed) << "success reported with a fault at step " << step;
    EXPECT_EQ(box.Messages(), std::vector<std::string>{sys::Cp1251ToUtf8(KeptNotice(fault.message))})
        << "step " << step;
    if (JournalPresent() || LauncherPair() == Pair::New) {
      ++afterCommit;
    } else {
      ++beforeCommit;
      EXPECT_EQ(LauncherPair(), Pair::Old) << "step " << step;
    }
    // The launcher's next start.
    RecoverPairIn(launcherDir);
    EXPECT_EQ(EnterKeptEntries(windowsDir), std::vector<std::string>{}) << "step " << step;
    EXPECT_EQ(LauncherPair(), Pair::New) << "step " << step;
    EXPECT_EQ(FolderNames(launcherDir), kPairFolder) << "step " << step;
    EXPECT_EQ(KeptFiles(), std::set<std::string>{}) << "step " << step;
  }
  EXPECT_GT(beforeCommit, 0);
  EXPECT_GT(afterCommit, 0);
  std::cout << "[ records ] " << fault.label << " at " << beforeCommit + afterCommit
            << " writes and flushes: " << beforeCommit << " before the commit kept the time, " << afterCommit
            << " after it were finished by recovery\n";
}

INSTANTIATE_TEST_SUITE_P(Errors, RecordsDiskFault,
                         ::testing::Values(DiskFault{"ENOSPC", ENOSPC, "Disk full"},
                                           DiskFault{"EIO", EIO, "I/O error"}),
                         [](const ::testing::TestParamInfo<DiskFault>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(RecordsUnderFaults, FailedCopyBesideTheLauncherScramblesNothing) {
  for (const char* copied : {"ressc.datnew", "resna.datnew"}) {
    Reset();
    sys::SetFaultHook([copied](sys::FileStep kind, const std::string& path) {
      return kind == sys::FileStep::OpenWrite && path.find(copied) != std::string::npos ? EACCES
                                                                                       : 0;
    });
    sys::ErrorBoxCapture box;
    EXPECT_FALSE(sys::RunHandler([this] { RunUpdate(); }));
    sys::SetFaultHook(nullptr);
    EXPECT_EQ(box.Messages(), std::vector<std::string>{sys::Cp1251ToUtf8(KeptNotice("File access denied"))});
    EXPECT_EQ(LauncherPair(), Pair::Old) << copied;
    EXPECT_EQ(FolderNames(launcherDir), kPairFolder);
    EXPECT_EQ(KeptFiles(), std::set<std::string>{"entry_1.dat"});
  }
}

TEST_F(SharedFiles, ScrambleNeverLeavesAHalfWrittenFile) {
  // A failure at any changing step leaves the file either as it was (and then
  // any scratch copy holds its complete lines) or completely scrambled.
  const std::string path = launcherDir + "/resna.dat";
  const std::vector<std::string> lines{"\xC8\xE2\xE0\xED", "", "\xFF top"};
  for (int step = 1;; ++step) {
    WriteBytes(path, Lines(lines));
    std::filesystem::remove(path + "temp");
    int seen = 0;
    sys::SetFaultHook([&seen, step](sys::FileStep kind, const std::string&) {
      return sys::IsChangingStep(kind) && ++seen == step ? EIO : 0;
    });
    bool failed = false;
    try {
      ScrambleFile(path);
    } catch (const sys::RunError& error) {
      failed = true;
      EXPECT_STREQ(error.what(), "I/O error");
    }
    sys::SetFaultHook(nullptr);
    if (!failed) {
      EXPECT_LT(seen, step);
      EXPECT_EQ(ReadBytes(path), ScrambledLines(lines));
      break;
    }
    const auto now = ReadBytes(path);
    if (now != ScrambledLines(lines)) {
      EXPECT_EQ(now, Lines(lines)) << "step " << step;
      const auto scratch = ReadBytes(path + "temp");
      if (scratch) {
        EXPECT_EQ(scratch, Lines(lines)) << "step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace trassa::shared::testing
