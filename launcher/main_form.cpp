// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/main_form.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_art.h"
#include "launcher/panel_contents.h"
#include "platform/system/code_page.h"
#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "platform/ui/application.h"
#include "shared/chain_files.h"
#include "shared/kept_entries.h"
#include "shared/race_lock.h"
#include "shared/texts.h"

namespace trassa::launcher {
namespace {

const ui::Font kWindowFont{"MS Sans Serif", 11, false, false, false, ui::kClWindowText};

struct ButtonLook {
  const char* pictures;  // "BBut4" → BBut4-up, -en, -down
  const char* extension;
  bool transparent;      // TranspPict and Transparent
  int unMouse;
  bool useFontDown;
};

void SetUpButton(TBBut& b, int left, int top, int width, int height, const ButtonLook& look) {
  b.SetBounds(left, top, width, height);
  b.SetCursor(ui::Cursor::Hand);
  b.SetShape(ui::BevelShape::Spacer);
  b.SetStyle(ui::BevelStyle::Raised);
  b.SetCorner(0);
  b.SetColor(ui::kClBtnFace);
  b.SetParentColor(true);
  b.SetFont(kWindowFont);
  b.SetParentFont(true);
  b.SetFontDown(kWindowFont);
  b.SetTranspPict(look.transparent);
  b.SetTransparent(look.transparent);
  b.SetUnMouse(static_cast<std::int8_t>(look.unMouse));
  b.SetUseFontDown(look.useFontDown);
  const std::string base = look.pictures;
  b.SetPictUp(LauncherPicture(base + "-up." + look.extension));
  b.SetPictEn(LauncherPicture(base + "-en." + look.extension));
  b.SetPictDown(LauncherPicture(base + "-down." + look.extension));
}

// The buttons of the panels are made by their own files; all are found here.
void GiveSound(ui::Control& control, audio::SoundEvents& sound) {
  if (auto* button = dynamic_cast<TBBut*>(&control)) button->SetSound(sound);
  for (ui::Control* child : control.Children()) GiveSound(*child, sound);
}

void SetUpPanel(ui::Panel& panel, ui::Image& picture, ui::Color color, const char* pictureName) {
  panel.SetColor(color);
  panel.SetVisible(false);
  picture.SetBounds(0, 0, picture.Width(), picture.Height());
  picture.SetPicture(LauncherPicture(pictureName));
}

}  // namespace

TForm1::TForm1(audio::SoundEvents& sound)
    : Image1(this),
      BBut3(this),
      BBut2(this),
      BBut1(this),
      BBut4(this),
      BBut5(this),
      BBut6(this),
      BBut7(this),
      BBut8(this),
      Image9(this),
      Panel1(this),
      Image3(&Panel1),
      Panel2(this),
      Image2(&Panel2),
      Panel3(this),
      Image4(&Panel3),
      Panel4(this),
      Image6(&Panel4),
      sound_(sound) {
  SetClientSize(562, 452);
  // The caption stays the form's own; the desktop shows the game's name.
  SetCaption("te");
  SetTitle(std::string(sys::Tr(shared::kGameName)));
  // About as large on a large desktop as on a 1080-line one, unless the
  // player's settings say how large.
  SetScale(sys::LoadSettings().launcherScale);
  SetScreenshotFolder(std::string(sys::Tr(shared::kGameName)));
  OnScreenshot = [this] { sound_.Screenshot(); };
  SetIcon(LauncherPicture("Icon.png"));
  SetColor(ui::kClActiveBorder);
  SetFont(kWindowFont);

  Image1.SetBounds(0, 0, 562, 452);
  Image1.SetPicture(LauncherPicture("Image1.png"));

  SetUpButton(BBut3, 505, 9, 14, 15, {"BBut3", "jpg", false, 1, true});
  SetUpButton(BBut2, 524, 9, 14, 15, {"BBut2", "jpg", false, 1, true});
  SetUpButton(BBut1, 542, 9, 14, 15, {"BBut1", "jpg", false, 1, true});
  SetUpButton(BBut4, 192, 88, 185, 41, {"BBut4", "png", true, 0, true});
  SetUpButton(BBut5, 192, 144, 185, 41, {"BBut5", "png", true, 0, false});
  SetUpButton(BBut6, 192, 200, 185, 41, {"BBut6", "png", true, 0, false});
  SetUpButton(BBut7, 192, 256, 185, 41, {"BBut7", "png", true, 0, false});
  SetUpButton(BBut8, 192, 312, 185, 41, {"BBut8", "png", true, 0, false});
  // The keyboard and a controller move over the menu; Return on no entry,
  // and a controller's Start, open the name card.
  for (TBBut* entry : {&BBut4, &BBut5, &BBut6, &BBut7, &BBut8}) entry->SetTabStop(true);
  BBut4.SetDefault(true);
  BBut3.OnClick = [this] { BBut3Click(); };
  BBut1.OnClick = [this] { BBut1Click(); };
  BBut4.OnClick = [this] { BBut4Click(); };
  BBut5.OnClick = [this] { BBut5Click(); };
  BBut6.OnClick = [this] { BBut6Click(); };
  BBut7.OnClick = [this] { BBut7Click(); };
  BBut8.OnClick = [this] { BBut8Click(); };

  Image9.SetBounds(0, 0, 502, 29);
  Image9.SetWindowDragArea(true);
  Image9.OnMouseDown = [this](ui::MouseButton b, ui::ShiftState s, int x, int y) { Image9MouseDown(b, s, x, y); };
  Image9.OnMouseMove = [this](ui::ShiftState s, int x, int y) { Image9MouseMove(s, x, y); };
  Image9.OnMouseUp = [this](ui::MouseButton b, ui::ShiftState s, int x, int y) { Image9MouseUp(b, s, x, y); };

  SetUpPanel(Panel1, Image3, ui::kClBlue, "Image3.png");
  SetUpPanel(Panel2, Image2, ui::kClBlack, "Image2.png");
  SetUpPanel(Panel3, Image4, ui::kClBlue, "Image4.png");
  SetUpPanel(Panel4, Image6, ui::kClBtnFace, "Image6.png");

  Timer1.SetInterval(35);
  Timer1.SetEnabled(false);
  Timer2.SetInterval(1);
  Timer2.SetEnabled(false);
  Timer2.OnTimer = [this] { Timer2Timer(); };

  BuildPanelContents(*this);
  GiveSound(*this, sound_);
  sys::RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  const std::string windowsDir = sys::WindowsDir();
  // The Temp folder belongs to a race while one runs: its programs and
  // hand-over files are left alone then.  While the clean-up runs, no race
  // can start.
  // A watched replay ends where it was chosen: in the records panel.
  bool watched = false;
  if (shared::TakeRaceLock()) {
    const shared::RaceLockRelease release;
    watched = sys::FileExists(windowsDir + std::string(shared::kWatchFile));
    // Race times that could not reach the records at their finish go in
    // now; one that still cannot stays kept, and says why on stderr.
    for (const std::string& failure : shared::EnterKeptEntries(windowsDir)) {
      std::fprintf(stderr, "%s\n", sys::Cp1251ToUtf8(failure).c_str());
    }
    RemoveRaceFiles(windowsDir);
  }
  SetDoubleBuffered(true);
  Panel1.SetDoubleBuffered(true);
  Panel2.SetDoubleBuffered(true);
  Panel3.SetDoubleBuffered(true);
  Panel4.SetDoubleBuffered(true);
  if (watched) BBut5Click();
}

void TForm1::RemoveRaceFiles(const std::string& windowsDir) {
  const std::string folder = windowsDir + std::string(shared::kCleanUpFolder);
  std::vector<std::string> names(shared::kTempFileNames.begin(), shared::kTempFileNames.end());
  // The game's own: the replay watched, the best run raced against, the
  // levels' parts of the race's replay.
  for (const std::string& name : shared::ReplayTempNames()) names.push_back(name);
  for (const std::string_view name : names) {
    const std::string path = folder + std::string(name);
    sys::TextFile f(path);
    if (f.TryReset()) {
      f.Close();
      sys::DeleteFile(path);
    } else if (sys::FileExists(path) && !sys::IsRegularFile(path)) {
      // A link, a FIFO or the like, never made by the game: removing it
      // leaves whatever it points at alone.
      sys::DeleteFile(path);
    }
  }
  // What interrupted rewrites, copies and scramblings left behind.
  for (const std::string_view name : shared::kTempWorkingNames) {
    const std::string path = folder + std::string(name);
    if (sys::FileExists(path)) sys::DeleteFile(path);
  }
  for (const std::string_view name : names) sys::RemoveScratchLeftovers(folder + std::string(name));
  for (const std::string_view name : shared::kTempWorkingNames) sys::RemoveScratchLeftovers(folder + std::string(name));
}

void TForm1::BBut3Click() { ui::App().Minimize(); }

void TForm1::BBut1Click() { StartClosing(); }

void TForm1::BBut8Click() { StartClosing(); }

// Enabling the running animation again changes nothing, and sounds nothing.
void TForm1::StartClosing() {
  if (!Timer2.Enabled()) sound_.WindowClose();
  Timer2.SetEnabled(true);
}

void TForm1::Timer2Timer() {
  SetWidth(Width() - 20);
  SetLeft(Left() + 10);
  SetTop(Top() - 10);
  SetHeight(Height() - 20);
  if (Width() == 0) Close();
}

void TForm1::Image9MouseDown(ui::MouseButton button, ui::ShiftState, int x, int y) {
  if (button == ui::MouseButton::Left) {
    Dragging = true;
    DragStartX = x;
    DragStartY = y;
  } else {
    Dragging = false;
  }
}

void TForm1::Image9MouseMove(ui::ShiftState, int x, int y) {
  if (!Dragging) return;
  SetLeft(Left() + x - DragStartX);
  SetTop(Top() + y - DragStartY);
}

void TForm1::Image9MouseUp(ui::MouseButton, ui::ShiftState, int, int) { Dragging = false; }

void TForm1::CentrePanel(ui::Panel& panel, const ui::Image& picture) {
  panel.SetWidth(picture.Width());
  panel.SetHeight(picture.Height());
  panel.SetTop(Height() / 2 - panel.Height() / 2);
  panel.SetLeft(Width() / 2 - panel.Width() / 2);
  panel.Show();
}

void TForm1::BBut4Click() { menu.openNameCard(); }

void TForm1::BBut5Click() { menu.openRecords(); }

void TForm1::BBut6Click() { menu.openHelp(); }

void TForm1::BBut7Click() { menu.openAbout(); }

}  // namespace trassa::launcher
