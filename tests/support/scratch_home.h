// A private system folder for a test: a fresh temporary folder and
// XDG_DATA_HOME pointed into it, both undone when the objects go.
#pragma once

#include <string>

namespace trassa::testing {

// A fresh folder in the system's temporary folder, named stem-XXXXXX, and
// removed with all it holds when the object goes.  Throws
// std::runtime_error when no folder can be made.
class TempFolder {
 public:
  explicit TempFolder(const std::string& stem);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// XDG_DATA_HOME set to the folder for the object's lifetime; afterwards the
// old value again, or no value when there was none.
class DataHomeOverride {
 public:
  explicit DataHomeOverride(const std::string& folder);
  ~DataHomeOverride();
  DataHomeOverride(const DataHomeOverride&) = delete;
  DataHomeOverride& operator=(const DataHomeOverride&) = delete;

 private:
  std::string oldValue_;
  bool hadOld_ = false;
};

}  // namespace trassa::testing
