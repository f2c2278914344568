// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace trassa::fuzz {
namespace {

// Empty until FuzzFolder has made the folder, and empty again once it is removed, so the string
// itself tells whether there is anything to clean up.
std::string& FolderToRemove() {
  static std::string folder;
  return folder;
}

// Runs at a normal exit, at a sanitizer's report and at a broken property,
// so no run leaves its folder on the RAM disk.
void RemoveFolder() {
  // More than one exit path can arrive here in one run; clearing the string makes every later call
  // do nothing.
  if (!FolderToRemove().empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(FolderToRemove(), ignored);
    FolderToRemove().clear();
  }
}

}  // namespace

const std::string& FuzzFolder() {
  // The lambda runs once, on the first call, so the folder and the environment are set up before
  // any caller gets the path.
  static const std::string folder = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    // mkdtemp overwrites the six X in place, so the string holds the real folder name afterwards.
    std::string pattern = (base / "trassa_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      Fail("a private folder can be made");
    }
    setenv("XDG_DATA_HOME", (pattern + "/xdg").c_str(), 1);
    // Calling FolderToRemove before atexit matters: its static string is then destroyed only after
    // RemoveFolder has run at a normal exit.
    FolderToRemove() = pattern;
    std::atexit(RemoveFolder);
    __sanitizer_set_death_callback(RemoveFolder);
    return pattern;
  }();
  return folder;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.good()) {
    Fail("the fuzz folder can be written");
  }
}

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  // An empty file gives an empty string; only one that cannot be opened gives nothing.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ModelLines(const std::string& bytes) {
  const std::string data = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t stop = data.find_first_of("\r\n", pos);
    if (stop == std::string::npos) {
      lines.push_back(data.substr(pos));
      break;
    }
    lines.push_back(data.substr(pos, stop - pos));
    // The search goes on from the line end to the next LF, so text after a lone CR is dropped:
    // "a\rb\nc" gives "a" and "c". A final LF adds no empty line.
    const std::size_t lineFeed = data.find('\n', stop);
    pos = lineFeed == std::string::npos ? data.size() : lineFeed + 1;
  }
  return lines;
}

std::optional<int> ModelDecimal(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
    // Checked after each digit, so the value stays far inside long long however many digits
    // follow.
    if (value > 2147483647LL) {
      return std::nullopt;
    }
  }
  return static_cast<int>(value);
}

std::optional<int> ModelNumber(const std::string& line, int max, std::size_t lineLimit) {
  // The length counts leading zeros too: "007" is refused with a limit of 2, though its value is
  // 7.
  if (line.size() > lineLimit) return std::nullopt;
  const std::optional<int> value = ModelDecimal(line);
  if (!value || *value > max) return std::nullopt;
  return value;
}

std::string ModelQuoted(const std::string& text) {
  std::string quoted;
  for (std::size_t i = 0; i < text.size() && i < 40; ++i) {
    // Unsigned, so bytes from 128 up are kept and not taken for negative control values.
    const auto byte = static_cast<unsigned char>(text[i]);
    quoted.push_back(byte < 32 || byte == 127 ? '?' : text[i]);
  }
  if (text.size() > 40) quoted.push_back('\x85');
  return quoted;
}

EntryKind TakeEntryKind(std::string& input) {
  if (input.size() < 2 || static_cast<unsigned char>(input[0]) != 0xFE) return EntryKind::Regular;
  // The 6 must match the number of EntryKind values; a second byte of 8 gives 2, Folder.
  const auto kind = static_cast<EntryKind>(static_cast<unsigned char>(input[1]) % 6);
  input.erase(0, 2);
  return kind;
}

void PlantEntry(const std::string& path, EntryKind kind, const std::string& bytes) {
  std::error_code ignored;
  // remove_all deletes a link itself, not its target, so the targets outlive each planting.
  std::filesystem::remove_all(path, ignored);
  const std::string targets = FuzzFolder() + "/link_targets";
  std::filesystem::create_directories(targets, ignored);
  const std::string fileTarget = targets + "/file";
  const std::string fifoTarget = targets + "/fifo";
  bool ok = true;
  switch (kind) {
    case EntryKind::Regular:
      WriteBytes(path, bytes);
      break;
    case EntryKind::Fifo:
      ok = ::mkfifo(path.c_str(), 0600) == 0;
      break;
    case EntryKind::Folder:
      ok = ::mkdir(path.c_str(), 0700) == 0;
      break;
    case EntryKind::LinkToFile:
      WriteBytes(fileTarget, bytes);
      ok = ::symlink(fileTarget.c_str(), path.c_str()) == 0;
      break;
    case EntryKind::LinkToFifo:
      // The FIFO from an earlier input is reused, as mkfifo fails on an existing path.
      if (!std::filesystem::exists(fifoTarget)) ok = ::mkfifo(fifoTarget.c_str(), 0600) == 0;
      ok = ok && ::symlink(fifoTarget.c_str(), path.c_str()) == 0;
      break;
    case EntryKind::DanglingLink:
      ok = ::symlink((targets + "/nothing").c_str(), path.c_str()) == 0;
      break;
  }
  if (!ok) Fail("the entry can be planted");
}

PairInput SplitPair(const std::string& input) {
  // Without a zero byte find gives npos, which min turns into the full size. Later zero bytes stay
  // in the names.
  const std::size_t split = std::min(input.find('\0'), input.size());
  return {input.substr(0, split), split < input.size() ? input.substr(split + 1) : std::string()};
}

std::vector<std::string> EntryNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

void Fail(const char* property) {
  std::fprintf(stderr, "fuzz property broken: %s\n", property);
  std::fflush(stderr);
  // abort skips the atexit handlers, so the folder is removed here first.
  RemoveFolder();
  abort();
}

}  // namespace trassa::fuzz
