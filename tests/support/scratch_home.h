// SPDX-License-Identifier: GPL-3.0-or-later
// Private folders for a test: a fresh temporary folder, XDG_DATA_HOME pointed
// into it, the current folder moved into it; each undone when its object
// goes, so a test leaves nothing behind.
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

// The current folder moved to the folder for the object's lifetime, and
// back afterwards.  Throws std::filesystem::filesystem_error when it cannot.
class CurrentFolderOverride {
 public:
  explicit CurrentFolderOverride(const std::string& folder);
  ~CurrentFolderOverride();
  CurrentFolderOverride(const CurrentFolderOverride&) = delete;
  CurrentFolderOverride& operator=(const CurrentFolderOverride&) = delete;

 private:
  std::string oldFolder_;
};

// The world of files a game program sees, private to one test: the system
// folder (WindowsDir(), with its Temp subfolder, made on first use) under
// Path()/home, and LauncherDir() standing for the launcher's folder.  All of
// it goes with the object.
class ScratchHome {
 public:
  explicit ScratchHome(const std::string& stem = "trassa-test");
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::string& Path() const { return root_.Path(); }
  std::string WindowsDir() const;  // what the game's WindowsDir() reports
  std::string TempDir() const;     // WindowsDir() + "/Temp"
  const std::string& LauncherDir() const { return launcherDir_; }

  std::string TempFile(const std::string& name) const { return TempDir() + "/" + name; }
  // Replaces the file in TempDir with these bytes; a failed write fails the test.
  void WriteTempFile(const std::string& name, const std::string& bytes) const;
  bool TempFileExists(const std::string& name) const;

 private:
  TempFolder root_;
  DataHomeOverride home_;
  std::string launcherDir_;
};

}  // namespace trassa::testing
