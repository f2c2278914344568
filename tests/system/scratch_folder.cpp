#include "tests/system/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/program_start.h"

namespace trassa::sys::testing {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> FolderNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0xFFFF;
  return info.st_mode & 07777;
}

void ScratchFolder::SetUp() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/trassa-sys-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  root = pattern;
  ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
}

void ScratchFolder::TearDown() {
  SetFaultHook(nullptr);
  SetErrorBoxHook(nullptr);
  SetStartHook(nullptr);
  SetMailLinkHook(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace trassa::sys::testing
