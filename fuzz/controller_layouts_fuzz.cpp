// SPDX-License-Identifier: GPL-3.0-or-later
// The player's controller layout file on arbitrary bytes, handed to SDL's
// controller support as a level and the launcher do, and standing there as any kind of
// entry (a regular file, a FIFO, a folder, links).  Only a regular file is
// read, nothing waits, SDL takes at most one layout a line, and of a file
// longer than the cap exactly the lines that end within it are used.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/system/controller_layouts.h"
#include "platform/system/file_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  // SDL keeps every layout it took until its controller support stops: it
  // is started afresh now and then, so they do not pile up.
  static int runs = 0;
  if (runs++ % 500 == 0) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) fuzz::Fail("SDL's controller support starts");
  }
  static const std::string path = fuzz::FuzzFolder() + "/gamecontrollerdb.txt";
  std::string input = fuzz::AsString(data, size);
  const fuzz::EntryKind kind = fuzz::TakeEntryKind(input);
  fuzz::PlantEntry(path, kind, input);

  const sys::LayoutFile file = sys::AddLayoutsFromFile(path);
  const bool regular = kind == fuzz::EntryKind::Regular;
  if (regular != file.problem.empty()) fuzz::Fail("a regular file within the cap is read, nothing else is");
  const auto lines = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
  if (file.added < 0 || file.added > (regular ? lines : 0)) fuzz::Fail("at most one layout a line of a read file");

  // The cut of a longer file, on these bytes as its first ones.
  const sys::FileHead cut{input, false};
  const std::string_view usable = sys::UsableLayouts(cut);
  const std::size_t lastEnd = input.rfind('\n');
  const std::size_t expected = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  if (!usable.empty() && usable.data() != cut.bytes.data()) fuzz::Fail("the usable part is the file's start");
  if (usable.size() != expected) fuzz::Fail("a longer file is used up to its last line end within the cap");
  if (sys::UsableLayouts(sys::FileHead{input, true}) != input) fuzz::Fail("a whole file is used whole");
  return 0;
}
