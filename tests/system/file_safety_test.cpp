// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer among files it cannot trust: links, FIFOs and folders where
// a file is expected, names planted in advance, lines of any length, folders
// other accounts could reach, and programs someone else could change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/file_faults.h"
#include "platform/system/file_head.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "tests/support/other_account.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::FolderNames;
using testing::ModeOf;
using testing::RaisedMessage;
using testing::ReadBytes;
using testing::WriteBytes;

class FileSafetyTest : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    victim = Path("victim.txt");
    WriteBytes(victim, "the player's own file\n");
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  }

  // What can stand where the game expects its file, each made at `path`.
  struct Odd {
    const char* label;
    std::function<void(const std::string& path)> plant;
  };
  std::vector<Odd> OddEntries() {
    return {
        {"link to a file", [this](const std::string& p) { ASSERT_EQ(::symlink(victim.c_str(), p.c_str()), 0); }},
        {"dangling link", [this](const std::string& p) { ASSERT_EQ(::symlink(Path("nothing").c_str(), p.c_str()), 0); }},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to a FIFO", [this](const std::string& p) { ASSERT_EQ(::symlink(Path("pipe").c_str(), p.c_str()), 0); }},
        {"folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }},
    };
  }

  void ExpectVictimUntouched() { EXPECT_EQ(ReadBytes(victim), "the player's own file\n"); }

  std::string victim;
};

// Every reader takes a regular file only; anything else is refused at once
// with the runtime's "File access denied", and nothing waits.
TEST_F(FileSafetyTest, OnlyARegularFileIsRead) {
  const trassa::testing::HangGuard guard(60);
  for (const Odd& odd : OddEntries()) {
    SCOPED_TRACE(odd.label);
    const std::string path = Path("buft.dat");
    std::filesystem::remove_all(path);
    odd.plant(path);
    EXPECT_EQ(RaisedMessage([&] { TextFile f(path); f.Reset(); }), "File access denied");
    EXPECT_FALSE(TextFile(path).TryReset());
    EXPECT_EQ(RaisedMessage([&] { TextFile f(path); f.Append(); }), "File access denied");
    EXPECT_EQ(RaisedMessage([&] { ReplaceWithCopy(path, Path("copy")); }), "File access denied");
    EXPECT_FALSE(CopyFile(path, Path("copy")));
    EXPECT_FALSE(std::filesystem::exists(Path("copy")));
    EXPECT_EQ(RaisedMessage([&] { ReadFileHead(path, 64); }), "File access denied");
    ExpectVictimUntouched();
  }
}

// A file's head is read up to the cap and no further, and says whether the
// file ended within it.
TEST_F(FileSafetyTest, AFilesHeadStopsAtTheCap) {
  struct Case {
    std::string content;
    std::size_t cap;
    std::string head;
    bool whole;
  };
  const Case cases[] = {
      {"", 4, "", true},           {"abc", 4, "abc", true}, {"abcd", 4, "abcd", true},
      {"abcde", 4, "abcd", false}, {"abc", 0, "", false},   {"", 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.content + "\" at most " + std::to_string(c.cap));
    WriteBytes(Path("head.txt"), c.content);
    const FileHead head = ReadFileHead(Path("head.txt"), c.cap);
    EXPECT_EQ(head.bytes, c.head);
    EXPECT_EQ(head.whole, c.whole);
  }
  EXPECT_EQ(RaisedMessage([&] { ReadFileHead(Path("missing.txt"), 4); }), "File not found");
}

// A rewrite never writes through what stands at the file's name: a link or
// a FIFO there is replaced, never opened, and what a link points at is left
// alone.  A folder there is refused.
TEST_F(FileSafetyTest, RewritesReplaceWhatStandsAtTheName) {
  const trassa::testing::HangGuard guard(60);
  for (const Odd& odd : OddEntries()) {
    SCOPED_TRACE(odd.label);
    const std::string path = Path("ressc.dat");
    std::filesystem::remove_all(path);
    odd.plant(path);
    const bool folder = std::string(odd.label) == "folder";
    const std::string message = RaisedMessage([&] {
      TextFile f(path);
      f.Rewrite();
      f.WriteLn("261010");
      f.Close();
    });
    if (folder) {
      EXPECT_EQ(message, "File access denied");
      continue;
    }
    EXPECT_EQ(message, "(nothing raised)");
    EXPECT_TRUE(IsRegularFile(path));
    EXPECT_EQ(ReadBytes(path), "261010\r\n");
    WriteBytes(Path("source"), "program");
    std::filesystem::remove_all(Path("level_1.exe"));
    odd.plant(Path("level_1.exe"));
    EXPECT_TRUE(CopyFile(Path("source"), Path("level_1.exe"), CopyKind::Program));
    EXPECT_TRUE(IsRegularFile(Path("level_1.exe")));
    ExpectVictimUntouched();
    std::filesystem::remove_all(Path("level_1.exe"));
  }
}

// The scratch file of a rewrite or a copy gets a name nobody can prepare,
// and is created only when nothing stands there: even a link planted under
// the very name it is about to take is never written through.
TEST_F(FileSafetyTest, ScratchFilesAreNeverOpenedThroughAPlantedName) {
  // The fixed name of earlier versions, planted in advance.
  ASSERT_EQ(::symlink(victim.c_str(), Path(".buft.dat.part").c_str()), 0);
  // And, at the last moment, a link under the name the layer chose.
  std::vector<std::string> planted;
  SetFaultHook([&](FileStep step, const std::string& path) {
    if (step == FileStep::OpenWrite && planted.size() < 3) {
      EXPECT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
      planted.push_back(path);
    }
    return 0;
  });
  TextFile file(Path("buft.dat"));
  file.Rewrite();
  file.WriteLn("Ann");
  file.Close();
  WriteBytes(Path("level_1.dat"), "program");
  EXPECT_TRUE(CopyFile(Path("level_1.dat"), Path("level_1.exe"), CopyKind::Program));
  SetFaultHook(nullptr);
  ASSERT_EQ(planted.size(), 3u);
  EXPECT_EQ(ReadBytes(Path("buft.dat")), "Ann\r\n");
  EXPECT_EQ(ReadBytes(Path("level_1.exe")), "program");
  ExpectVictimUntouched();
  for (const std::string& path : planted) EXPECT_TRUE(std::filesystem::is_symlink(path)) << path;
}

// The leftovers of interrupted rewrites are found by their names, new and
// old, and nothing else beside them is touched.
TEST_F(FileSafetyTest, RemovesOnlyTheScratchLeftoversOfTheFile) {
  const std::vector<std::string> leftovers{".ressc.dat.part", ".ressc.dat.Ab3dE9.part", ".ressc.dat.000000.part"};
  const std::vector<std::string> others{"ressc.dat",           "ressc.dat.part",          ".ressc.dat.Ab3dE.part",
                                        ".ressc.dat.Ab3dE99.part", ".ressc.dat.Ab-dE9.part", ".resna.dat.Ab3dE9.part",
                                        ".ressc.dattemp.Ab3dE9.part"};
  for (const std::string& name : leftovers) WriteBytes(Path(name), "x");
  for (const std::string& name : others) WriteBytes(Path(name), "x");
  ASSERT_EQ(::symlink(victim.c_str(), Path(".ressc.dat.q1w2e3.part").c_str()), 0);
  RemoveScratchLeftovers(Path("ressc.dat"));
  std::set<std::string> expected(others.begin(), others.end());
  expected.insert({"victim.txt", "pipe"});
  EXPECT_EQ(FolderNames(root), expected);
  ExpectVictimUntouched();
}

// Lines are read in bounded pieces: a limit keeps only the start of a line
// (the rest is read past), and the parts of a line put together give it
// whole, by the same rules as a whole line.
TEST_F(FileSafetyTest, LinesOfAnyLengthCostAtMostTheLimit) {
  const std::string longLine(kLineRunOn + 5, '7');
  const std::string huge(3'000'000, 'h');
  WriteBytes(Path("f.dat"), "Ann\r\n" + longLine + "\r\n" + huge + "\r\n" + std::string(10, 'x') + "\rskipped\nlast");
  TextFile file(Path("f.dat"));
  file.Reset();
  EXPECT_EQ(file.ReadLn(3), "Ann");
  EXPECT_FALSE(file.LineCut());
  EXPECT_EQ(file.ReadLn(5), "77777");
  EXPECT_TRUE(file.LineCut());
  std::string whole;
  while (!file.ReadLnPart(whole, 4096)) {
  }
  EXPECT_EQ(whole, huge) << "parts give a line of any length whole";
  std::string parts;
  int pieces = 0;
  while (!file.ReadLnPart(parts, 4)) ++pieces;
  EXPECT_EQ(parts, std::string(10, 'x'));
  EXPECT_EQ(pieces, 2);
  EXPECT_EQ(file.ReadLn(0), "");
  EXPECT_TRUE(file.LineCut());
  EXPECT_TRUE(file.Eof());
  file.Close();
}

// A bounded read looks for a line's end at most kLineRunOn bytes past its
// limit, counting both the text beyond the limit and what lies between a CR
// and its LF; a line that runs on further ends the reading there.
TEST_F(FileSafetyTest, ABoundedReadStopsWhereALineRunsOnTooFar) {
  constexpr std::size_t kLimit = 5;
  const struct {
    const char* name;
    std::string line;  // the first line with its end; "next\r\n" follows
    std::string kept;
    bool cut;
    bool readOn;  // the next line is read
  } cases[] = {
      {"at the limit", "77777\r\n", "77777", false, true},
      {"run on to the bound", std::string(kLimit + kLineRunOn, '7') + "\r\n", "77777", true, true},
      {"run on past the bound", std::string(kLimit + kLineRunOn + 1, '7') + "\r\n", "77777", true, false},
      {"CR, then up to the bound", "ab\r" + std::string(kLineRunOn, 'j') + "\n", "ab", false, true},
      {"CR, then past the bound", "ab\r" + std::string(kLineRunOn + 1, 'j') + "\n", "ab", false, false},
      {"both parts count", std::string(kLimit + 3, '7') + "\r" + std::string(kLineRunOn - 3, 'j') + "\n", "77777", true,
       true},
      {"both parts count, one too many", std::string(kLimit + 3, '7') + "\r" + std::string(kLineRunOn - 2, 'j') + "\n",
       "77777", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("f.dat"), c.line + "next\r\n");
    TextFile file(Path("f.dat"));
    file.Reset();
    EXPECT_EQ(file.ReadLn(kLimit), c.kept);
    EXPECT_EQ(file.LineCut(), c.cut);
    EXPECT_EQ(file.Eof(), !c.readOn);
    EXPECT_EQ(file.ReadingStopped(), !c.readOn);
    EXPECT_EQ(file.ReadLn(kLimit), c.readOn ? "next" : "");
    file.Close();
  }
}

// However large the file, a bounded read reads a fixed amount of it: a
// sparse file of 50 GiB holding one endless line, or a CR and then nothing
// but zero bytes, costs about two buffers.
TEST_F(FileSafetyTest, ABoundedReadOfAHugeFileReadsAFixedAmount) {
  constexpr std::uintmax_t kFiftyGiB = std::uintmax_t{50} << 30;
  for (const std::string start : {"Ann", "Ann\r"}) {
    SCOPED_TRACE(start);
    trassa::testing::WriteSparse(Path("huge.dat"), start, kFiftyGiB);
    const std::uint64_t before = trassa::testing::BytesReadSoFar();
    TextFile file(Path("huge.dat"));
    file.Reset();
    EXPECT_EQ(file.ReadLn(3), "Ann");
    EXPECT_TRUE(file.Eof());
    file.Close();
    EXPECT_LT(trassa::testing::BytesReadSoFar() - before, 4 * kLineRunOn);
  }
}

// A folder of ours that was open to others is taken back, and whatever
// others could have put or changed in it goes: links, and files others
// could write to.  Files of ours that nobody else could touch stay.
TEST_F(FileSafetyTest, AnOpenPerUserFolderIsCleanedBeforeUse) {
  const std::string temp = root + "/data/trassa/Temp";
  std::filesystem::create_directories(temp);
  ASSERT_EQ(::chmod((root + "/data/trassa").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(temp.c_str(), 0777), 0);
  WriteBytes(temp + "/buft.dat", "Ann\r\n");
  ASSERT_EQ(::chmod((temp + "/buft.dat").c_str(), 0600), 0);
  WriteBytes(temp + "/curd.dat", "/somewhere\r\n");
  ASSERT_EQ(::chmod((temp + "/curd.dat").c_str(), 0666), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (temp + "/.level_2.exe.part").c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (root + "/data/trassa/settings.ini").c_str()), 0);
  const std::string dir = WindowsDir();
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(ModeOf(dir + "/Temp"), 0700u);
  EXPECT_EQ(FolderNames(dir + "/Temp"), (std::set<std::string>{"buft.dat"}));
  EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"Temp"}));
  ExpectVictimUntouched();
}

// The per-user folder may be a link of the player's own (kept on another
// disk); one of another account, or a file in its place, is refused.
TEST_F(FileSafetyTest, APerUserFolderLinkMustBeOurs) {
  std::filesystem::create_directories(root + "/data");
  std::filesystem::create_directories(root + "/elsewhere");
  ASSERT_EQ(::symlink((root + "/elsewhere").c_str(), (root + "/data/trassa").c_str()), 0);
  EXPECT_EQ(WindowsDir(), root + "/data/trassa");
  EXPECT_TRUE(std::filesystem::is_directory(root + "/elsewhere/Temp"));
  EXPECT_EQ(ModeOf(root + "/elsewhere"), 0700u);
  if (!trassa::testing::OtherAccountAvailable()) GTEST_SKIP() << "another account needs root and setpriv";
  std::filesystem::remove(root + "/data/trassa");
  ASSERT_EQ(::symlink((root + "/elsewhere").c_str(), (root + "/data/trassa").c_str()), 0);
  ASSERT_EQ(::lchown((root + "/data/trassa").c_str(), trassa::testing::kOtherAccount, trassa::testing::kOtherAccount), 0);
  EXPECT_EQ(RaisedMessage([] { WindowsDir(); }), "File access denied");
}

// What another account put into the per-user folders is removed, however
// it got there; a file of theirs that cannot be removed stops the use.
TEST_F(FileSafetyTest, EntriesOfAnotherAccountAreRemoved) {
  if (!trassa::testing::OtherAccountAvailable()) GTEST_SKIP() << "another account needs root and setpriv";
  const std::string temp = root + "/data/trassa/Temp";
  std::filesystem::create_directories(temp);
  ASSERT_EQ(::chmod((root + "/data/trassa").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(temp.c_str(), 0777), 0);
  trassa::testing::OpenPathToOthers(temp);
  WriteBytes(temp + "/buft.dat", "ours\r\n");
  ASSERT_EQ(::chmod((temp + "/buft.dat").c_str(), 0600), 0);
  ASSERT_EQ(trassa::testing::RunAsOtherAccount("cd '" + temp + "' && ln -s '" + victim + "' .level_1.exe.part && "
                                       "mkfifo curd.dat && mkdir -p level_3.exe/inside && "
                                       "echo theirs > level_3.exe/inside/file && ln -s '" + victim + "' ../race.lock"),
            0);
  const std::string dir = WindowsDir();
  EXPECT_EQ(FolderNames(dir + "/Temp"), (std::set<std::string>{"buft.dat"}));
  EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"Temp"}));
  EXPECT_EQ(ReadBytes(dir + "/Temp/buft.dat"), "ours\r\n");
  ExpectVictimUntouched();
  // Now private: the other account can plant nothing more.
  EXPECT_NE(trassa::testing::RunAsOtherAccount("ln -s '" + victim + "' '" + temp + "/.buft.dat.part'"), 0);
}

class ProgramSafetyTest : public FileSafetyTest {
 protected:
  void SetUp() override {
    FileSafetyTest::SetUp();
    SetStartHook([this](const std::string& path) { started.push_back(path); });
    folder = Path("game");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    WriteBytes(folder + "/level_2.exe", "program");
    ASSERT_EQ(::chmod((folder + "/level_2.exe").c_str(), 0700), 0);
  }
  std::vector<std::string> started;
  std::string folder;
};

// A program is started only from a file nobody but the player (or root)
// can change; a missing one is reported.
TEST_F(ProgramSafetyTest, NoProgramIsStartedThatAnotherAccountCouldChange) {
  StartProgram(folder + "/Level_2.exe");
  EXPECT_EQ(started, std::vector<std::string>{folder + "/level_2.exe"});
  started.clear();
  EXPECT_EQ(RaisedMessage([&] { StartProgram(folder + "/level_9.exe"); }), "File not found");
  EXPECT_TRUE(started.empty());

  // Each fault is named with the file or folder it lies in.
  const std::string program = folder + "/level_2.exe";
  const struct {
    const char* label;
    std::function<void()> spoil;
    std::function<void()> mend;
    std::string message;
  } cases[] = {
      {"a link",
       [&] {
         std::filesystem::rename(program, folder + "/real");
         ASSERT_EQ(::symlink((folder + "/real").c_str(), program.c_str()), 0);
       },
       [&] {
         std::filesystem::remove(program);
         std::filesystem::rename(folder + "/real", program);
       },
       "Unsafe program " + program + ": it is a link"},
      {"a FIFO",
       [&] {
         std::filesystem::rename(program, folder + "/real");
         ASSERT_EQ(::mkfifo(program.c_str(), 0700), 0);
       },
       [&] {
         std::filesystem::remove(program);
         std::filesystem::rename(folder + "/real", program);
       },
       "Unsafe program " + program + ": it is not a regular file"},
      {"a file others may write", [&] { ASSERT_EQ(::chmod(program.c_str(), 0777), 0); },
       [&] { ASSERT_EQ(::chmod(program.c_str(), 0700), 0); },
       "Unsafe program " + program + ": other accounts can write to it"},
      {"a file the group may write", [&] { ASSERT_EQ(::chmod(program.c_str(), 0770), 0); },
       [&] { ASSERT_EQ(::chmod(program.c_str(), 0700), 0); },
       "Unsafe program " + program + ": other accounts can write to it"},
      {"a folder others may write", [&] { ASSERT_EQ(::chmod(folder.c_str(), 0777), 0); },
       [&] { ASSERT_EQ(::chmod(folder.c_str(), 0700), 0); },
       "Unsafe folder " + folder + ": other accounts can write to it"},
      {"a folder above others may write", [&] { ASSERT_EQ(::chmod(root.c_str(), 0777), 0); },
       [&] { ASSERT_EQ(::chmod(root.c_str(), 0700), 0); },
       "Unsafe folder " + root + ": other accounts can write to it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    c.spoil();
    EXPECT_EQ(RaisedMessage([&] { StartProgram(folder + "/Level_2.exe"); }), c.message);
    EXPECT_EQ(ProgramUnsafeReason(program), c.message);
    EXPECT_TRUE(started.empty());
    c.mend();
  }
  // Another account's file or folder, root being this account.
  if (::geteuid() == 0) {
    for (const std::string& owned : {program, folder}) {
      ASSERT_EQ(::chown(owned.c_str(), trassa::testing::kOtherAccount, trassa::testing::kOtherAccount), 0);
      EXPECT_EQ(RaisedMessage([&] { StartProgram(program); }),
                "Unsafe " + std::string(owned == program ? "program " : "folder ") + owned +
                    ": it belongs to another account");
      ASSERT_EQ(::chown(owned.c_str(), 0, 0), 0);
    }
    EXPECT_TRUE(started.empty());
  }
  // A missing program starts nothing, but its folders are still judged.
  EXPECT_EQ(ProgramUnsafeReason(folder + "/level_9.exe"), "");
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(ProgramUnsafeReason(folder + "/level_9.exe"),
            "Unsafe folder " + folder + ": other accounts can write to it");
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  // A folder open to all with the sticky bit (like /tmp) cannot have our
  // folder swapped in it.
  ASSERT_EQ(::chmod(root.c_str(), 01777), 0);
  StartProgram(folder + "/level_2.exe");
  EXPECT_EQ(started.size(), 1u);
}

}  // namespace
}  // namespace trassa::sys
