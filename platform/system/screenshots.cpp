// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/screenshots.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/system/file_ops.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"

namespace trassa::sys {
namespace {

// No line of ours is longer; a longer one is not read.
constexpr std::size_t kLongestLine = 4096;
// A second's names before giving up.
constexpr int kNameTries = 100;

// A relative HOME is passed over for the password database, and "/" is the last resort. The
// returned string is a copy, so it does not depend on the buffer getpwuid may reuse.
std::string Home() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "/";
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The value of XDG_PICTURES_DIR="…" in the file's lines, or nothing.  The
// file is read as every file the game reads (text_file.h): a regular file
// only, never through a link, never waiting.
std::optional<std::string> PicturesLine(const std::string& file, const std::string& home) {
  // A later usable line replaces an earlier one, so the last assignment in the file wins.
  std::optional<std::string> found;
  try {
    TextFile in(file);
    if (!in.TryReset()) return std::nullopt;
    while (!in.Eof()) {
      const std::string line = in.ReadLn(kLongestLine);
      // A cut line may have lost its closing quote or part of its value, so it is skipped whole.
      if (in.LineCut()) continue;
      std::string_view text = line;
      while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
      constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
      if (!text.starts_with(kKey)) continue;
      text.remove_prefix(kKey.size());
      const std::size_t end = text.find('"');
      if (end == std::string_view::npos) continue;
      const std::string_view value = text.substr(0, end);
      if (value.starts_with("$HOME/") || value == "$HOME") {
        // Dropping the 5 characters of "$HOME" keeps the slash: with home "/home/user",
        // "$HOME/Pics" gives "/home/user/Pics", and "$HOME" alone gives home itself.
        found = home + std::string(value.substr(5));
      } else if (value.starts_with("/")) {
        found = std::string(value);
      }
    }
  } catch (const RunError&) {
    // A read error also discards a value found before it, and PicturesFolder then uses its
    // default.
    return std::nullopt;
  }
  return found;
}

// Makes one level only, so the parent must exist already. An existing folder is a success, also
// through a link, since stat follows it. On failure errno holds the reason, which SaveScreenshot
// prints.
bool MakeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  // stat succeeded here, so errno does not yet describe this failure and is set by hand.
  errno = ENOTDIR;
  return false;
}

// The first try has the bare stamp, and from the second on a number follows it, as in " (2)". A
// stamp with a four-digit year takes 19 characters, well within the buffer.
std::string FileName(std::time_t when, int number) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
  return std::string(stamp) + (number > 1 ? " (" + std::to_string(number) + ")" : "") + ".png";
}

void Warn(const std::string& why) { std::fprintf(stderr, "trassa: the screenshot was not saved: %s\n", why.c_str()); }

}  // namespace

std::string PicturesFolder() {
  const std::string home = WithoutTrailingSlash(Home());
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of ".config" under home.
  const std::string configHome = config != nullptr && config[0] == '/' ? config : home + "/.config";
  if (const auto folder = PicturesLine(configHome + "/user-dirs.dirs", home)) return WithoutTrailingSlash(*folder);
  return home + "/Pictures";
}

// Failures met as RunError or as a folder that cannot be made go to standard error and come back
// as nothing; the returned path names the file written.
std::optional<std::string> SaveScreenshot(std::string_view folderName, std::string_view pngBytes, std::time_t when) {
  if (pngBytes.empty()) {
    Warn("the picture could not be encoded");
    return std::nullopt;
  }
  const std::string pictures = PicturesFolder();
  const std::string folder = folderName.empty() ? pictures : pictures + "/" + std::string(folderName);
  // The parent comes first because MakeFolder creates a single level, and the second call is not
  // made when the first fails, so errno stays that of the failure. With an empty folderName both
  // calls get the same path, and the second finds it there.
  if (!MakeFolder(pictures) || !MakeFolder(folder)) {
    Warn("no folder " + folder + " (" + IoErrorMessage(errno) + ")");
    return std::nullopt;
  }
  for (int number = 1; number <= kNameTries; ++number) {
    const std::string path = folder + "/" + FileName(when, number);
    try {
      WriteNewFile(path, pngBytes);
      return path;
    } catch (const RunError& error) {
      // Only a taken name leads to the next number; with another error, such as a full disk, a new
      // name would not help, so the attempt ends.
      if (error.Errno() == EEXIST) continue;
      Warn(path + ": " + error.what());
      return std::nullopt;
    }
  }
  Warn("every name for this second in " + folder + " is taken");
  return std::nullopt;
}

}  // namespace trassa::sys
