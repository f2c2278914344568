// SPDX-License-Identifier: GPL-3.0-or-later
// The replay of a race as a file: whose race it was and the time it entered,
// which build of the game recorded it, and each level's tape (the bytes of
// game::EncodeTape, which this file does not look into) with the clock the
// level started from and the clock it handed on.  The same form, with one
// level and no entry, is the part each level leaves in Temp for the next.
//
// Layout (numbers little-endian): "TRSREPLY", the format (2 bytes, 1), the
// entry's score value (4), its sequence (8), the name (2-byte length and
// the bytes), the game's version and the race fingerprint (a byte of length
// and the bytes each), then the levels (a byte of count; each its number
// (1), start and end clock (minutes 4, seconds 1, ticks 1, each) and tape
// (4-byte length and the bytes)).  Everything before the levels is the head,
// which a later format keeps as it is, so any build can tell whose replay a
// file is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trassa::shared {

// A replay file is read only up to this size; a larger one is none.
inline constexpr std::size_t kMaxReplayBytes = 4 * 1024 * 1024;
// The most levels a replay holds.
inline constexpr std::size_t kMaxReplayLevels = 9;

struct RaceClock {
  int minutes = 0;
  int seconds = 0;
  int ticks = 0;
  bool operator==(const RaceClock&) const = default;
};

struct ReplayLevel {
  int number = 0;    // 1 for the first level of the race
  RaceClock start;   // as the level read it from the hand-over (0:0:0 for the first)
  RaceClock end;     // as it handed it on, seconds and ticks raised
  std::string tape;  // game::EncodeTape
  bool operator==(const ReplayLevel&) const = default;
};

struct Replay {
  // The entry in the records: its score value (ScoreLine's digits) and its
  // name as the records hold it (code page); 0 and the race's name in a part.
  int value = 0;
  std::string name;
  // Orders the replays of one records folder: a later entry has a larger
  // one (0 in a part).
  std::uint64_t sequence = 0;
  std::string gameVersion;
  std::string fingerprint;  // kRaceFingerprint of the build that recorded it
  std::vector<ReplayLevel> levels;
  bool operator==(const Replay&) const = default;
};

std::string EncodeReplay(const Replay& replay);
// The replay the bytes hold, or nothing when they are not exactly one: every
// length is checked against the bytes left, numbers against their ranges
// (a clock's seconds and ticks 0..59, its minutes and the value as a score
// line can hold them, levels numbered 1, 2, ... in order), and no byte may
// be left over.  The fingerprint is not compared here (ReplayFits).
std::optional<Replay> DecodeReplay(std::string_view bytes);
// The head alone (levels left empty), from the first bytes of a file: what
// the replays folder reads of each file to know whose replay it is.
std::optional<Replay> DecodeReplayHead(std::string_view bytes);
// Bytes enough for any head.
std::size_t ReplayHeadBytes();

// Whether a replay was recorded by a build whose races run as this one's:
// the same fingerprint (the version alone does not decide it).
bool ReplayFits(const Replay& replay);

// The whole replay in the file at `path`, read as every file of the game is
// (a regular file, never through a link, never waiting on a FIFO) and at
// most kMaxReplayBytes; nothing when it cannot be read or is not a replay.
std::optional<Replay> ReadReplayFile(const std::string& path);
// The head of the file at `path`, reading only its first bytes.
std::optional<Replay> ReadReplayHead(const std::string& path);

// The replay as it begins for this build: its version and fingerprint.
Replay NewReplay();

// The score value of a clock: minutes * 10000 + seconds * 100 + ticks.
int ScoreValue(const RaceClock& clock);
// A score value as the records table shows it, "26:10:15".
std::string ScoreText(int value);

}  // namespace trassa::shared
