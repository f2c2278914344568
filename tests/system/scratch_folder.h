// A fresh folder per test, removed afterwards, with byte-level helpers that
// bypass the file layer under test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace trassa::sys::testing {

void WriteBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::string& path);
std::set<std::string> FolderNames(const std::string& folder);
unsigned ModeOf(const std::string& path);  // permission bits

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return root + "/" + name; }

  std::string root;
};

}  // namespace trassa::sys::testing
