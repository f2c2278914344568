// SPDX-License-Identifier: GPL-3.0-or-later
// The one launcher fixture: a launcher in a world of its own.  The system
// folder (XDG_DATA_HOME) and the launcher's folder are fresh temporary
// folders, removed after the test; the launcher's folder is the current
// folder, as when the player starts the game; the toolkit runs on the
// test's clock (`now`); no hook is left over from another test; and every
// program start and mail link is recorded instead of made.  With the
// player's own steps: clicks, and the controls of a panel by kind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "tests/support/hooks.h"
#include "tests/support/scratch_home.h"

namespace trassa::testing {

// The children of a control of one kind, bottom to top: the tests reach the
// panels' controls through the form, as the player does.
template <class T>
std::vector<T*> ChildrenOf(const ui::Control& parent) {
  std::vector<T*> found;
  for (ui::Control* c : parent.Children())
    if (T* t = dynamic_cast<T*>(c)) found.push_back(t);
  return found;
}

// A click of the left button at a point of the form, or on the middle of a
// control, as the player makes it: the pointer moves there first.
void ClickAt(ui::Form& form, int x, int y);
void ClickCentre(ui::Form& form, const ui::Control& control);

class LauncherTest : public ::testing::Test {
 public:
  explicit LauncherTest(const std::string& stem = "trassa-launcher");

  // The per-user Temp folder.
  std::filesystem::path TempDir() const;

  HookReset hooks;  // first: set before any hook below, unset after them
  ScratchHome home;
  CurrentFolderOverride inGameFolder{home.LauncherDir()};
  std::filesystem::path gameDir = home.LauncherDir();
  std::uint64_t now = 1000;  // the toolkit's clock, in milliseconds
  StartRecorder recorder;
  std::vector<std::string>& started = recorder.started;
  std::vector<std::string>& mailed = recorder.mailed;

 protected:
  void SetUp() override;     // starts the toolkit on the test's clock
  void TearDown() override;  // the toolkit's own clock again; no race lock kept
};

}  // namespace trassa::testing
