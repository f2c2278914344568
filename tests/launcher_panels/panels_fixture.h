// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's panels on the one launcher fixture (tests/support), with
// the records pair beside the launcher and texts in the code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/main_form.h"
#include "platform/system/code_page.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "platform/ui/application.h"
#include "shared/scramble.h"
#include "tests/support/byte_files.h"
#include "tests/support/launcher_fixture.h"

namespace trassa::launcher::test {

namespace fs = std::filesystem;

using trassa::testing::ChildrenOf;
using trassa::testing::ClickAt;
using trassa::testing::ClickCentre;
using trassa::testing::Lines;
using trassa::testing::ReadBytes;
using trassa::testing::WriteBytes;

inline std::string Cp(const char* utf8) { return sys::Utf8ToCp1251(utf8).value(); }

class PanelsTest : public trassa::testing::LauncherTest {
 protected:
  PanelsTest() : LauncherTest("launcher-panels") {}

  // The records pair beside the launcher, in its scrambled form.
  void PutRecords(const std::vector<std::string>& scores, const std::vector<std::string>& names) {
    WriteBytes(gameDir / "ressc.dat", Lines(scores));
    WriteBytes(gameDir / "resna.dat", Lines(names));
    shared::ScrambleFile((gameDir / "ressc.dat").string());
    shared::ScrambleFile((gameDir / "resna.dat").string());
  }
};

}  // namespace trassa::launcher::test
