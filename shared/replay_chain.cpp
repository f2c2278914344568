// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/replay_chain.h"

#include <cstdio>

#include "platform/system/code_page.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"
#include "shared/chain_files.h"

namespace trassa::shared {

namespace {
// Moves replays through Temp files, with one function that encodes a replay and writes the file
// anew. KeepReplayPart wraps a single level in a fresh replay and files it under the level's
// number. AssembleReplay later reads those files back in level order, checks that each clock
// continues the one before, and appends the last level from memory.
void WriteReplay(const std::string& path, const Replay& replay) {
  sys::TextFile file(path);
  file.Rewrite();
  file.Write(EncodeReplay(replay));
  file.Close();
}
}  // namespace

void PutReplayInTemp(const std::string& windowsDir, std::string_view file, const Replay& replay) {
  WriteReplay(windowsDir + std::string(file), replay);
}

void KeepReplayPart(const std::string& windowsDir, const ReplayLevel& part) {
  Replay replay = NewReplay();
  replay.levels.push_back(part);
  try {
    WriteReplay(windowsDir + ReplayPartFile(part.number), replay);
  } catch (const sys::RunError& error) {
    std::fprintf(stderr, "trassa: the level's part of the replay was not kept: %s\n",
                 sys::Cp1251ToUtf8(error.what()).c_str());
  }
}

std::optional<Replay> AssembleReplay(const std::string& windowsDir, const ReplayLevel& last, const std::string& name,
                                     int value) {
  Replay replay = NewReplay();
  replay.value = value;
  replay.name = name;
  // For a last level 3 this reads parts 1 and 2; for a last level 1 nothing is read and the replay
  // is that level alone.
  for (int number = 1; number < last.number; ++number) {
    const std::optional<Replay> part = ReadReplayFile(windowsDir + ReplayPartFile(number));
    // DecodeReplay accepts a lone level under any nonzero number, so the number must be matched
    // with the file's name here.
    if (!part || !ReplayFits(*part) || part->levels.size() != 1 || part->levels[0].number != number)
      return std::nullopt;
    const RaceClock expected = replay.levels.empty() ? RaceClock{} : replay.levels.back().end;
    if (part->levels[0].start != expected) return std::nullopt;
    replay.levels.push_back(part->levels[0]);
  }
  // The last level gets the same clock test as the parts; with no parts it must start at 0:0:0.
  const RaceClock expected = replay.levels.empty() ? RaceClock{} : replay.levels.back().end;
  if (last.start != expected) return std::nullopt;
  replay.levels.push_back(last);
  return replay;
}

}  // namespace trassa::shared
