// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scratch_home.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/system/folders.h"
#include "tests/support/byte_files.h"

namespace trassa::testing {

namespace fs = std::filesystem;

// Sets up a test's folders and environment in constructors and undoes each change in the matching
// destructor. ScratchHome depends on its members' order: the temporary folder comes first, since
// the others take their paths from it, and it is destroyed last, after XDG_DATA_HOME has been
// restored.
TempFolder::TempFolder(const std::string& stem) {
  std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's, so it needs this writable buffer.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing, which a destructor must not do.
  fs::remove_all(path_, ignored);
}

DataHomeOverride::DataHomeOverride(const std::string& folder) {
  if (const char* old = std::getenv("XDG_DATA_HOME")) {
    // The flag tells a variable that was set but empty from one that was not set at all.
    hadOld_ = true;
    // Copied before setenv, which may invalidate the pointer from getenv.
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

CurrentFolderOverride::CurrentFolderOverride(const std::string& folder) : oldFolder_(fs::current_path().string()) {
  fs::current_path(folder);
}

CurrentFolderOverride::~CurrentFolderOverride() {
  std::error_code ignored;
  fs::current_path(oldFolder_, ignored);
}

ScratchHome::ScratchHome(const std::string& stem)
    : root_(stem), home_(root_.Path() + "/home"), launcherDir_(root_.Path() + "/launcher") {
  fs::create_directory(root_.Path() + "/home");
  fs::create_directory(launcherDir_);
}

std::string ScratchHome::WindowsDir() const { return sys::WindowsDir(); }

std::string ScratchHome::TempDir() const { return WindowsDir() + "/Temp"; }

void ScratchHome::WriteTempFile(const std::string& name, const std::string& bytes) const {
  WriteBytes(TempFile(name), bytes);
}

bool ScratchHome::TempFileExists(const std::string& name) const { return fs::exists(TempFile(name)); }

}  // namespace trassa::testing
