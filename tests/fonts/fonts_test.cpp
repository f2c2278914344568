// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts/fonts.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>

namespace {

using trassa::fonts::FindFontFile;
using trassa::fonts::OpenFont;

// A point is 1/72 inch, so the result is points * 96 / 72 rounded to the nearest pixel: 8 points
// give 10.67 and so 11, 25 give 33.33 and so 33.
TEST(Fonts, PointsBecomePixelsAt96Dpi) {
  struct Case { int points, pixels; };
  for (Case c : {Case{8, 11}, Case{9, 12}, Case{20, 27}, Case{25, 33}, Case{40, 53}, Case{70, 93}})
    EXPECT_EQ(trassa::fonts::PointsToPixels(c.points), c.pixels) << c.points;
}

TEST(Fonts, EveryFamilyTheGameNamesFindsACyrillicFace) {
  struct Case { const char* family; const char* expectedFilePart; };
  for (Case c : {Case{"MS Sans Serif", "DejaVuSans"}, Case{"Tahoma", "DejaVuSans"},
                 Case{"Times New Roman", "LiberationSerif"}, Case{"Comic Sans MS", ""},
                 Case{"No Such Family", ""}}) {
    const std::string file = FindFontFile(c.family, false, false);
    EXPECT_TRUE(std::filesystem::exists(file)) << c.family << " -> " << file;
    EXPECT_NE(file.find(c.expectedFilePart), std::string::npos) << c.family << " -> " << file;
    TTF_Font* font = OpenFont({c.family, 17, false, false, false});
    // A null font ends the test here, before it could reach the glyph lookup.
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x0416)) << c.family;  // Ж
  }
}

TEST(Fonts, BoldFindsTheBoldFaceAndOpenFontCaches) {
  EXPECT_NE(FindFontFile("Tahoma", true, false).find("Bold"), std::string::npos);
  TTF_Font* first = OpenFont({"Tahoma", 16, true, false, false});
  // Equal requests must give the same pointer; the next request differs from this one in the bold
  // flag alone and must give another font.
  EXPECT_EQ(first, OpenFont({"Tahoma", 16, true, false, false}));
  EXPECT_NE(first, OpenFont({"Tahoma", 16, false, false, false}));
  // Underlining is a style applied to an opened font, so it is read back from the style bits and
  // not from the file name.
  TTF_Font* underlined = OpenFont({"Tahoma", 17, false, false, true});
  EXPECT_TRUE(TTF_GetFontStyle(underlined) & TTF_STYLE_UNDERLINE);
}

}  // namespace
