// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of every level's display fit, in every language the build has
// (the pseudo-language's, a third longer, too): each drawn alone in its
// font as the level draws it, its ink stays on the screen and clear of the
// other items of its row, with the widest values (1200 m, 99:59:59, 1000
// frames a second); the big texts over the race stay on the screen and
// apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "levels/hud_text.h"
#include "platform/game/screen.h"
#include "tests/support/language.h"
#include "tests/support/level_run.h"
#include "tests/support/levels.h"
#include "tests/support/screen.h"

namespace trassa::levels {
namespace {

using testing::Box;

struct Inked {
  std::string what;
  Box box;
};

bool Overlap(const Box& a, const Box& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

// What `draw` leaves on a black screen: the box of its pixels.
Box InkOf(TForm1& form, const std::function<void(game::TCanvas&)>& draw) {
  form.DXDraw.Fill(0);
  game::TCanvas canvas = form.DXDraw.Canvas();
  canvas.Brush.Style = game::TBrushStyle::bsClear;
  canvas.Font.Color = game::clYellow;
  draw(canvas);
  canvas.Release();
  Box box{game::kScreenWidth, game::kScreenHeight, 0, 0};
  for (int y = 0; y < game::kScreenHeight; ++y)
    for (int x = 0; x < game::kScreenWidth; ++x)
      if (form.DXDraw.Pixel(x, y) != 0) {
        box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x + 1), std::max(box.y2, y + 1)};
      }
  return box;
}

// A text of the display as the level draws it: left at x, within `right`.
std::function<void(game::TCanvas&)> Text(int x, int y, const char* russian, int size, bool bold, int right,
                                         const char* font = nullptr) {
  return [=](game::TCanvas& canvas) {
    canvas.Font.Size = size;
    canvas.Font.Style = bold ? static_cast<int>(game::fsBold) : 0;
    if (font != nullptr) canvas.Font.Name = font;
    TextOutWithin(canvas, x, y, sys::Tr(russian), right);
  };
}

std::function<void(game::TCanvas&)> Value(int x, int y, std::string text, int size, bool bold) {
  return [=](game::TCanvas& canvas) {
    canvas.Font.Size = size;
    canvas.Font.Style = bold ? static_cast<int>(game::fsBold) : 0;
    canvas.TextOut(x, y, text);
  };
}

void ExpectApart(const std::vector<Inked>& items, const std::string& scene) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Box& b = items[i].box;
    EXPECT_TRUE(b.x1 >= 0 && b.y1 >= 0 && b.x2 <= game::kScreenWidth && b.y2 <= game::kScreenHeight && b.x1 < b.x2)
        << scene << ": " << items[i].what << " leaves the screen or draws nothing: " << b.x1 << "," << b.y1 << " to "
        << b.x2 << "," << b.y2;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(Overlap(b, items[j].box)) << scene << ": " << items[i].what << " runs into " << items[j].what;
  }
}

class HudFit : public ::testing::TestWithParam<std::string> {};

TEST_P(HudFit, EveryTextStaysOnTheScreenAndApart) {
  const testing::LanguageInUse language(GetParam());
  for (const LevelConfig* config : testing::AllLevels()) {
    testing::ScratchHome home;
    testing::LevelRun run(*config);
    const HudLayout& hud = config->hud;
    const HudLimits limits = LimitsOf(hud);
    const std::string scene = GetParam() + " level " + std::to_string(config->number);
    TForm1& form = run.form;

    std::vector<Inked> row = {
        {"the life label", InkOf(form, Text(hud.lifeLabel.x, hud.lifeLabel.y, kLifeLabel, 8, false, limits.lifeLabel))},
        {"the clock label",
         InkOf(form, Text(hud.clockLabel.x, hud.clockLabel.y, kClockLabel, 8, false, limits.clockLabel))},
        {"the distance label",
         InkOf(form, Text(hud.distanceLabel.x, hud.distanceLabel.y, kDistanceLabel, 8, false, limits.distanceLabel))},
        {"the frame rate", InkOf(form, Value(hud.fps.x, hud.fps.y, "1000", 8, false))},
        {"the distance", InkOf(form, Value(hud.distanceValue.x, hud.distanceValue.y, DistanceText(1200), 9, true))},
        {"the clock", InkOf(form, Value(hud.clockValue.x, hud.clockValue.y, ClockText(99, 59, 59), 9, true))},
        {"the life bar", {10, 450, 111, 466}},
    };
    if (hud.fireHint) {
      // The hint's text with its frame and lines.
      Box hint = InkOf(form, [&](game::TCanvas& canvas) {
        canvas.Font.Size = 9;
        canvas.Font.Style = game::fsBold;
        TextOutWithin(canvas, 522, 443, sys::Tr(kFireHintText), limits.fireHint);
      });
      hint = {std::min(hint.x1, 515), std::min(hint.y1, 438), std::max(hint.x2, 581), std::max(hint.y2, 460)};
      row.push_back({"the fire hint", hint});
    }
    ExpectApart(row, scene);
    if (hud.pauseText) {
      const Box pause = InkOf(form, Text(kPauseTextX, kPauseTextY, kPauseText, kPauseTextSize, true, limits.pauseText));
      // It is drawn over the paused frame, partly over the distance's label
      // (so it is in Russian); it stays clear of the clock and the hint.
      std::vector<Inked> paused;
      for (const Inked& item : row)
        if (item.what == "the clock label" || item.what == "the clock" || item.what == "the fire hint")
          paused.push_back(item);
      paused.push_back({"the pause text", pause});
      ExpectApart(paused, scene + " paused");
    }
    ExpectApart(
        {{"the finish banner", InkOf(form, Text(150, 5, kFinishText, 70, false, limits.banner, "Comic Sans MS"))}},
        scene);
    ExpectApart(
        {{"the game-over text", InkOf(form, Text(200, 150, kGameOverText, 40, false, limits.banner, "Comic Sans MS"))},
         {"its ESC line", InkOf(form, Text(250, 210, kPressEscText, 20, false, limits.banner, "Comic Sans MS"))}},
        scene);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HudFit, ::testing::ValuesIn(testing::BuiltLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace trassa::levels
