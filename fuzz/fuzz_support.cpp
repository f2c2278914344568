#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace trassa::fuzz {
namespace {

std::string& FolderToRemove() {
  static std::string folder;
  return folder;
}

// Runs at a normal exit, at a sanitizer's report and at a broken property,
// so no run leaves its folder on the RAM disk.
void RemoveFolder() {
  if (!FolderToRemove().empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(FolderToRemove(), ignored);
    FolderToRemove().clear();
  }
}

}  // namespace

const std::string& FuzzFolder() {
  static const std::string folder = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "trassa_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      Fail("a private folder can be made");
    }
    setenv("XDG_DATA_HOME", (pattern + "/xdg").c_str(), 1);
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
    if (value > 2147483647LL) {
      return std::nullopt;
    }
  }
  return static_cast<int>(value);
}

void Fail(const char* property) {
  std::fprintf(stderr, "fuzz property broken: %s\n", property);
  std::fflush(stderr);
  RemoveFolder();
  abort();
}

}  // namespace trassa::fuzz
