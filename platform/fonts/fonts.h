// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts by family name, as the programs ask for them ("MS Sans Serif",
// "Tahoma", "Times New Roman", "Comic Sans MS"), matched through fontconfig to
// an installed face that has Cyrillic glyphs, and opened with SDL_ttf.
// Platform code only: game code never sees a TTF_Font.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace trassa::fonts {

struct FontRequest {
  std::string family;
  int pixelHeight = 11;  // the em size in screen pixels (a font "height" of N pixels)
  bool bold = false;
  bool italic = false;
  bool underline = false;

  bool operator==(const FontRequest&) const = default;
};

// Sizes in points become pixels at 96 dots per inch, rounded to the nearest.
int PointsToPixels(int points);

// The font file that stands in for `family`: the family itself when installed
// with Cyrillic coverage, else its known substitute (sans faces → DejaVu Sans,
// "Times New Roman" → Liberation Serif), else any sans-serif face with
// Cyrillic.  Throws std::runtime_error when no usable font is installed.
std::string FindFontFile(const std::string& family, bool bold, bool italic);

// Opens (once, then from a cache kept for the program's life) the font for
// `request`.  Initialises SDL_ttf on first use.  Bold or italic is synthesised by
// SDL_ttf when the matched face has no such style.  Never returns null;
// throws std::runtime_error when no font can be opened.
TTF_Font* OpenFont(const FontRequest& request);

// Closes every cached font (called at exit automatically).
void CloseAllFonts();

}  // namespace trassa::fonts
