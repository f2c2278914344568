// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TForm1, the launcher's window: a borderless 562 × 452 skin with its own
// title strip (drag strip Image9, minimise BBut3, BBut2, close BBut1), the
// menu column BBut4 … BBut8, and the four panels that the menu opens over the
// window, centred.
//
// The panels' contents live in files of their own (name_card, records_view,
// about_help):
//  - Panel1 … Panel4 and their background pictures Image3, Image2, Image4,
//    Image6 are members here, already on their panels with their pictures.
//    Further controls go on a panel by having the panel as parent.
//  - BuildPanelContents (launcher/panel_contents.cpp) puts them on the form
//    once, at the end of its construction, after its own controls and before
//    FormCreate.  It keeps the new controls and state in objects derived from
//    FormPart, handed to form.AddPart (the form owns them and destroys them
//    before its own controls), and sets every one of the menu handlers in
//    form.menu.
//  - CentrePanel(panel, picture) applies the centring rule and shows the
//    panel; every menu handler of a panel starts with it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "launcher/bbut.h"
#include "platform/audio/sound_events.h"
#include "platform/ui/form.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/timer.h"

namespace trassa::launcher {

// Controls and state that live on the form for its whole life.
struct FormPart {
  virtual ~FormPart() = default;
};

class TForm1 : public ui::Form {
 public:
  // Every TBBut on the form and its panels tells `sound` of the pointer
  // and of its clicks; the form tells it when it starts closing.
  explicit TForm1(audio::SoundEvents& sound = audio::Silence());
  ~TForm1() override;

  // Event handlers.
  void FormCreate();
  void BBut1Click();
  void BBut3Click();
  void BBut4Click();
  void BBut5Click();
  void BBut6Click();
  void BBut7Click();
  void BBut8Click();
  void Timer2Timer();
  void Image9MouseDown(ui::MouseButton button, ui::ShiftState shift, int x, int y);
  void Image9MouseMove(ui::ShiftState shift, int x, int y);
  void Image9MouseUp(ui::MouseButton button, ui::ShiftState shift, int x, int y);

  // The panel takes the size of its picture, then its top and its left
  // become half the window's size less half its own (integer halves, top
  // first), then it is shown.
  void CentrePanel(ui::Panel& panel, const ui::Image& picture);

  void AddPart(std::unique_ptr<FormPart> part) { parts_.push_back(std::move(part)); }

  // Removes the files of a race from Temp: the chain's files, then the
  // scratch files of interrupted rewrites.  Only while this program holds
  // the race lock, or no race can run.
  void RemoveRaceFiles(const std::string& windowsDir);

  // The menu entries that open a panel, each set by BuildPanelContents; see
  // the note above.
  struct MenuHandlers {
    ui::NotifyEvent openNameCard;  // BBut4
    ui::NotifyEvent openRecords;   // BBut5
    ui::NotifyEvent openHelp;      // BBut6
    ui::NotifyEvent openAbout;     // BBut7
  } menu;

  // Drag state of the title strip.
  bool Dragging = false;
  int DragStartX = 0;
  int DragStartY = 0;

  // Controls, bottom to top.
  ui::Image Image1;
  TBBut BBut3;
  TBBut BBut2;
  TBBut BBut1;
  TBBut BBut4;
  TBBut BBut5;
  TBBut BBut6;
  TBBut BBut7;
  TBBut BBut8;
  ui::Image Image9;
  ui::Panel Panel1;
  ui::Image Image3;
  ui::Panel Panel2;
  ui::Image Image2;
  ui::Panel Panel3;
  ui::Image Image4;
  ui::Panel Panel4;
  ui::Image Image6;
  ui::Timer Timer1;
  ui::Timer Timer2;

 private:
  void StartClosing();

  audio::SoundEvents& sound_;
  std::vector<std::unique_ptr<FormPart>> parts_;
};

}  // namespace trassa::launcher
