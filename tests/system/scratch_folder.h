// A fresh folder per test, removed afterwards, with byte-level helpers that
// bypass the file layer under test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "tests/support/byte_files.h"

namespace trassa::sys::testing {

using trassa::testing::FolderNames;
using trassa::testing::ReadBytes;
using trassa::testing::WriteBytes;

unsigned ModeOf(const std::string& path);  // permission bits

// The message of the RunError that `action` raises, or "(nothing raised)".
std::string RaisedMessage(const std::function<void()>& action);

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return root + "/" + name; }

  std::string root;
};

}  // namespace trassa::sys::testing
