// SPDX-License-Identifier: GPL-3.0-or-later
// Where the records pair of a game folder is kept.
#pragma once

#include <string>

namespace trassa::shared {

// Where the records pair (kRecordsPairNames) of the game in `gameFolder`
// (the launcher's own folder) is kept, without trailing separator.  A game
// folder this player can write keeps its pair, as always: `gameFolder`
// itself is returned and nothing else happens.  One the player cannot write,
// or one the install marked as a system folder (kSystemFolderMark in it:
// every player's own records, root's too), keeps it in the per-user folder
// instead:
// WindowsDir() + "/records", a private folder (mode 0700) made when missing;
// each file of the pair that is missing there is first copied from
// `gameFolder` (the shipped empty pair), and one that exists is left alone.
// A failed copy is not reported: the pair's readers then fail on the
// missing file as they would beside the launcher.  Raises sys::RunError as
// WindowsDir() does.
std::string RecordsDir(const std::string& gameFolder);

}  // namespace trassa::shared
