// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the art manifest: malformed rows are refused with their line, and
// the pattern arithmetic matches the picture lists' rules.
#include "tools/art/manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace trassa::art {
namespace {

const std::string kHeader =
    "# comment\nprogram\tname\tformat\twidth\theight\tpattern_w\tpattern_h\tdrawn\tkey\tsource\n";

TEST(Manifest, ReadsRowsAndDerivesPatterns) {
  const std::vector<ManifestRow> rows = ParseManifest(
      kHeader +
      "level_1\tCar\tpng\t3096\t43\t129\t43\tkey\t0,0,0\tlevel_1/Car.svg\r\n"
      "\n# another comment\n"
      "level_3\tFire\tpng\t30\t9\t30\t3\tkey\t0,0,0\tlevel_3/Fire.svg\n"
      "level_1\tRoad\tpng\t850\t132\t0\t0\topaque\t-\tlevel_1/Road.svg\n"
      "game\tBBut1-up\tjpg\t14\t15\t0\t0\topaque\t-\tgame/BBut1-up.svg\n"
      "game\tImage1\tpng\t562\t452\t0\t0\talpha\t-\tgame/Image1.svg\n");
  // The blank line and the second comment yield no row.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].FileName(), "Car.png");
  // 3096 / 129 = 24 columns times 43 / 43 = 1 row.
  EXPECT_EQ(rows[0].PatternCount(), 24);
  EXPECT_EQ(rows[0].drawn, Drawn::kKey);
  EXPECT_EQ(rows[0].key, (Rgb{0, 0, 0}));
  // This row ends in CR LF, so the match also shows that the CR does not stick to the last column.
  EXPECT_EQ(rows[0].source, "level_1/Car.svg");
  EXPECT_EQ(rows[1].Columns(), 1);
  EXPECT_EQ(rows[1].Rows(), 3);
  EXPECT_EQ(rows[1].ItemHeight(), 3);
  // A pattern size of 0 by 0 makes the whole picture a single pattern, hence the item width of 850
  // below.
  EXPECT_EQ(rows[2].PatternCount(), 1);
  EXPECT_EQ(rows[2].ItemWidth(), 850);
  EXPECT_FALSE(rows[2].key.has_value());
  EXPECT_EQ(rows[3].FileName(), "BBut1-up.jpg");
  EXPECT_FALSE(rows[3].IsLevel());
  EXPECT_EQ(rows[4].drawn, Drawn::kAlpha);
}

TEST(Manifest, RefusesMalformedRows) {
  // Each row breaks the one rule named beside it, so a check that stops working shows up as its
  // own failure.
  const char* bad[] = {
      "level_1\tCar\tpng\t3096\t43\t129\t43\tkey\t0,0,0\n",                     // nine columns
      "level_1\tCar\tgif\t3096\t43\t129\t43\tkey\t0,0,0\tx.svg\n",              // format
      "level_1\tCar\tpng\twide\t43\t129\t43\tkey\t0,0,0\tx.svg\n",              // width
      "level_1\tCar\tpng\t3096\t43\t-1\t43\tkey\t0,0,0\tx.svg\n",               // pattern
      "level_1\tCar\tpng\t100\t43\t129\t43\tkey\t0,0,0\tx.svg\n",               // pattern wider
      "level_1\tCar\tpng\t0\t43\t0\t0\topaque\t-\tx.svg\n",                     // empty
      "level_1\tCar\tpng\t3096\t43\t129\t43\tkey\t-\tx.svg\n",                  // key missing
      "level_1\tCar\tpng\t3096\t43\t129\t43\tshiny\t-\tx.svg\n",                // drawn
      "game\tBBut1-up\tjpg\t14\t15\t0\t0\talpha\t-\tx.svg\n",                   // JPEG alpha
  };
  for (const char* row : bad) {
    // The error is caught by hand because its text matters too: it must name the line of the bad
    // row.
    try {
      ParseManifest(kHeader + row);
      ADD_FAILURE() << "accepted: " << row;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ParseManifest("level_1\tRoad\tpng\t850\t132\t0\t0\topaque\t-\tRoad.svg\n"),
               std::runtime_error);  // no header: the columns are not named
  // Width and height are swapped here. The order of the columns is fixed, and another order is
  // refused even though every name is present.
  EXPECT_THROW(ParseManifest("program\tname\tformat\theight\twidth\tpattern_w\tpattern_h\tdrawn\tkey\tsource\n"),
               std::runtime_error);  // columns in another order
  EXPECT_THROW(ParseManifest("# only comments\n"), std::runtime_error);
}

}  // namespace
}  // namespace trassa::art
