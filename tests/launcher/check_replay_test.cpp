// SPDX-License-Identifier: GPL-3.0-or-later
// `--check-replay FILE` as the command prints it and ends: 1 with both
// times for a replay of this build whose race gives another time (or none),
// 2 with one line naming the file for anything this build does not play: a
// replay of another build, bytes that are no replay, a FIFO (never waited
// on), a link, a folder, a missing file.  (0 for a replay that gives its
// time: the golden race's check in the levels' tests, and the whole race
// under Xvfb.)
#include "launcher/check_replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/game/race_tape.h"
#include "shared/replay_file.h"
#include "tests/support/byte_files.h"
#include "tests/support/scratch_home.h"

namespace trassa::launcher {
namespace {

namespace fs = std::filesystem;

struct Printed {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

Printed Check(const std::string& path) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Printed printed;
  printed.status = CheckReplayFile(path, out, err);
  printed.out = ReadBack(out);
  printed.err = ReadBack(err);
  return printed;
}

// Three levels of this build on tapes that hold nothing: the rider never
// takes the throttle, and no level ends by its finish.
shared::Replay Idle() {
  shared::Replay replay = shared::NewReplay();
  replay.value = 281012;
  replay.name = "Ann";
  for (int number = 1; number <= 3; ++number) replay.levels.push_back({number, {}, {}, game::EncodeTape({})});
  return replay;
}

class CheckReplayTest : public ::testing::Test {
 protected:
  trassa::testing::ScratchHome home;
  fs::path folder = home.LauncherDir();
};

TEST_F(CheckReplayTest, AReplayOfThisBuildGivesBothTimesAndOneWhenTheyDiffer) {
  const fs::path file = folder / "0000000001.replay";
  trassa::testing::WriteBytes(file, shared::EncodeReplay(Idle()));
  const Printed printed = Check(file.string());
  EXPECT_EQ(printed.status, 1);
  EXPECT_EQ(printed.out, "reproduced none: the race does not finish\nrecorded   28:10:12\n");
  EXPECT_EQ(printed.err, "");
}

TEST_F(CheckReplayTest, WhatThisBuildDoesNotPlayIsTwoAndOneLine) {
  shared::Replay other = Idle();
  other.fingerprint = std::string(other.fingerprint.size(), '0');
  trassa::testing::WriteBytes(folder / "other.replay", shared::EncodeReplay(other));
  trassa::testing::WriteBytes(folder / "junk.replay", "TRSREPLY and then random bytes \x01\x02\xFF");
  trassa::testing::WriteBytes(folder / "good.replay", shared::EncodeReplay(Idle()));
  ASSERT_EQ(::mkfifo((folder / "fifo.replay").c_str(), 0600), 0);
  fs::create_symlink(folder / "good.replay", folder / "link.replay");
  fs::create_directory(folder / "folder.replay");
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"other.replay", "a replay of another version of the game; this one does not play it"},
      {"junk.replay", "not a replay of this game"},
      {"fifo.replay", "not a replay of this game"},
      {"link.replay", "not a replay of this game"},
      {"folder.replay", "not a replay of this game"},
      {"missing.replay", "not a replay of this game"},
  };
  for (const auto& c : cases) {
    const std::string path = (folder / c.file).string();
    const Printed printed = Check(path);
    EXPECT_EQ(printed.status, 2) << c.file;
    EXPECT_EQ(printed.out, "") << c.file;
    EXPECT_EQ(printed.err, "trassa: " + path + ": " + c.says + "\n") << c.file;
  }
}

}  // namespace
}  // namespace trassa::launcher
