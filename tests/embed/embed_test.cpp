// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/embed/embedded_file.h"

#include <gtest/gtest.h>

#include <string>

// Provides embed_sample_Files(), which returns the table searched below.
TRASSA_DECLARE_EMBEDDED(embed_sample);

TEST(Embed, TableHoldsEveryFileByteForByte) {
  auto files = embed_sample_Files();
  ASSERT_EQ(files.size(), 2u);
  const trassa::EmbeddedFile* sample = trassa::FindEmbedded(files, "sample.bin");
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sample->data), sample->size), "ab\ncd");
  // An empty file still has its entry: the lookup succeeds with size 0, whereas a name that is not
  // in the table gives a null pointer.
  const trassa::EmbeddedFile* empty = trassa::FindEmbedded(files, "empty.bin");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->size, 0u);
  EXPECT_EQ(trassa::FindEmbedded(files, "missing.bin"), nullptr);
}
