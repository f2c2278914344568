// SPDX-License-Identifier: GPL-3.0-or-later
// What the player sees in Russian, pinned: the launcher with each of its
// panels and a frame of each level in each of its scenes (racing, paused,
// the finish, game over), with the pictures the programs carry and the
// fonts of this machine.  A change of any pixel changes the hash.
//
// TRASSA_LOOKS_PRINT=1 prints every hash (to pin a deliberate change);
// TRASSA_LOOKS_SHOTS=<folder> keeps every scene there as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "launcher/main_form.h"
#include "levels/all_levels.h"
#include "platform/game/input.h"
#include "platform/system/translation.h"
#include "platform/ui/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "shared/scramble.h"
#include "tests/support/byte_files.h"
#include "tests/support/language.h"
#include "tests/support/launcher_fixture.h"
#include "tests/support/level_run.h"
#include "tests/support/screen.h"

namespace trassa::looks {
namespace {

using testing::ChildrenOf;
using testing::ClickCentre;

struct Fnv {
  std::uint64_t value = 14695981039346656037ull;
  void Add(std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      value ^= (v >> (8 * i)) & 0xFF;
      value *= 1099511628211ull;
    }
  }
};

// Every hash of a run, by scene name, as pinned below.
using Looks = std::map<std::string, std::uint64_t>;

void Report(const Looks& seen, const Looks& pinned) {
  const bool print = std::getenv("TRASSA_LOOKS_PRINT") != nullptr;
  for (const auto& [scene, hash] : seen)
    if (print) std::printf("{\"%s\", 0x%016llxull},\n", scene.c_str(), static_cast<unsigned long long>(hash));
  for (const auto& [scene, hash] : seen) {
    const auto it = pinned.find(scene);
    ASSERT_NE(it, pinned.end()) << scene;
    EXPECT_EQ(hash, it->second) << scene;
  }
  EXPECT_EQ(seen.size(), pinned.size());
}

// With TRASSA_LOOKS_SHOTS=<folder> every scene is also written there as a
// PPM picture, to be looked at.
void Keep(const std::string& scene, int width, int height, const std::function<std::uint32_t(int, int)>& rgb) {
  const char* folder = std::getenv("TRASSA_LOOKS_SHOTS");
  if (folder == nullptr) return;
  std::string name = scene;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::ofstream out(std::string(folder) + "/" + sys::Language() + "_" + name + ".ppm", std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = rgb(x, y);
      out.put(static_cast<char>(c >> 16)).put(static_cast<char>(c >> 8)).put(static_cast<char>(c));
    }
}

std::uint64_t FormHash(ui::Form& form, const std::string& scene) {
  form.PaintNow();
  Keep(scene, form.Width(), form.Height(), [&form](int x, int y) {
    const ui::Color c = form.PixelAt(x, y);
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  });
  Fnv h;
  for (int y = 0; y < form.Height(); ++y)
    for (int x = 0; x < form.Width(); ++x) {
      const ui::Color c = form.PixelAt(x, y);
      h.Add(static_cast<std::uint32_t>(c.r) | (c.g << 8) | (c.b << 16), 3);
    }
  return h.value;
}

std::uint64_t ScreenHash(levels::TForm1& form, const std::string& scene) {
  Keep(scene, 640, 480, [&form](int x, int y) {
    const std::uint16_t p = form.DXDraw.Pixel(x, y);
    return (std::uint32_t{(p >> 11) & 0x1Fu} << 19) | (std::uint32_t{(p >> 5) & 0x3Fu} << 10) | ((p & 0x1Fu) << 3);
  });
  Fnv h;
  for (const std::uint16_t pixel : testing::Snapshot(form.DXDraw)) h.Add(pixel, 2);
  return h.value;
}

class LauncherLooks : public testing::LauncherTest {
 protected:
  LauncherLooks() : LauncherTest("launcher-looks") {}

  // Three records beside the launcher, in their scrambled form.
  void PutRecords() {
    testing::WriteBytes(gameDir / "ressc.dat", testing::Lines({"102233", "114455", "125959"}));
    testing::WriteBytes(gameDir / "resna.dat", testing::Lines({"Alexei", "Bob", "Vera"}));
    shared::ScrambleFile((gameDir / "ressc.dat").string());
    shared::ScrambleFile((gameDir / "resna.dat").string());
  }

  // The launcher at rest and with each panel open in turn.
  Looks Scenes() {
    PutRecords();
    launcher::TForm1 form;
    Looks seen;
    seen["menu"] = FormHash(form, "menu");
    ClickCentre(form, form.BBut4);
    seen["name card"] = FormHash(form, "name card");
    form.Panel1.Hide();
    ClickCentre(form, form.BBut5);
    seen["records"] = FormHash(form, "records");
    form.Panel2.Hide();
    ClickCentre(form, form.BBut6);
    seen["help"] = FormHash(form, "help");
    form.Panel4.Hide();
    ClickCentre(form, form.BBut7);
    // The requirements and the notice in view, the credits (which name the
    // compiler of the build) above it.
    for (int i = 0; i < 461; ++i) {
      now += 35;
      ui::App().RunDueTimers();
    }
    seen["about"] = FormHash(form, "about");
    return seen;
  }
};

// Each level: racing with the throttle held, paused, at the finish after
// the shortcut, and at game over.
Looks LevelScenes(const levels::LevelWithPictures& level) {
  testing::ScratchHome home;
  home.WriteTempFile("buft.dat", "Looks\r\n1\r\n2\r\n3");
  testing::RunOptions options;
  options.seed = 20261220;
  options.testPictures = false;
  options.pictures = level.pictures;
  testing::LevelRun run(*level.config, options);
  const std::string name(level.program);
  Looks seen;
  run.Hold(game::VK_RIGHT);
  run.Frames(400);
  seen[name + " racing"] = ScreenHash(run.form, name + " racing");
  run.Type('p');
  seen[name + " paused"] = ScreenHash(run.form, name + " paused");
  run.Type('p');
  run.TypeAll("jum");
  while (!run.state().Finished) run.Frame();
  run.Frames(30);
  seen[name + " finish"] = ScreenHash(run.form, name + " finish");
  // As a crash in the frame's moves ends the game: its texts go over the
  // frame just run.
  run.form.GameOver();
  seen[name + " game over"] = ScreenHash(run.form, name + " game over");
  return seen;
}

const Looks kRussianLauncher = {
    {"about", 0x2896e7e6146199aeull},
    {"help", 0xefb322c013bf6673ull},
    {"menu", 0x443e8c36c37a0f8cull},
    {"name card", 0xfe60474467804bd3ull},
    // The column captions all in one size over the grid's own lines (once
    // 0xe7e607886edcdf23): the records picture's caption bar, rows 48 to 61,
    // is all that changed.
    {"records", 0xa3319a9897b22131ull},
};

const Looks kRussianLevels = {
    {"level_1 finish", 0x38e81b29f24d0c23ull}, {"level_1 game over", 0x38e81b29f24d0c23ull},
    {"level_1 paused", 0x90554205f46e130full}, {"level_1 racing", 0x90554205f46e130full},
    {"level_2 finish", 0x4a3ba26cc899c286ull}, {"level_2 game over", 0x4a3ba26cc899c286ull},
    {"level_2 paused", 0x627fe7df308908b6ull}, {"level_2 racing", 0x627fe7df308908b6ull},
    {"level_3 finish", 0x4d300a88f03629fcull}, {"level_3 game over", 0x4d300a88f03629fcull},
    {"level_3 paused", 0x2c4a33cd351d2dddull}, {"level_3 racing", 0x3e6beb1f4aa7f8ddull},
};

Looks AllLevelScenes() {
  Looks seen;
  for (const levels::LevelWithPictures& level : levels::AllLevelsWithPictures()) seen.merge(LevelScenes(level));
  return seen;
}

// Whether a label's text (in the code page) holds a Cyrillic letter.
bool HasCyrillic(const std::string& cp1251) {
  return std::any_of(cp1251.begin(), cp1251.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xC0 || b == 0xA8 || b == 0xB8;
  });
}

TEST_F(LauncherLooks, RussianIsAsPinned) { Report(Scenes(), kRussianLauncher); }

TEST(LevelLooks, RussianIsAsPinned) { Report(AllLevelScenes(), kRussianLevels); }

// Every scene of another language shows other words than the Russian one,
// and the credits' labels hold no Russian letter.
class OtherLanguageLooks : public LauncherLooks, public ::testing::WithParamInterface<std::string> {};

TEST_P(OtherLanguageLooks, EveryScreenShowsItsOwnWords) {
  const testing::LanguageInUse language(GetParam());
  for (const auto& [scene, hash] : Scenes()) EXPECT_NE(hash, kRussianLauncher.at(scene)) << scene;
  for (const auto& [scene, hash] : AllLevelScenes()) EXPECT_NE(hash, kRussianLevels.at(scene)) << scene;
  launcher::TForm1 form;
  for (const ui::Label* label : ChildrenOf<ui::Label>(form.Panel3)) EXPECT_FALSE(HasCyrillic(label->Caption()));
}

// The about panel's labels fit in every language: no line of the credits
// or the requirements wider than its label, the credits within their fixed
// height, the requirements ending above the notice that follows them, and
// the notice within the panel.
class LabelsFit : public LauncherLooks, public ::testing::WithParamInterface<std::string> {};

TEST_P(LabelsFit, TheCreditsTheRequirementsAndTheNoticeFit) {
  const testing::LanguageInUse language(GetParam());
  launcher::TForm1 form;
  ClickCentre(form, form.BBut7);
  const std::vector<ui::Label*> labels = ChildrenOf<ui::Label>(form.Panel3);
  ASSERT_EQ(labels.size(), 3u);
  const ui::Label& credits = *labels[0];
  const ui::Label& requirements = *labels[1];
  const ui::Label& notice = *labels[2];
  for (const ui::Label* label : {&credits, &requirements}) {
    for (const auto& line : label->Lines())
      EXPECT_LE(ui::Canvas::TextWidth(label->GetFont(), line), label->Width()) << GetParam() << ": " << line;
  }
  EXPECT_LE(static_cast<int>(credits.Lines().size()) * ui::Canvas::TextHeight(credits.GetFont()), credits.Height());
  EXPECT_LE(requirements.Top() + requirements.Height(), notice.Top()) << GetParam();
  EXPECT_LE(notice.Left() + notice.Width(), form.Panel3.Width()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelsFit, ::testing::ValuesIn(testing::BuiltLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

std::vector<std::string> OtherLanguages() {
  std::vector<std::string> languages = testing::BuiltLanguages();
  languages.erase(languages.begin());  // Russian
  return languages;
}

INSTANTIATE_TEST_SUITE_P(Languages, OtherLanguageLooks, ::testing::ValuesIn(OtherLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace trassa::looks
