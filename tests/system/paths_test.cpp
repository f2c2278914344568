// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "platform/system/text_file.h"
#include "tests/system/scratch_folder.h"

namespace trassa::sys {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Spells the same files in different ways and checks that each spelling leads to the name on disk.
// SetUp fills Temp with four files of mixed case, one named in code page bytes. The first tests
// hand ResolvePath other separators and cases and compare the string it returns; the later ones go
// through TextFile, writing under one spelling and looking for the file under another. The
// expected strings depend on the fixture's names, so a file added to Temp that differs from one of
// them only in case can change which one is picked.
class PathsTest : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ::mkdir(Path("Temp").c_str(), 0700);
    WriteBytes(Path("Temp/level_1.exe"), "1");
    WriteBytes(Path("Temp/buft.dat"), "name\r\n");
    // A hex escape runs on for as long as hex digits follow, and here the dot ends \xE0. A name
    // that went on with a letter such as d would need the literal split.
    WriteBytes(Path("Temp/\xC8\xE3\xF0\xE0.dat"), "cyr");  // "Игра.dat"
    WriteBytes(Path("Temp/ReSSc.dat"), "mixed");
  }
};

TEST_F(PathsTest, ResolvesSeparatorsAndCase) {
  // In the row with \xE8 the first letter differs from the file's \xC8 only in case, but beyond
  // ASCII no folding is done, so nothing matches and the name comes back as written. In the row
  // with New, TEMP's rule still applies to temp, while New and Level_2.exe keep their case and
  // only their backslashes change.
  const struct {
    std::string written;
    std::string resolved;
  } cases[] = {
      {root + "/Temp/level_1.exe", root + "/Temp/level_1.exe"},
      {root + "\\Temp\\level_1.exe", root + "/Temp/level_1.exe"},
      {root + "/Temp\\buft.dat", root + "/Temp/buft.dat"},
      {root + "/Temp/Level_1.exe", root + "/Temp/level_1.exe"},
      {root + "\\TEMP\\LEVEL_1.EXE", root + "/Temp/level_1.exe"},
      {root + "/temp/ressc.dat", root + "/Temp/ReSSc.dat"},
      {root + "//Temp///buft.dat", root + "/Temp/buft.dat"},
      {root + "\\Temp\\", root + "/Temp/"},
      {root + "\\temp\\", root + "/Temp/"},
      // Bytes of the code page compare as they are; ASCII around them folds.
      {root + "/TEMP/\xC8\xE3\xF0\xE0.DAT", root + "/Temp/\xC8\xE3\xF0\xE0.dat"},
      {root + "/Temp/\xE8\xE3\xF0\xE0.dat", root + "/Temp/\xE8\xE3\xF0\xE0.dat"},
      // Missing components are kept as written, the rest still resolved.
      {root + "\\TEMP\\curd.dat", root + "/Temp/curd.dat"},
      {root + "\\temp\\New\\Level_2.exe", root + "/Temp/New/Level_2.exe"},
      {root + "/Nowhere/Temp/buft.dat", root + "/Nowhere/Temp/buft.dat"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvePath(c.written), c.resolved) << c.written;
  }
}

TEST_F(PathsTest, RelativePathsStayRelative) {
  // The current folder belongs to the whole process, so it is put back at the end. The checks in
  // between use EXPECT, which carries on after a mismatch and still reaches that last chdir.
  const std::string previous = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(root.c_str()), 0);
  EXPECT_EQ(ResolvePath("TEMP\\Level_1.exe"), "Temp/level_1.exe");
  // Nothing by this name was created, so it comes back as written, without a "./" in front.
  EXPECT_EQ(ResolvePath("game.exe"), "game.exe");
  EXPECT_EQ(ResolvePath(".\\temp\\BUFT.DAT"), "./Temp/buft.dat");
  EXPECT_EQ(ResolvePath(""), "");
  ASSERT_EQ(::chdir(previous.c_str()), 0);
}

TEST_F(PathsTest, ExactMatchWinsOverOtherCases) {
  // This needs a case-sensitive file system, where it is a second file beside buft.dat. Buft.dat
  // then fits both, and BUFT.DAT wins because 'B' (0x42) sorts before 'b' (0x62).
  WriteBytes(Path("Temp/BUFT.DAT"), "upper");
  EXPECT_EQ(ResolvePath(root + "/Temp/BUFT.DAT"), root + "/Temp/BUFT.DAT");
  EXPECT_EQ(ResolvePath(root + "/Temp/buft.dat"), root + "/Temp/buft.dat");
  // No exact match: the bytewise smallest of the candidates, every time.
  EXPECT_EQ(ResolvePath(root + "/Temp/Buft.dat"), root + "/Temp/BUFT.DAT");
}

// The file layer takes the game's spellings: a file written under one
// spelling is read back under another.
TEST_F(PathsTest, FilesOpenUnderAnySpelling) {
  // No such file exists yet, so Rewrite creates it with the case given here, under the existing
  // Temp.
  TextFile writer(root + "\\Temp\\Curd.dat");
  writer.Rewrite();
  writer.WriteLn("/home/player/game");
  writer.Close();
  EXPECT_EQ(ReadBytes(Path("Temp/Curd.dat")), "/home/player/game\r\n");
  TextFile reader(root + "/TEMP/curd.DAT");
  reader.Reset();
  EXPECT_EQ(reader.ReadLn(), "/home/player/game");
  reader.Close();
}

// No length limit: a folder path far beyond 255 characters works.
TEST_F(PathsTest, LongPaths) {
  std::string deep = root;
  for (int i = 0; i < 12; ++i) {
    // Twelve levels of 41 characters add 492 to root, so the check for more than 500 holds only if
    // root has at least 9. Each name stays at 40, well within what a file system allows for one
    // component.
    deep += "/" + std::string(40, static_cast<char>('a' + i));
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_GT(deep.size(), 500u);
  std::string shouted = deep;
  // Starts after root, which keeps its own spelling; only the folders made above are shouted.
  for (std::size_t i = root.size(); i < shouted.size(); ++i) {
    if (shouted[i] == '/') shouted[i] = '\\';
    else shouted[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(shouted[i])));
  }
  TextFile file(shouted + "\\RESSC.DAT");
  file.Rewrite();
  file.WriteLn("261010");
  file.Close();
  EXPECT_EQ(ReadBytes(deep + "/RESSC.DAT"), "261010\r\n");
  EXPECT_EQ(ResolvePath(shouted + "\\ressc.dat"), deep + "/RESSC.DAT");
}

}  // namespace
}  // namespace trassa::sys
