#include "tests/system/scratch_folder.h"

#include <sys/stat.h>

namespace trassa::sys::testing {

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0xFFFF;
  return info.st_mode & 07777;
}

}  // namespace trassa::sys::testing
