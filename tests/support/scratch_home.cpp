#include "tests/support/scratch_home.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace trassa::testing {

TempFolder::TempFolder(const std::string& stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

DataHomeOverride::DataHomeOverride(const std::string& folder) {
  if (const char* old = std::getenv("XDG_DATA_HOME")) {
    hadOld_ = true;
    oldValue_ = old;
  }
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

DataHomeOverride::~DataHomeOverride() {
  if (hadOld_)
    setenv("XDG_DATA_HOME", oldValue_.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace trassa::testing
