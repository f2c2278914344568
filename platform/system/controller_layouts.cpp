// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/controller_layouts.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>

#include "platform/system/file_head.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"

namespace trassa::sys {

// Reads the head of a layout file up to a cap, drops a line the cap cut in two, and hands the rest
// to SDL through a memory reader. The view returned here points into head.bytes, so the FileHead
// must outlive its use. A read that fails ends as text in LayoutFile::problem, not as an
// exception, and the per-user entry point prints that text.
std::string_view UsableLayouts(const FileHead& head) {
  const std::string_view bytes(head.bytes);
  if (head.whole) return bytes;
  // A cut head of "a\nb\nc" gives "a\nb\n"; one without a line end gives nothing.
  const std::size_t lastEnd = bytes.rfind('\n');
  return lastEnd == std::string_view::npos ? std::string_view() : bytes.substr(0, lastEnd + 1);
}

int AddLayouts(std::string_view text) {
  if (text.empty()) return 0;
  SDL_RWops* memory = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (memory == nullptr) return 0;
  // SDL closes the memory reader; it keeps nothing of the text.
  const int added = SDL_GameControllerAddMappingsFromRW(memory, 1);
  // SDL reports failure as -1, which counts here as no layouts.
  return added < 0 ? 0 : added;
}

LayoutFile AddLayoutsFromFile(const std::string& path) {
  LayoutFile file;
  FileHead head;
  try {
    head = ReadFileHead(path, kControllerLayoutsCap);
  } catch (const RunError& error) {
    if (error.Errno() != ENOENT) file.problem = path + " not read (" + error.what() + ")";
    return file;
  }
  // Not a failure: the problem is noted and the usable lines are still added, so problem and added
  // can both be set.
  if (!head.whole) {
    const std::string kib = std::to_string(kControllerLayoutsCap / 1024);
    file.problem = path + " is longer than " + kib + " KiB; only the lines in its first " + kib + " KiB are read";
  }
  file.added = AddLayouts(UsableLayouts(head));
  return file;
}

void AddPlayerControllerLayouts() {
  std::string folder;
  try {
    folder = WindowsDir();
  } catch (const RunError&) {
    return;
  }
  const LayoutFile file = AddLayoutsFromFile(folder + "/" + kControllerMappingsFile);
  if (!file.problem.empty())
    std::fprintf(stderr, "trassa: %s: %s\n", ::program_invocation_short_name, file.problem.c_str());
}

}  // namespace trassa::sys
