// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <vector>

namespace trassa::sys {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folding never changes a length, so names of different sizes are rejected before any byte is
// compared.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// An empty folder stands for the current one, so the name stays relative; a folder that is just
// "/" gets no second slash.
std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// lstat does not follow a final link, so a link whose target is gone still counts as existing and
// keeps its spelling.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` equal to `name` without regard to ASCII case; ""
// when there is none.
std::string FindFolded(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (!EqualIgnoringAsciiCase(candidate, name)) continue;
    // readdir gives no fixed order, so keeping the smallest name makes the answer repeatable: of
    // "Data" and "DATA", "DATA" wins because 'A' sorts before 'a'.
    if (best.empty() || candidate < best) best = std::string(candidate);
  }
  ::closedir(dir);
  return best;
}

}  // namespace

// Resolves from left to right, each lookup being made in the folder already resolved, so a
// corrected parent is used for its children. With a folder "data" but nothing like "Maps" in it,
// "Data\Maps\x.txt" becomes "data/Maps/x.txt".
std::string ResolvePath(std::string_view path) {
  if (path.empty()) return {};
  // One separator, "/", and no empty components.
  std::string plain;
  plain.reserve(path.size());
  for (const char c : path) {
    if (!IsSeparator(c)) {
      plain.push_back(c);
    } else if (plain.empty() || plain.back() != '/') {
      plain.push_back('/');
    }
  }
  // Fast path: the name as written exists.
  if (Exists(plain)) return plain;

  const bool absolute = IsSeparator(path.front());
  const bool trailing = IsSeparator(path.back());
  std::string result = absolute ? "/" : "";
  bool searching = true;  // false once a component matched nothing
  std::size_t pos = 0;
  while (pos < plain.size()) {
    // find returns npos for the last component, which min turns into the end of the string.
    const std::size_t end = std::min(plain.find('/', pos), plain.size());
    const std::string_view component(plain.data() + pos, end - pos);
    pos = end + 1;
    if (component.empty()) continue;
    std::string candidate = Join(result, component);
    // After the first component without a match its folder does not exist, so the rest is appended
    // as written with no more directory reads.
    if (searching && component != "." && component != ".." && !Exists(candidate)) {
      const std::string match = FindFolded(result, component);
      if (match.empty()) {
        searching = false;
      } else {
        candidate = Join(result, match);
      }
    }
    result = std::move(candidate);
  }
  // Join puts separators only between components, so a trailing one has to be put back; "/" alone
  // already ends in it.
  if (trailing && !result.empty() && result.back() != '/') result.push_back('/');
  return result;
}

}  // namespace trassa::sys
