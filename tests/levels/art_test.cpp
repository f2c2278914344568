// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures compiled into the three programs fit the levels' tables: every
// item's file is there, with the size and pattern grid the race relies on.
#include <gtest/gtest.h>

#include <string>

#include "levels/all_levels.h"
#include "levels/level_config.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/image_list.h"

namespace trassa::levels {
namespace {

TEST(LevelArt, EveryPictureHasTheSizeAndPatternsOfItsTable) {
  for (const LevelWithPictures& level : AllLevelsWithPictures()) {
    for (const PictureEntry& entry : level.config->pictures) {
      SCOPED_TRACE(std::string(level.program) + " " + std::string(entry.name));
      const EmbeddedFile* file = FindEmbedded(level.pictures, entry.file);
      ASSERT_NE(file, nullptr);
      game::TPictureCollectionItem item;
      item.PatternWidth = entry.patternWidth;
      item.PatternHeight = entry.patternHeight;
      item.LoadFromFile({file->data, file->size});
      EXPECT_EQ(item.PictureWidth(), entry.width);
      EXPECT_EQ(item.PictureHeight(), entry.height);
      const int columns = entry.patternWidth > 0 ? entry.width / entry.patternWidth : 1;
      const int rows = entry.patternHeight > 0 ? entry.height / entry.patternHeight : 1;
      EXPECT_EQ(item.PatternCount(), columns * rows);
    }
  }
}

}  // namespace
}  // namespace trassa::levels
