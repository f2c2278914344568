// SPDX-License-Identifier: GPL-3.0-or-later
// A replay file as the records panel, the levels and `--check-replay` read
// it, on arbitrary bytes and on a FIFO, a folder or a link in its place:
// only a regular file is ever read (and never waited on); what reads as a
// replay is exactly the bytes it would be written as, its head is the
// whole replay's head, and each level's tape either reads as a tape that is
// written back as the same bytes, within the bound on frames, or as none.
// The file itself is never changed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/game/race_tape.h"
#include "shared/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  const std::string path = fuzz::FuzzFolder() + "/0000000001.replay";
  std::string bytes = fuzz::AsString(data, size);
  const fuzz::EntryKind kind = fuzz::TakeEntryKind(bytes);
  fuzz::PlantEntry(path, kind, bytes);
  const bool regular = kind == fuzz::EntryKind::Regular;

  const std::optional<shared::Replay> replay = shared::ReadReplayFile(path);
  const std::optional<shared::Replay> head = shared::ReadReplayHead(path);
  if (!regular) {
    if (replay || head) fuzz::Fail("only a regular file is read");
    return 0;
  }
  if (replay != shared::DecodeReplay(bytes)) fuzz::Fail("the file reads as its bytes decode");
  if (replay) {
    if (shared::EncodeReplay(*replay) != bytes) fuzz::Fail("a replay read is exactly the bytes it writes");
    shared::Replay expectedHead = *replay;
    expectedHead.levels.clear();
    if (head != expectedHead) fuzz::Fail("the head of a replay is its whole replay's head");
    for (const shared::ReplayLevel& level : replay->levels) {
      const std::optional<game::RaceTape> tape = game::DecodeTape(level.tape);
      if (!tape) continue;
      if (game::EncodeTape(*tape) != level.tape) fuzz::Fail("a tape read is exactly the bytes it writes");
      if (tape->frames > game::kMaxTapeFrames) fuzz::Fail("a tape holds no more frames than the bound");
    }
  }
  // The tape reader on the bytes themselves too, where no replay wraps it.
  if (const std::optional<game::RaceTape> tape = game::DecodeTape(bytes)) {
    if (game::EncodeTape(*tape) != bytes) fuzz::Fail("a tape read is exactly the bytes it writes");
    for (const auto& change : tape->states)
      if (change.frame > tape->frames) fuzz::Fail("the states change within the tape");
  }
  if (fuzz::ReadBytes(path) != bytes) fuzz::Fail("reading leaves the file as it was");
  return 0;
}
