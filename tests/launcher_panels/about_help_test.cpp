// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/about_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/build_info.h"
#include "launcher/credits.h"
#include "launcher/main_form.h"
#include "panels_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace trassa::launcher::test {
namespace {

class AboutTest : public PanelsTest {
 protected:
  // Label1 (credits), Label2 (requirements), Label3 (notice), bottom to top.
  static ui::Label& Label(TForm1& form, int i) { return *ChildrenOf<ui::Label>(form.Panel3).at(i); }
  // Image4, Image5 (bottom strip), Image8 (cross).
  static ui::Image& AboutImage(TForm1& form, int i) { return *ChildrenOf<ui::Image>(form.Panel3).at(i); }
  // Image6, Image7 (cross).
  static ui::Image& HelpImage(TForm1& form, int i) { return *ChildrenOf<ui::Image>(form.Panel4).at(i); }

  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      now += 35;
      ui::App().RunDueTimers();
    }
  }
  // Label1's and Label2's tops.
  static std::pair<int, int> Tops(TForm1& form) { return {Label(form, 0).Top(), Label(form, 1).Top()}; }
};

TEST_F(AboutTest, TheCreditsScrollOnePixelPerTickInACycleOf572) {
  TForm1 form;
  EXPECT_FALSE(form.Timer1.Enabled());
  ClickCentre(form, form.BBut7);
  EXPECT_TRUE(form.Panel3.Visible());
  EXPECT_EQ(form.Panel3.BoundsRect(), (ui::Rect{118, 63, 118 + 327, 63 + 326}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Label(form, i).Visible());
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 35);
  EXPECT_EQ(Tops(form), std::make_pair(300, 430));
  EXPECT_GE(Label(form, 2).Top(), form.Panel3.Height());  // out of sight below

  // Ticks since the opening, and where Label1 and Label2 then stand.
  const std::vector<std::pair<int, std::pair<int, int>>> expected = {
      {1, {300, 430}}, {2, {299, 429}}, {3, {298, 428}}, {572, {-271, -141}}, {573, {300, 430}}, {574, {299, 429}}};
  int ticks = 0;
  for (const auto& [at, tops] : expected) {
    Tick(at - ticks);
    ticks = at;
    EXPECT_EQ(Tops(form), tops) << "tick " << at;
    EXPECT_EQ(Label(form, 2).Top(), tops.first + 240) << "tick " << at;
  }
}

TEST_F(AboutTest, ClosingKeepsTheTimerAndReopeningStartsAtTheBottom) {
  TForm1 form;
  ClickCentre(form, form.BBut7);
  Tick(100);
  ASSERT_EQ(Tops(form), std::make_pair(201, 331));
  ClickCentre(form, AboutImage(form, 2));
  EXPECT_FALSE(form.Panel3.Visible());
  EXPECT_TRUE(form.Timer1.Enabled());
  Tick(10);  // the hidden labels go on moving
  EXPECT_EQ(Tops(form), std::make_pair(191, 321));

  ClickCentre(form, form.BBut7);
  EXPECT_TRUE(form.Panel3.Visible());
  EXPECT_EQ(Tops(form), std::make_pair(300, 430));
  Tick();
  EXPECT_EQ(Tops(form), std::make_pair(300, 430));
  Tick();
  EXPECT_EQ(Tops(form), std::make_pair(299, 429));
}

TEST_F(AboutTest, EachClickOnTheNoticeOpensOneMailMessage) {
  TForm1 form;
  ClickCentre(form, form.BBut7);
  // Bring the notice up into the panel, clear of the bottom strip.
  Tick(300);
  ui::Label& notice = Label(form, 2);
  ASSERT_LT(notice.Top() + notice.Height(), AboutImage(form, 1).Top());
  ASSERT_GT(notice.Top(), 0);
  EXPECT_EQ(notice.GetCursor(), ui::Cursor::Hand);
  ClickCentre(form, notice);
  EXPECT_EQ(mailed, std::vector<std::string>{"mailto:trassa-team@example.org"});
  Tick();
  ClickCentre(form, notice);
  EXPECT_EQ(mailed.size(), 2u);
  EXPECT_EQ(mailed.back(), "mailto:" + std::string(kContactAddress));
  EXPECT_TRUE(started.empty());
}

TEST_F(AboutTest, TheTextsFitTheirPlaces) {
  TForm1 form;
  const ui::Label& credits = Label(form, 0);
  const std::string text = credits.Caption();
  // The sprite library and the compiler the game was built with, as the
  // build knows them, and who made it.
  for (const std::string& part : {std::string("SDL2 ") + std::string(kBuildSdlVersion),
                                  Cp("Компилятор: ") + std::string(kBuildCompiler) + ".",
                                  Cp("команда разработчиков игры «Трасса»")})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  EXPECT_EQ(text.find('\n'), std::string::npos);  // one paragraph
  // The runs of spaces break the lines where the text asks: each of these
  // begins a line.
  std::vector<std::string> firstWords;
  for (const std::string& line : credits.Lines()) firstWords.push_back(line.substr(0, line.find(' ')));
  for (const char* word : {"Мотогонки", "сделала", "Спрайты", "надписи", "Компилятор:"})
    EXPECT_NE(std::find(firstWords.begin(), firstWords.end(), Cp(word)), firstWords.end())
        << word << " in " << ::testing::PrintToString(credits.Lines());
  // The credits fit their label whole and end where the requirements begin
  // 130 pixels below them; the last line's descent may reach the top few
  // pixels of the requirements' first line, which hold no ink.
  const int creditsHeight =
      static_cast<int>(credits.Lines().size()) * ui::Canvas::TextHeight(credits.GetFont());
  EXPECT_LE(creditsHeight, credits.Height());
  EXPECT_LE(creditsHeight, 130 + 4) << ::testing::PrintToString(credits.Lines());
  for (const std::string& line : credits.Lines())
    EXPECT_LE(ui::Canvas::TextWidth(credits.GetFont(), line), credits.Width()) << line;

  EXPECT_EQ(Label(form, 1).Caption(),
            Cp("          Системные требования:              видеокарта не менее 16 Мб, 32 Мб ОЗУ, звуковая "
               "карта, процессор не      ниже 486, ОС - Win9x, 2000, XP,                   клавиатура, мышь."));
  EXPECT_EQ(Label(form, 1).Width(), 261);

  const ui::Label& notice = Label(form, 2);
  EXPECT_EQ(notice.Caption(), Cp("© 2006 команда игры «Трасса»"));
  EXPECT_EQ(notice.Lines().size(), 1u);
  EXPECT_LE(notice.Left() + notice.Width(), form.Image4.Width() - 4);
}

TEST_F(AboutTest, TheCrossesCloseTheirPanels) {
  TForm1 form;
  ClickCentre(form, form.BBut6);
  EXPECT_TRUE(form.Panel4.Visible());
  EXPECT_EQ(form.Panel4.BoundsRect(), (ui::Rect{44, 63, 44 + 475, 63 + 326}));
  EXPECT_EQ(HelpImage(form, 1).BoundsRect(), (ui::Rect{446, 14, 460, 28}));
  ClickCentre(form, HelpImage(form, 1));
  EXPECT_FALSE(form.Panel4.Visible());

  ClickCentre(form, form.BBut7);
  EXPECT_EQ(AboutImage(form, 2).BoundsRect(), (ui::Rect{308, 4, 322, 18}));
  ClickCentre(form, AboutImage(form, 2));
  EXPECT_FALSE(form.Panel3.Visible());
  EXPECT_TRUE(form.Timer1.Enabled());
}

}  // namespace
}  // namespace trassa::launcher::test
