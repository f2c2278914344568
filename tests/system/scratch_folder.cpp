#include "tests/system/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system/error_box.h"
#include "platform/system/file_faults.h"
#include "platform/system/program_start.h"
#include "platform/system/run_error.h"

namespace trassa::sys::testing {

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0xFFFF;
  return info.st_mode & 07777;
}

std::string RaisedMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.what();
  }
  return "(nothing raised)";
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
