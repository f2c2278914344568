// SPDX-License-Identifier: GPL-3.0-or-later
// The levels' tables are whole before a race reads them: every function slot
// is set, the clock has a positive rate, and every picture and push target a
// row names is in the level.  The race code looks them up without a check.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "levels/level_config.h"
#include "tests/support/levels.h"

namespace trassa::levels {
namespace {

using testing::AllLevels;
// What is wrong with the table, one line a fault; empty when it is whole.
std::vector<std::string> TableFaults(const LevelConfig& c) {
  std::vector<std::string> faults;
  if (c.obstacleMove == nullptr) faults.push_back("no obstacle move");
  if (c.contact == nullptr) faults.push_back("no contact handler");
  if (c.hud.clockTicksPerSecond <= 0) faults.push_back("clock rate not positive");
  if (c.hud.commands.empty()) faults.push_back("no typed commands");

  std::set<std::string_view> pictures;
  for (const PictureEntry& p : c.pictures)
    if (!pictures.insert(p.name).second) faults.push_back("picture twice: " + std::string(p.name));

  std::set<SpriteKind> kinds;
  for (const SpriteEntry& s : c.sprites) {
    const std::string row(s.picture);
    if (!kinds.insert(s.kind).second) faults.push_back("sprite kind twice: " + row);
    const PictureEntry* picture = nullptr;  // the first of the name, as the picture list finds it
    for (const PictureEntry& p : c.pictures)
      if (picture == nullptr && p.name == s.picture) picture = &p;
    if (picture == nullptr) {
      faults.push_back("no picture " + row);
      continue;
    }
    // The start place is drawn from 0..span, which must not be negative.
    if (s.randomUpTo != kNoRandom) {
      const int patternHeight = picture->patternHeight > 0 ? picture->patternHeight : picture->height;
      const int span = s.randomMinusOwnHeight ? s.randomUpTo - patternHeight : s.randomUpTo;
      if (span < 0) faults.push_back("negative start span: " + row);
    }
  }
  for (const PushRow& push : c.throttlePushes)
    if (kinds.count(push.target) == 0)
      faults.push_back("push target without a sprite: " + std::to_string(static_cast<int>(push.target)));
  return faults;
}

TEST(LevelTables, EveryLevelsTableIsWhole) {
  for (const LevelConfig* config : AllLevels()) {
    SCOPED_TRACE(config->number);
    EXPECT_EQ(TableFaults(*config), std::vector<std::string>{});
  }
}

// The check itself finds each kind of fault in a table that has it.
TEST(LevelTables, TheCheckFindsEveryKindOfFault) {
  LevelConfig broken = Level1Config();
  broken.obstacleMove = nullptr;
  broken.contact = nullptr;
  broken.hud.clockTicksPerSecond = 0;
  broken.hud.commands = {};
  const PictureEntry pictures[] = {{.name = "Moto", .file = "Moto.png", .width = 10, .height = 20},
                                   {.name = "Moto", .file = "Moto.png"}};
  const SpriteEntry sprites[] = {
      {.kind = SpriteKind::Moto, .picture = "Moto", .randomUpTo = 19, .randomMinusOwnHeight = true},
      {.kind = SpriteKind::Moto, .picture = "Moto"},
      {.kind = SpriteKind::Road, .picture = "Road"},
  };
  const PushRow pushes[] = {{.target = SpriteKind::Road}, {.target = SpriteKind::Sky}};
  broken.pictures = pictures;
  broken.sprites = sprites;
  broken.throttlePushes = pushes;
  EXPECT_EQ(TableFaults(broken), (std::vector<std::string>{
                                     "no obstacle move",
                                     "no contact handler",
                                     "clock rate not positive",
                                     "no typed commands",
                                     "picture twice: Moto",
                                     "negative start span: Moto",
                                     "sprite kind twice: Moto",
                                     "no picture Road",
                                     "push target without a sprite: 9",
                                 }));
}

}  // namespace
}  // namespace trassa::levels
