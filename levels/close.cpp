// SPDX-License-Identifier: GPL-3.0-or-later
// The level window's close handler: the hand-off to the next program.
#include <string>

#include "levels/hud_leave.h"
#include "levels/level_form.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "shared/chain_start.h"
#include "shared/hand_off.h"
#include "shared/line_format.h"
#include "shared/race_lock.h"
#include "shared/replay_chain.h"

namespace trassa::levels {

// Any file error ends the handler at that step: the host then shows the
// error box and abandons the close, so the window stays with the timer off
// and nothing is started.  The clock is raised (seconds, then ticks, to 10)
// before the first write and stays raised, as the carried time itself.
void TForm1::FormClose() {
  const HandOverSettings& h = config.handOver;
  if (h.releasePicturesOnClose) {
    ReleasePicturesOnce(*this);
    DXSpriteEngine.Dead();
  }
  DXTimer.SetEnabled(false);
  if (!state.Finished) return;
  // A level played in this process alone hands on only its clock.
  if (kind_ == RunKind::kSimulated) {
    shared::RaiseClock(state.ClockSeconds, state.ClockTicks);
    return;
  }

  const std::string windowsDir = sys::WindowsDir();
  const shared::LevelFiles& files = *h.files;
  switch (h.handOff) {
    case HandOff::AppendClock:
      shared::AppendClock(windowsDir, files, state.ClockMinutes, state.ClockSeconds, state.ClockTicks);
      break;
    case HandOff::RewriteHandOver:
      shared::RewriteHandOver(windowsDir, files, state.PlayerName, state.ClockMinutes, state.ClockSeconds,
                              state.ClockTicks);
      break;
    case HandOff::EnterRecords:
      // A watched race is over: nothing of it goes into the records; its
      // clock ends as the race's did.
      if (kind_ == RunKind::kWatch) {
        shared::RaiseClock(state.ClockSeconds, state.ClockTicks);
        break;
      }
      shared::EnterRecords(windowsDir, files, state.PlayerName, state.ClockMinutes, state.ClockSeconds,
                           state.ClockTicks, [this, &windowsDir] { return RaceReplay(windowsDir); });
      break;
  }
  // The level's part of the race's replay, for the last level, once the
  // hand-over holds the clock as handed on.
  if (kind_ == RunKind::kRace && Tape.Recording() && h.handOff != HandOff::EnterRecords)
    shared::KeepReplayPart(windowsDir, ReplayPart());
  // Every file is closed by now; the next program may start while this one
  // is still ending.  A level hands the race lock on to the next level; the
  // launcher gets none, the race being over.
  // A program that cannot start raises here: the window stays with the
  // error shown, and Esc still leaves (with the race lock).  A launcher
  // missing from the game folder starts nothing, as before.
  if (files.nextIsLauncher) {
    shared::LeaveRace();
    sys::StartProgram(files.nextProgram, sys::IfMissing::kIgnore);
  } else {
    shared::StartFromTemp(windowsDir, files.nextProgram, files.nextInGameFolder);
  }
}

// The last level: the race's whole replay, its parts of the earlier levels
// and this one's (the clock raised by the hand-off), under the name and the
// time the records received.  None for a race that was not recorded.
std::optional<shared::Replay> TForm1::RaceReplay(const std::string& windowsDir) const {
  if (!Tape.Recording()) return std::nullopt;
  const shared::ReplayLevel last = ReplayPart();
  return shared::AssembleReplay(windowsDir, last, shared::CleanName(state.PlayerName), shared::ScoreValue(last.end));
}

}  // namespace trassa::levels
