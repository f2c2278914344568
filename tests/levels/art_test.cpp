// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures compiled into the three programs fit the levels' tables: every
// item's file is there, with the size and pattern grid the race relies on.
#include <gtest/gtest.h>

#include <string>

#include "levels/level_config.h"
#include "platform/embed/embedded_file.h"
#include "platform/game/image_list.h"

TRASSA_DECLARE_EMBEDDED(art_embed_level_1);
TRASSA_DECLARE_EMBEDDED(art_embed_level_2);
TRASSA_DECLARE_EMBEDDED(art_embed_level_3);

namespace trassa::levels {
namespace {

TEST(LevelArt, EveryPictureHasTheSizeAndPatternsOfItsTable) {
  struct Level {
    const LevelConfig* config;
    std::span<const EmbeddedFile> files;
  };
  for (const Level& level : {Level{&Level1Config(), art_embed_level_1_Files()},
                             Level{&Level2Config(), art_embed_level_2_Files()},
                             Level{&Level3Config(), art_embed_level_3_Files()}}) {
    for (const PictureEntry& entry : level.config->pictures) {
      SCOPED_TRACE(std::to_string(level.config->number) + " " + std::string(entry.name));
      const EmbeddedFile* file = FindEmbedded(level.files, entry.file);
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
