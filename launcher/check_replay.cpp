// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/check_replay.h"

#include <optional>

#include "levels/replay_run.h"
#include "shared/replay_file.h"
#include "shared/texts.h"

namespace trassa::launcher {

// Replays a recorded race and turns the outcome into one printed line and an exit code. A file
// that cannot be read or does not fit is refused before the run, and the run itself can still
// refuse it with the same code.
int CheckReplayFile(const std::string& file, std::FILE* out, std::FILE* err) {
  const std::optional<shared::Replay> replay = shared::ReadReplayFile(file);
  if (!replay || !shared::ReplayFits(*replay)) {
    std::fprintf(err, "trassa: %s\n", shared::CheckReplayRefusedText(file, replay.has_value()).c_str());
    return 2;
  }
  const levels::ReplayCheck check = levels::CheckReplay(*replay);
  if (check.outcome == levels::ReplayCheck::Outcome::kNotThisVersion) {
    std::fprintf(err, "trassa: %s\n", shared::CheckReplayRefusedText(file, false).c_str());
    return 2;
  }
  // An empty reproduced time means there is no score to format, so a fixed text takes its place.
  const std::string reproduced =
      check.reproduced ? shared::ScoreText(*check.reproduced) : std::string(shared::kCheckReplayNotFinished);
  std::fprintf(out, "%s\n", shared::CheckReplayTimesText(reproduced, shared::ScoreText(check.recorded)).c_str());
  return check.outcome == levels::ReplayCheck::Outcome::kSame ? 0 : 1;
}

}  // namespace trassa::launcher
