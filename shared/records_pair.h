// Replacing the scrambled records pair beside the launcher as one unit.
//
// The new pair is first built complete next to the old one ("ressc.datnew",
// "resna.datnew", each copied from the plain pair and scrambled in place), then
// the journal "records.commit" is written: from the moment it exists the new
// pair is the records.  Then both new files are renamed over the old ones and
// the journal is removed, each step flushed to disk before the next.  A crash
// at any point leaves either the old pair plus leftovers that recovery deletes,
// or a journal that recovery rolls forward; never a mix of the two.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trassa::shared {

// The pair's two files, as the game ships them beside the launcher.
inline constexpr std::array<std::string_view, 2> kRecordsPairNames{"ressc.dat", "resna.dat"};

// Installs the plain pair at plainScorePath / plainNamePath, scrambled, as
// folder + "\ressc.dat" and folder + "\resna.dat".  Finishes an interrupted
// earlier update first.  Raises sys::RunError on any failure, a failed copy
// included; until the journal is written the old pair stays byte for byte.
void PublishRecordsPair(const std::string& plainScorePath, const std::string& plainNamePath,
                        const std::string& folder);

// Completes (journal present) or discards (journal absent) an interrupted
// update of the pair in `folder`, and removes its leftover working files.
// The launcher calls it on its current folder at start-up, before anything
// reads the pair; PublishRecordsPair calls it before it starts.  Raises
// sys::RunError when a leftover cannot be renamed or removed.
void RecoverRecordsPair(const std::string& folder);

// Launcher, new game: finishes an interrupted update (RecoverRecordsPair),
// then copies folder + "/ressc.dat" and "/resna.dat" to
// windowsDir + "/Temp/ressc.dat" and "/Temp/resna.dat", replacing them (a
// failed copy is not reported here), then unscrambles both copies in place.
// A missing records file beside the launcher therefore fails at the
// unscrambling with "File not found".
void FetchRecordsPair(const std::string& folder, const std::string& windowsDir);

}  // namespace trassa::shared
