// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/byte_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace trassa::testing {

// Moves test files in and out in binary mode, so CR LF pairs and zero bytes pass unchanged, and
// asks the kernel for modes and read counts. WriteSparse first puts its bytes down through
// WriteBytes, then only changes the file's length.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path.string();
}

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0xFFFF;
  // The mask drops the file type and keeps the setuid, setgid and sticky bits, so a result is at
  // most 0xFFF and cannot be mistaken for 0xFFFF.
  return info.st_mode & 07777;
}

std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

void WriteSparse(const std::filesystem::path& path, const std::string& start, std::uintmax_t size) {
  WriteBytes(path, start);
  std::filesystem::resize_file(path, size);
}

std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    // This counter includes reads answered from the page cache, so a cached file counts as well.
    if (key == "rchar:") return value;
  }
  ADD_FAILURE() << "no rchar in /proc/self/io";
  return 0;
}

}  // namespace trassa::testing
