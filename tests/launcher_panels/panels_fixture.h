// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A launcher form in a world of its own: the system folder (XDG_DATA_HOME)
// and the current folder are fresh temporary folders, removed after the
// test, the toolkit's clock is the test's, and programs and mail links go to
// a recorder instead of being started.
#include <gtest/gtest.h>

#include <cstdint>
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
#include "tests/support/hooks.h"
#include "tests/support/scratch_home.h"

namespace trassa::launcher::test {

namespace fs = std::filesystem;

using trassa::testing::Lines;
using trassa::testing::ReadBytes;
using trassa::testing::WriteBytes;

// The children of a panel of one kind, bottom to top: the tests reach the
// panels' controls through the form, as the player does.
template <class T>
std::vector<T*> ChildrenOf(const ui::Control& parent) {
  std::vector<T*> found;
  for (ui::Control* c : parent.Children())
    if (T* t = dynamic_cast<T*>(c)) found.push_back(t);
  return found;
}

inline std::string Cp(const char* utf8) { return sys::Utf8ToCp1251(utf8).value(); }

class PanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::App().Initialize();
    ui::App().SetClock([this] { return now; });
  }
  void TearDown() override { ui::App().SetClock({}); }

  fs::path TempDir() const { return fs::path(sys::WindowsDir()) / "Temp"; }

  // The records pair beside the launcher, in its scrambled form.
  void PutRecords(const std::vector<std::string>& scores, const std::vector<std::string>& names) {
    WriteBytes(gameDir / "ressc.dat", Lines(scores));
    WriteBytes(gameDir / "resna.dat", Lines(names));
    shared::ScrambleFile((gameDir / "ressc.dat").string());
    shared::ScrambleFile((gameDir / "resna.dat").string());
  }

  static void ClickAt(ui::Form& f, int x, int y) {
    f.InjectMouseMove(x, y);
    f.InjectMouseDown(ui::MouseButton::Left, x, y);
    f.InjectMouseUp(ui::MouseButton::Left, x, y);
  }
  static void ClickCentre(ui::Form& f, const ui::Control& c) {
    ClickAt(f, c.FormX() + c.Width() / 2, c.FormY() + c.Height() / 2);
  }

  trassa::testing::HookReset hooks;
  trassa::testing::ScratchHome home{"launcher-panels"};
  // The launcher's folder is the current folder, as when the player starts it.
  trassa::testing::CurrentFolderOverride inGameFolder{home.LauncherDir()};
  fs::path gameDir = fs::current_path();
  std::uint64_t now = 1000;
  trassa::testing::StartRecorder recorder;
  std::vector<std::string>& started = recorder.started;
  std::vector<std::string>& mailed = recorder.mailed;
};

}  // namespace trassa::launcher::test
