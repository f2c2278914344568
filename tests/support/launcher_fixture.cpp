// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/launcher_fixture.h"

#include "platform/system/folders.h"
#include "platform/ui/application.h"
#include "shared/race_lock.h"

namespace trassa::testing {

// Sends clicks to a form as move, press and release at one point, and runs the toolkit on the
// fixture's clock.
void ClickAt(ui::Form& form, int x, int y) {
  form.InjectMouseMove(x, y);
  form.InjectMouseDown(ui::MouseButton::Left, x, y);
  form.InjectMouseUp(ui::MouseButton::Left, x, y);
}

void ClickCentre(ui::Form& form, const ui::Control& control) {
  ClickAt(form, control.FormX() + control.Width() / 2, control.FormY() + control.Height() / 2);
}

LauncherTest::LauncherTest(const std::string& stem) : home(stem) {}

std::filesystem::path LauncherTest::TempDir() const { return std::filesystem::path(sys::WindowsDir()) / "Temp"; }

void LauncherTest::SetUp() {
  ui::App().Initialize();
  // The clock reads `now` at each call, so a test moves time by changing that member; TearDown
  // must drop the lambda before the fixture goes.
  ui::App().SetClock([this] { return now; });
}

void LauncherTest::TearDown() {
  ui::App().SetClock({});
  shared::LeaveRace();
}

}  // namespace trassa::testing
