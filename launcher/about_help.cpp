// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/about_help.h"

#include <vector>

#include "launcher/credits.h"
#include "launcher/launcher_art.h"
#include "platform/system/program_start.h"
#include "platform/ui/canvas.h"

namespace trassa::launcher {
namespace {

const ui::Font kCreditsFont{"Times New Roman", 17, true, false, false, ui::kClYellow};
const ui::Font kRequirementsFont{"Times New Roman", 17, false, false, false, ui::kClWhite};
const ui::Font kNoticeFont{"Tahoma", 17, false, false, true, ui::kClBlue};

// Label2 and Label3 follow Label1 at these distances.
constexpr int kRequirementsGap = 130;
constexpr int kNoticeGap = 240;
// A translation longer than the Russian text is drawn in a smaller font
// until it fits its place, never smaller than this.
constexpr int kSmallestFontHeight = 10;

// Whether every wrapped line of the label fits its width, and all of them
// its height `height`.
bool LinesFit(const ui::Label& label, int height) {
  const std::vector<ui::Text1251> lines = label.Lines();
  for (const ui::Text1251& line : lines)
    if (ui::Canvas::TextWidth(label.GetFont(), line) > label.Width()) return false;
  return static_cast<int>(lines.size()) * ui::Canvas::TextHeight(label.GetFont()) <= height;
}

// Makes the label's font smaller until `fits` says it fits.
template <class Fits>
void ShrinkUntil(ui::Label& label, Fits fits) {
  ui::Font font = label.GetFont();
  while (!fits(label) && font.height > kSmallestFontHeight) {
    --font.height;
    label.SetFont(font);
  }
}

}  // namespace

AboutHelp::AboutHelp(TForm1& form)
    : Label1(&form.Panel3),
      Label2(&form.Panel3),
      Label3(&form.Panel3),
      Image5(&form.Panel3),
      Image8(&form.Panel3),
      Image7(&form.Panel4),
      form_(form) {
  Label1.SetAutoSize(false);
  Label1.SetWordWrap(true);
  Label1.SetTransparent(true);
  Label1.SetFont(kCreditsFont);
  Label1.SetBounds(27, kScrollStart, 285, 159);
  Label1.SetCaption(CreditsText());
  ShrinkUntil(Label1, [](const ui::Label& l) { return LinesFit(l, l.Height()); });
  Label1.SetVisible(false);

  // Width fixed, height following the wrapped text.
  Label2.SetWordWrap(true);
  Label2.SetTransparent(true);
  Label2.SetFont(kRequirementsFont);
  Label2.SetBounds(37, kScrollStart + kRequirementsGap, 261, 0);
  Label2.SetAutoSize(true);
  Label2.SetCaption(RequirementsText());
  ShrinkUntil(Label2, [](const ui::Label& l) { return LinesFit(l, kNoticeGap - kRequirementsGap); });
  Label2.SetVisible(false);

  Label3.SetTransparent(true);
  Label3.SetFont(kNoticeFont);
  Label3.SetCursor(ui::Cursor::Hand);
  Label3.SetAutoSize(true);
  Label3.SetCaption(AuthorNoticeText());
  Label3.SetLeft(4);
  ShrinkUntil(Label3, [&form](const ui::Label& l) { return l.Left() + l.Width() <= form.Image4.Width(); });
  Label3.SetTop(kScrollStart + kNoticeGap);
  Label3.SetVisible(false);
  Label3.OnClick = [this] { Label3Click(); };
  Label3.SetTabStop(true);

  // The strip lies above the labels: the text comes out from behind it.
  Image5.SetPicture(LauncherPicture("Image5.png"));
  Image5.SetBounds(0, 307, 327, 19);
  Image8.SetPicture(LauncherPicture("Image8.png"));
  Image8.SetBounds(308, 4, 14, 14);
  Image8.SetCursor(ui::Cursor::Hand);
  Image8.OnClick = [this] { Image8Click(); };
  // The crosses take the keyboard's focus first, and Esc.
  Image8.SetTabStop(true);
  Image8.SetCancel(true);

  Image7.SetPicture(LauncherPicture("Image7.png"));
  Image7.SetBounds(446, 14, 14, 14);
  Image7.SetCursor(ui::Cursor::Hand);
  Image7.OnClick = [this] { Image7Click(); };
  Image7.SetTabStop(true);
  Image7.SetCancel(true);

  form.Timer1.OnTimer = [this] { Timer1Timer(); };
}

void AboutHelp::BBut7Click() {
  CreditsTop = kScrollStart;
  form_.CentrePanel(form_.Panel3, form_.Image4);
  Label1.SetTop(kScrollStart);
  Label2.SetTop(kScrollStart + kRequirementsGap);
  // Below the panel's lower edge, out of sight until the scroll brings it up.
  Label3.SetTop(kScrollStart + kNoticeGap);
  Label1.Show();
  Label2.Show();
  Label3.Show();
  form_.Panel3.Show();
  form_.Timer1.SetEnabled(true);
}

void AboutHelp::Timer1Timer() {
  Label1.SetTop(CreditsTop);
  Label2.SetTop(CreditsTop + kRequirementsGap);
  Label3.SetTop(CreditsTop + kNoticeGap);
  --CreditsTop;
  if (Label1.Top() < kScrollEnd) CreditsTop = kScrollStart;
}

void AboutHelp::Label3Click() { sys::OpenMailLink(ContactMailLink()); }

void AboutHelp::Image8Click() { form_.Panel3.Hide(); }

void AboutHelp::BBut6Click() { form_.CentrePanel(form_.Panel4, form_.Image6); }

void AboutHelp::Image7Click() { form_.Panel4.Hide(); }

}  // namespace trassa::launcher
