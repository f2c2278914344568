// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/system/text_file.h"
#include "shared/records_pair.h"
#include "tests/shared/shared_fixture.h"

namespace trassa::shared::testing {
namespace {

// Contents that tell the old pair from the new one.
const std::string kOldScores = "old scores";
const std::string kOldNames = "old names";
const std::string kNewScores = "new scores";
const std::string kNewNames = "new names";

struct RecoveryCase {
  const char* label;
  std::map<std::string, std::string> before;  // file name -> content, beside the old pair
  std::string scoresAfter;
  std::string namesAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecoveryCase; a failing case then prints its label instead of the raw bytes of the struct.
void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.label; }


class Recovery : public SharedFiles, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(Recovery, LeavesExactlyOnePairAndNothingElse) {
  const RecoveryCase& c = GetParam();
  std::map<std::string, std::string> files{{"ressc.dat", kOldScores}, {"resna.dat", kOldNames}};
  for (const auto& [name, content] : c.before) {
    // Assignment replaces, so a case can also overwrite half of the old pair:
    // committed_score_file_renamed puts the new scores in ressc.dat while resna.dat keeps the old
    // names, with the new ones waiting in resna.datnew.
    files[name] = content;
  }
  for (const auto& [name, content] : files) {
    WriteBytes(launcherDir + "/" + name, content);
  }
  RecoverPairIn(launcherDir);
  EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), c.scoresAfter);
  EXPECT_EQ(ReadBytes(launcherDir + "/resna.dat"), c.namesAfter);
  // The whole set is compared, so one leftover .datnew, scratch or commit file fails the case. The
  // lock file is expected although no case writes it, because RecoverPairIn takes the records'
  // lock in this folder.
  EXPECT_EQ(FolderNames(launcherDir), kPairFolder);
  // A second start finds nothing more to do.
  RecoverPairIn(launcherDir);
  EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), c.scoresAfter);
  EXPECT_EQ(ReadBytes(launcherDir + "/resna.dat"), c.namesAfter);
}

std::string Scratch(const std::string& name) {
  // A scratch file of the file layer's rewrite of `name`, left by a kill.
  return "." + name + ".q7Zx2W.part";
}

// What decides the outcome is records.commit under its own name. Without it the old pair must
// survive, even in new_pair_complete_before_commit, where both new files are whole but the commit
// file exists only as a scratch file. With it the new pair must win, whether none, one or both
// files were already renamed. The labels become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, Recovery,
    ::testing::Values(
        RecoveryCase{"nothing_to_do", {}, kOldScores, kOldNames},
        RecoveryCase{"new_score_file_half_built",
                     {{Scratch("ressc.datnew"), "partial"}}, kOldScores, kOldNames},
        RecoveryCase{"new_pair_built_and_scrambling",
                     {{"ressc.datnew", kNewScores}, {"resna.datnew", "plain"},
                      {"resna.datnewtemp", "plain"}, {Scratch("resna.datnew"), "half"}},
                     kOldScores, kOldNames},
        RecoveryCase{"new_pair_complete_before_commit",
                     {{"ressc.datnew", kNewScores}, {"resna.datnew", kNewNames},
                      {Scratch("records.commit"), "comm"}},
                     kOldScores, kOldNames},
        RecoveryCase{"scratch_files_of_every_kind",
                     {{".ressc.datnew.part", "fixed name of earlier versions"},
                      {Scratch("resna.datnewtemp"), "half"}, {Scratch("ressc.datnew"), "half"}},
                     kOldScores, kOldNames},
        RecoveryCase{"committed_nothing_renamed",
                     {{"ressc.datnew", kNewScores}, {"resna.datnew", kNewNames},
                      {"records.commit", "commit\r\n"}},
                     kNewScores, kNewNames},
        RecoveryCase{"committed_score_file_renamed",
                     {{"ressc.dat", kNewScores}, {"resna.datnew", kNewNames},
                      {"records.commit", "commit\r\n"}},
                     kNewScores, kNewNames},
        RecoveryCase{"committed_both_renamed",
                     {{"ressc.dat", kNewScores}, {"resna.dat", kNewNames},
                      {"records.commit", "commit\r\n"}},
                     kNewScores, kNewNames}),
    [](const ::testing::TestParamInfo<RecoveryCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace trassa::shared::testing
