// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher program: finishes an interrupted records update beside it,
// then opens its window and runs until the window closes or a race starts.
// Without a display the error box says so and the program ends with 1.
// `--version` and `--help` print their line and end the program at once;
// `--check-replay FILE` plays a replay and ends with its verdict.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "launcher/check_replay.h"
#include "launcher/command_line.h"
#include "launcher/main_form.h"
#include "platform/audio/speaker.h"
#include "platform/system/folders.h"
#include "platform/system/locks.h"
#include "platform/system/run_error.h"
#include "platform/system/session_bus.h"
#include "platform/system/settings.h"
#include "platform/system/translation.h"
#include "platform/ui/application.h"
#include "shared/race_lock.h"
#include "shared/records_dir.h"
#include "shared/records_pair.h"
#include "shared/texts.h"

TRASSA_DECLARE_EMBEDDED(sound_embed_game);

int main(int argc, char** argv) {
  // Plays a replay without a window or any file of the game but FILE.
  if (argc >= 2 && std::string_view(argv[1]) == "--check-replay") {
    if (argc != 3) {
      std::fprintf(stderr, "%s\n", std::string(trassa::shared::kCheckReplayUsage).c_str());
      return 2;
    }
    return trassa::launcher::CheckReplayFile(argv[2], stdout, stderr);
  }
  // Before any other thread, and before the first text is shown.
  trassa::sys::DeclineSessionBusLaunch();
  trassa::sys::UseLanguage();
  if (const auto reply = trassa::launcher::CommandLineReply(
          std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 1 ? argc - 1 : 0))) {
    std::puts(reply->c_str());
    return 0;
  }
  // The launcher ends a race: a race lock handed to it is given back.
  trassa::shared::LeaveRace();
  trassa::ui::App().Initialize();
  bool shown = false;
  // Before anything reads the records pair, wherever this player keeps it.
  trassa::sys::RunHandler([] {
    const trassa::shared::RecordsLock lock(trassa::shared::RecordsDir(trassa::sys::CurrentDir()),
                                           trassa::sys::LockKind::Exclusive);
    trassa::shared::RecoverRecordsPair(lock);
  });
  {
    // Outlives the speaker (F2), and makes what is still waiting at the end.
    const trassa::sys::SettingsWriter settingsWriter;
    // The first start writes every setting with its default, to be found.
    trassa::sys::WriteSettingsIfMissing();
    // Ends after the window, before SDL does: the last click still sounds.
    trassa::audio::Speaker speaker("game", sound_embed_game_Files());
    trassa::launcher::TForm1 form1(speaker);
    shown = trassa::ui::App().Run(form1);
  }
  trassa::ui::App().Shutdown();
  // A window that could not be opened (no display) has gone to the error box.
  return shown ? 0 : 1;
}
