// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/system/file_faults.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::FolderNames;
using testing::ModeOf;
using testing::ReadBytes;
using testing::WriteBytes;

// Runs copying, deleting and searching on real files under the fixture's root, then compares
// bytes, modes and folder listings. CopyFile reports failure by returning false, while DeleteFile
// raises RunError, so the two are checked differently. Failures that are hard to provoke come from
// a fault hook, which stays installed until it is set back to nullptr. The umask and the working
// directory belong to the whole process, so the tests that change them put them back.
class FileOpsTest : public testing::ScratchFolder {};

TEST_F(FileOpsTest, CopyOverwritesAndKeepsEveryByte) {
  std::string bytes;
  // As 7 is odd, i * 7 runs through all 256 byte values before repeating, so NUL, CR, LF and 0x1A
  // are in the data and any text translation would show.
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xFF));
  WriteBytes(Path("level_1.dat"), bytes);
  WriteBytes(Path("level_1.exe"), "an older, longer program file than the new one would be");
  EXPECT_TRUE(CopyFile(Path("level_1.dat"), Path("level_1.exe")));
  EXPECT_EQ(ReadBytes(Path("level_1.exe")), bytes);
  EXPECT_EQ(FolderNames(root), (std::set<std::string>{"level_1.dat", "level_1.exe"}));

  WriteBytes(Path("empty"), "");
  // An empty source must still empty the target, which holds 300000 bytes at this point.
  EXPECT_TRUE(CopyFile(Path("empty"), Path("level_1.exe")));
  EXPECT_EQ(ReadBytes(Path("level_1.exe")), "");
}

TEST_F(FileOpsTest, CopyModes) {
  WriteBytes(Path("src"), "x");
  ASSERT_EQ(::chmod(Path("src").c_str(), 0644), 0);
  // This mask would cut a newly created 0644 file down to 0600. The data copy must come out as
  // 0644 all the same, so its mode has to be set apart from creation; the program copy gains
  // execute permission that its source lacks, yet stays within the mask.
  const mode_t previous = ::umask(0077);
  EXPECT_TRUE(CopyFile(Path("src"), Path("program"), CopyKind::Program));
  EXPECT_TRUE(CopyFile(Path("src"), Path("data")));
  ::umask(previous);
  EXPECT_EQ(ModeOf(Path("program")), 0700u);
  EXPECT_EQ(ModeOf(Path("data")), 0644u);
  // A program copy is closed when the copy returns, so it can run at once.
  EXPECT_EQ(::access(Path("program").c_str(), X_OK), 0);
}

TEST_F(FileOpsTest, FailedCopyLeavesTheTargetAlone) {
  WriteBytes(Path("ressc.dat"), "old records\r\n");
  EXPECT_FALSE(CopyFile(Path("missing.dat"), Path("ressc.dat")));
  ::mkdir(Path("folder").c_str(), 0700);
  EXPECT_FALSE(CopyFile(Path("folder"), Path("ressc.dat")));
  EXPECT_FALSE(CopyFile(Path("ressc.dat"), Path("nowhere/ressc.dat")));
  EXPECT_EQ(ReadBytes(Path("ressc.dat")), "old records\r\n");

  WriteBytes(Path("new.dat"), "new records\r\n");
  // These are the steps at which a failure must leave the old target in place, with Rename as the
  // last of them.
  const FileStep steps[] = {FileStep::OpenRead, FileStep::OpenWrite, FileStep::SetMode, FileStep::Read,
                            FileStep::Write,    FileStep::Flush,     FileStep::Close,   FileStep::Rename};
  for (const FileStep failing : steps) {
    // The hook returns the errno a step should fail with, or 0 to let it go ahead. It holds a
    // reference to the loop's variable, so it is cleared within the same pass.
    SetFaultHook([&](FileStep step, const std::string&) { return step == failing ? ENOSPC : 0; });
    EXPECT_FALSE(CopyFile(Path("new.dat"), Path("ressc.dat"))) << static_cast<int>(failing);
    SetFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(Path("ressc.dat")), "old records\r\n") << static_cast<int>(failing);
    // The exact listing also proves that a failed copy leaves no scratch file behind.
    EXPECT_EQ(FolderNames(root), (std::set<std::string>{"folder", "new.dat", "ressc.dat"}));
  }
  // The folder flush comes after the rename: the copy is in place but
  // cannot be confirmed, and is reported as failed.
  SetFaultHook([](FileStep step, const std::string&) { return step == FileStep::FlushFolder ? EIO : 0; });
  EXPECT_FALSE(CopyFile(Path("new.dat"), Path("ressc.dat")));
  SetFaultHook(nullptr);
  EXPECT_EQ(ReadBytes(Path("ressc.dat")), "new records\r\n");
}

TEST_F(FileOpsTest, CopyAcceptsTheGamesSpellings) {
  WriteBytes(Path("Level_3.dat"), "3");
  ::mkdir(Path("Temp").c_str(), 0700);
  // Backslashes and letter case both differ from the disk here: level_3.DAT must find Level_3.dat,
  // and temp must find Temp instead of becoming a second folder.
  EXPECT_TRUE(CopyFile(root + "\\level_3.DAT", root + "/temp/level_3.exe", CopyKind::Program));
  EXPECT_EQ(ReadBytes(Path("Temp/level_3.exe")), "3");
}

TEST_F(FileOpsTest, DeleteRemovesOrRaises) {
  WriteBytes(Path("level_1.exe"), "1");
  DeleteFile(root + "\\LEVEL_1.exe");
  EXPECT_FALSE(std::filesystem::exists(Path("level_1.exe")));

  // Turns the outcome into text, so that a call which wrongly succeeds shows up as a mismatch with
  // "(nothing raised)".
  const auto message = [](const std::function<void()>& action) -> std::string {
    try {
      action();
    } catch (const RunError& error) {
      return error.what();
    }
    return "(nothing raised)";
  };
  EXPECT_EQ(message([&] { DeleteFile(Path("level_1.exe")); }), "File not found");
  ::mkdir(Path("folder").c_str(), 0700);
  EXPECT_EQ(message([&] { DeleteFile(Path("folder")); }), "File access denied");
  WriteBytes(Path("busy.exe"), "b");
  // The injected ETXTBSY has to give the same message as deleting a folder, and the file must
  // survive.
  SetFaultHook([](FileStep step, const std::string&) { return step == FileStep::Delete ? ETXTBSY : 0; });
  EXPECT_EQ(message([&] { DeleteFile(Path("busy.exe")); }), "File access denied");
  SetFaultHook(nullptr);
  EXPECT_TRUE(std::filesystem::exists(Path("busy.exe")));
}

TEST_F(FileOpsTest, ExistsAndSearch) {
  ::mkdir(Path("Temp").c_str(), 0700);
  WriteBytes(Path("Temp/level_1.exe"), "1");
  EXPECT_TRUE(FileExists(root + "\\temp\\Level_1.exe"));
  EXPECT_FALSE(FileExists(Path("Temp")));
  EXPECT_FALSE(FileExists(Path("Temp/level_2.exe")));

  const std::string previous = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(root.c_str()), 0);
  // The hit is returned as the folder's given spelling plus the name, backslashes kept.
  EXPECT_EQ(FileSearch("level_1.exe", root + "\\Temp\\"), root + "\\Temp\\level_1.exe");
  EXPECT_EQ(FileSearch("level_2.exe", root + "\\Temp\\"), "");
  WriteBytes(Path("level_1.exe"), "here");
  // Now both places hold the file: the current folder wins, and the bare name comes back.
  EXPECT_EQ(FileSearch("level_1.exe", root + "\\Temp\\"), "level_1.exe");
  ASSERT_EQ(::chdir(previous.c_str()), 0);
}

}  // namespace
}  // namespace trassa::sys
