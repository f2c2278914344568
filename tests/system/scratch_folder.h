// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh folder per test, removed afterwards, with byte-level helpers that
// bypass the file layer under test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "tests/support/byte_files.h"
#include "tests/support/hooks.h"
#include "tests/support/outcomes.h"
#include "tests/support/scratch_home.h"

namespace trassa::sys::testing {

using trassa::testing::FolderNames;
using trassa::testing::InOtherProcess;
using trassa::testing::ModeOf;
using trassa::testing::RaisedMessage;
using trassa::testing::ReadBytes;
using trassa::testing::WriteBytes;

// The system folder (XDG_DATA_HOME) is root + "/data"; the hooks are unset
// before and after the test.
class ScratchFolder : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return root + "/" + name; }

  trassa::testing::HookReset hooks;
  trassa::testing::TempFolder folder{"trassa-sys"};
  trassa::testing::DataHomeOverride dataHome{folder.Path() + "/data"};
  std::string root = folder.Path();
};

}  // namespace trassa::sys::testing
