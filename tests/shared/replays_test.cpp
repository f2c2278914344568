// SPDX-License-Identifier: GPL-3.0-or-later
// The replay file and the replays beside the records: the file read back as
// written and refused when it is not exactly one; the replays kept for
// exactly the entries in the pair's best 100, found by their rows, stored at
// the finish under the records' lock after the pair, kept beside a time
// that could not be entered, and never in the way of the records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/system/file_faults.h"
#include "platform/system/run_error.h"
#include "shared/hand_off.h"
#include "shared/kept_entries.h"
#include "shared/records.h"
#include "shared/records_pair.h"
#include "shared/replay_file.h"
#include "shared/replays.h"
#include "tests/shared/shared_fixture.h"
#include "tests/support/byte_files.h"

namespace trassa::shared::testing {
namespace {

using trassa::testing::BytesReadSoFar;
using trassa::testing::WriteSparse;

Replay Sample(int value = 281012, const std::string& name = "\xC8\xE2\xE0\xED", std::uint64_t sequence = 7) {
  Replay replay = NewReplay();
  replay.value = value;
  replay.name = name;
  replay.sequence = sequence;
  replay.levels = {{1, {0, 0, 0}, {9, 10, 10}, std::string("\x01\x02\x03\x04\x00\x00\x00\x00", 8)},
                   {2, {9, 10, 10}, {18, 59, 10}, "tape two"},
                   {3, {18, 59, 10}, {28, 10, 12}, ""}};
  return replay;
}

TEST(ReplayFile, ReadsBackAsWrittenAndItsHeadAlone) {
  const Replay replay = Sample();
  const std::string bytes = EncodeReplay(replay);
  EXPECT_EQ(DecodeReplay(bytes), replay);
  Replay head = replay;
  head.levels.clear();
  EXPECT_EQ(DecodeReplayHead(bytes.substr(0, std::min(bytes.size(), ReplayHeadBytes()))), head);
  EXPECT_TRUE(ReplayFits(replay));
  EXPECT_EQ(ScoreValue({28, 10, 12}), 281012);
  EXPECT_EQ(ScoreText(281012), "28:10:12");
  EXPECT_EQ(ScoreText(1231010), "123:10:10");
}

// Every number is checked, every length against what is left, and nothing
// may be cut off or left over.
TEST(ReplayFile, WhatIsNotExactlyAReplayIsNone) {
  const std::string good = EncodeReplay(Sample());
  for (std::size_t length = 0; length < good.size(); ++length)
    EXPECT_FALSE(DecodeReplay(good.substr(0, length)).has_value()) << "cut at " << length;
  EXPECT_FALSE(DecodeReplay(good + "x").has_value());

  const auto with = [](auto change) {
    Replay replay = Sample();
    change(replay);
    return EncodeReplay(replay);
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"another magic", "X" + good.substr(1)},
      {"another format", good.substr(0, 8) + "\x02" + good.substr(9)},
      {"a clock's seconds of 60", with([](Replay& r) { r.levels[1].start.seconds = 60; })},
      {"ticks of 60", with([](Replay& r) { r.levels[2].end.ticks = 60; })},
      {"too many minutes", with([](Replay& r) { r.levels[0].end.minutes = 10000; })},
      {"a value no score line has", with([](Replay& r) { r.value = 100'000'000; })},
      {"a name too long", with([](Replay& r) { r.name.assign(1025, 'n'); })},
      {"a version too long", with([](Replay& r) { r.gameVersion.assign(33, '1'); })},
      {"no level", with([](Replay& r) { r.levels.clear(); })},
      {"levels out of order", with([](Replay& r) { std::swap(r.levels[0], r.levels[1]); })},
      {"a level 0", with([](Replay& r) {
         r.levels = {{0, {}, {}, ""}};
       })},
      {"ten levels", with([](Replay& r) { r.levels.resize(10); })},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeReplay(c.bytes).has_value()) << c.what;
  // A part is one level of any number.
  EXPECT_TRUE(DecodeReplay(with([](Replay& r) { r.levels = {{2, {}, {}, "t"}}; })).has_value());
}

TEST(ReplayFile, AnotherFingerprintDoesNotFit) {
  Replay replay = Sample();
  replay.fingerprint[0] = replay.fingerprint[0] == 'a' ? 'b' : 'a';
  EXPECT_FALSE(ReplayFits(replay));
  // The version alone decides nothing.
  replay = Sample();
  replay.gameVersion = "0.9";
  EXPECT_TRUE(ReplayFits(replay));
}

class ReplaysFolder : public SharedFiles {
 protected:
  std::string Folder() { return shared::ReplaysFolder(launcherDir); }
  std::string Put(std::uint64_t sequence, int value, const std::string& name, bool otherBuild = false) {
    std::filesystem::create_directories(Folder());
    Replay replay = Sample(value, name, sequence);
    if (otherBuild) replay.fingerprint = "0123";
    const std::string file =
        std::string(10 - std::to_string(sequence).size(), '0') + std::to_string(sequence) + ".replay";
    WriteBytes(Folder() + "/" + file, EncodeReplay(replay));
    return file;
  }
  std::set<std::string> Files() { return FolderNames(Folder()); }
  std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }
};

// Of the replays of a value and a name, as many of the oldest stay as the
// pair has such entries; whatever is named as a replay and holds none goes;
// files of other names and another build's replay of a kept entry stay.
TEST_F(ReplaysFolder, PruningKeepsExactlyTheReplaysOfTheEntries) {
  const std::string annFirst = Put(1, 261015, "Ann");
  const std::string bob = Put(2, 301010, "Bob");
  const std::string carl = Put(3, 311010, "Carl");
  const std::string annSecond = Put(5, 261015, "Ann");
  const std::string annThird = Put(7, 261015, "Ann");
  const std::string dora = Put(8, 321010, "Dora", true);
  WriteBytes(Folder() + "/0000000009.replay", "random bytes, no replay");
  std::filesystem::create_symlink(Folder() + "/" + bob, Folder() + "/0000000010.replay");
  ASSERT_EQ(mkfifo((Folder() + "/0000000011.replay").c_str(), 0600), 0);
  std::filesystem::create_directory(Folder() + "/0000000012.replay");
  WriteBytes(Folder() + "/notes.txt", "mine");

  const std::vector<RecordEntry> pair = {{261015, "Ann"}, {301010, "Bob"}, {261015, "Ann"}, {321010, "Dora"}};
  PruneReplays(launcherDir, pair);
  EXPECT_EQ(Files(), (std::set<std::string>{annFirst, bob, annSecond, dora, "0000000012.replay", "notes.txt"}));

  // Each row finds its own: equal rows the older replay first.
  const std::vector<std::string> rows = ReplaysOfRows(launcherDir, pair);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(NameOf(rows[0]), annFirst);
  EXPECT_EQ(NameOf(rows[1]), bob);
  EXPECT_EQ(NameOf(rows[2]), annSecond);
  EXPECT_EQ(NameOf(rows[3]), dora);
  // A row without one, and one whose score line is no number.
  EXPECT_EQ(ReplaysOfRows(launcherDir, {{271010, "Ann"}, {-1, "Ann"}}), (std::vector<std::string>{"", ""}));
  (void)carl;
  (void)annThird;
}

TEST_F(ReplaysFolder, TheGhostIsTheBestOfTheNameElseTheBestOfAll) {
  Put(1, 251010, "Ann", true);  // the best, but of another build
  Put(2, 261010, "Bob");
  Put(3, 271010, "Ann");
  const std::vector<RecordEntry> rows = {{251010, "Ann"}, {261010, "Bob"}, {271010, "Ann"}, {281010, "Eve"}};
  EXPECT_EQ(NameOf(GhostReplay(launcherDir, rows, "Ann").value_or("")), "0000000003.replay");
  EXPECT_EQ(NameOf(GhostReplay(launcherDir, rows, "Eve").value_or("")), "0000000002.replay");
  EXPECT_EQ(NameOf(GhostReplay(launcherDir, rows, "Zed").value_or("")), "0000000002.replay");
  EXPECT_FALSE(GhostReplay(launcherDir, {{281010, "Eve"}}, "Eve").has_value());
}

// A replay in the folder is read as every file: never through a link,
// never waiting on a FIFO, and of a huge file no more than a replay's size.
TEST_F(ReplaysFolder, HostileFilesAreNoReplays) {
  std::filesystem::create_directories(Folder());
  const std::string real = Folder() + "/0000000001.replay";
  WriteBytes(real, EncodeReplay(Sample()));
  ASSERT_TRUE(ReadReplayFile(real).has_value());
  std::filesystem::create_symlink(real, Folder() + "/0000000002.replay");
  ASSERT_EQ(mkfifo((Folder() + "/0000000003.replay").c_str(), 0600), 0);
  WriteSparse(Folder() + "/0000000004.replay", EncodeReplay(Sample()), 200ull * 1024 * 1024);
  WriteBytes(Folder() + "/0000000005.replay", std::string(5000, '\xA7'));
  for (const char* name : {"0000000002.replay", "0000000003.replay", "0000000004.replay", "0000000005.replay"}) {
    const std::uint64_t before = BytesReadSoFar();
    EXPECT_FALSE(ReadReplayFile(Folder() + "/" + name).has_value()) << name;
    EXPECT_LE(BytesReadSoFar() - before, kMaxReplayBytes + 2 * 1024 * 1024) << name;
  }
  const std::uint64_t before = BytesReadSoFar();
  const std::vector<std::string> rows =
      ReplaysOfRows(launcherDir, std::vector<RecordEntry>(3, {281012, Sample().name}));
  EXPECT_LE(BytesReadSoFar() - before, 5 * 64 * 1024u);
  EXPECT_EQ(NameOf(rows[0]), "0000000001.replay");
  // The sparse file begins as a replay: its head is one, its whole is none.
  EXPECT_EQ(NameOf(rows[1]), "0000000004.replay");
  EXPECT_EQ(rows[2], "");
}

class FinishWithReplay : public SharedFiles {
 protected:
  // A race of `name` finishing at minutes:seconds:ticks, with its replay.
  std::string Finish(const std::string& name, int minutes, int seconds, int ticks) {
    try {
      EnterRecords(windowsDir, kLevel3Files, name, minutes, seconds, ticks, [=] {
        Replay replay = Sample(ScoreValue({minutes, std::max(seconds, 10), std::max(ticks, 10)}), name, 0);
        return std::optional<Replay>(replay);
      });
    } catch (const sys::RunError& error) {
      return error.what();
    }
    return "";
  }
  std::vector<RecordEntry> Pair() {
    const RecordsLock lock(launcherDir, sys::LockKind::Shared);
    return ReadPairRows(launcherDir, 200);
  }
  // How many rows of the pair have a replay, and whether each of those is a
  // replay of exactly that row's entry, and no two rows share one.
  void ExpectReplaysOfRows(std::size_t withReplay) {
    const std::vector<RecordEntry> pair = Pair();
    const std::vector<std::string> rows = ReplaysOfRows(launcherDir, pair);
    std::set<std::string> distinct;
    std::size_t found = 0;
    for (std::size_t i = 0; i < pair.size(); ++i) {
      if (rows[i].empty()) continue;
      ++found;
      distinct.insert(rows[i]);
      const std::optional<Replay> replay = ReadReplayFile(rows[i]);
      ASSERT_TRUE(replay.has_value());
      EXPECT_EQ(replay->value, pair[i].value);
      EXPECT_EQ(replay->name, pair[i].name);
    }
    EXPECT_EQ(found, withReplay);
    EXPECT_EQ(distinct.size(), found);
    // No replay beyond them.
    EXPECT_EQ(FolderNames(shared::ReplaysFolder(launcherDir)).size(), withReplay);
  }
};

// A full table of 100: a race that ranks among them pushes the last entry
// and its replay out; one slower than all enters nothing, its replay goes
// with it; equal races keep one replay each.
TEST_F(FinishWithReplay, TheReplaysOfExactlyTheBest100Stay) {
  PrepareRace({}, {});
  for (int i = 0; i < 100; ++i) {
    const std::string name = "p" + std::to_string(i);
    ASSERT_EQ(Finish(name, 20 + i / 40, 10 + i % 40, 10), "");
  }
  ASSERT_EQ(Pair().size(), 100u);
  ExpectReplaysOfRows(100);
  const RecordEntry last = Pair().back();

  ASSERT_EQ(Finish("fast", 20, 30, 10), "");
  EXPECT_EQ(Pair().size(), 100u);
  EXPECT_NE(Pair().back().name, last.name);
  ExpectReplaysOfRows(100);

  ASSERT_EQ(Finish("slow", 59, 10, 10), "");
  EXPECT_EQ(Pair().back().name, "p98");
  ExpectReplaysOfRows(100);

  // Two equal entries, each with its own replay, the older one's first.
  ASSERT_EQ(Finish("twin", 20, 11, 10), "");
  ASSERT_EQ(Finish("twin", 20, 11, 10), "");
  ExpectReplaysOfRows(100);
  const std::vector<RecordEntry> pair = Pair();
  const std::vector<std::string> rows = ReplaysOfRows(launcherDir, pair);
  std::vector<std::uint64_t> twins;
  for (std::size_t i = 0; i < pair.size(); ++i)
    if (pair[i].name == "twin") twins.push_back(ReadReplayFile(rows[i])->sequence);
  ASSERT_EQ(twins.size(), 2u);
  EXPECT_LT(twins[0], twins[1]);
}

// Whatever fails of the replay, at any of its file steps, the records are
// updated all the same and nothing is reported.
TEST_F(FinishWithReplay, AFailingReplayNeverStopsTheRecords) {
  for (const sys::FileStep failing : {sys::FileStep::OpenWrite, sys::FileStep::Write, sys::FileStep::Flush,
                                      sys::FileStep::Rename, sys::FileStep::Delete}) {
    PrepareRace({"301010"}, {"old"});
    sys::SetFaultHook([failing](sys::FileStep step, const std::string& path) {
      return step == failing && path.find("/replays") != std::string::npos ? EIO : 0;
    });
    EXPECT_EQ(Finish("new", 25, 10, 10), "");
    sys::SetFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), ScrambledLines({"251010", "301010"}));
    EXPECT_EQ(ReadBytes(launcherDir + "/resna.dat"), ScrambledLines({"new", "old"}));
  }
  // A replay that cannot be made at all: the records just the same.
  PrepareRace({"301010"}, {"old"});
  int seconds = 10, ticks = 10;
  EnterRecords(windowsDir, kLevel3Files, "new", 24, seconds, ticks,
               []() -> std::optional<Replay> { throw sys::RunError("File not found"); });
  EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), ScrambledLines({"241010", "301010"}));
}

// The records cannot take the time (the disk full where they lie): the time
// is kept, and its replay beside it; the next start enters both.
TEST_F(FinishWithReplay, AKeptTimeKeepsItsReplay) {
  PrepareRace({"301010"}, {"old"});
  sys::SetFaultHook([this](sys::FileStep step, const std::string& path) {
    return step == sys::FileStep::Write && path.starts_with(launcherDir) ? ENOSPC : 0;
  });
  EXPECT_EQ(Finish("new", 25, 10, 10), KeptNotice("Disk full"));
  sys::SetFaultHook(nullptr);
  EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), ScrambledLines({"301010"}));
  EXPECT_EQ(FolderNames(windowsDir + "/kept"), (std::set<std::string>{"entry_1.dat", "entry_1.replay"}));

  EXPECT_EQ(EnterKeptEntries(windowsDir), std::vector<std::string>{});
  EXPECT_EQ(ReadBytes(launcherDir + "/ressc.dat"), ScrambledLines({"251010", "301010"}));
  EXPECT_EQ(FolderNames(windowsDir + "/kept"), std::set<std::string>{});
  const std::vector<std::string> rows = ReplaysOfRows(launcherDir, Pair());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0], "");
  EXPECT_EQ(ReadReplayFile(rows[0])->name, "new");
  EXPECT_EQ(rows[1], "");
}

}  // namespace
}  // namespace trassa::shared::testing
