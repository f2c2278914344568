// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts/fonts.h"

#include <fontconfig/fontconfig.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace trassa::fonts {
namespace {

// Turns a family name and style into an open SDL_ttf font. OpenFont looks in a cache of open
// fonts, and on a miss asks FindFontFile for a path, which tries the family itself, then its
// substitutes, then any sans-serif face, each time through a fontconfig match checked for Cyrillic
// glyphs. Both results are kept in one FontCache, which also records which libraries have been
// started, so each is initialised on first need and shut down after the fonts are closed.
constexpr FcChar32 kCyrillicProbe[] = {0x0416, 0x0436, 0x0419, 0x044F};  // Ж ж Й я

// Folds byte by byte. The parameter is unsigned char because tolower is undefined for negative
// values, which the bytes of non-ASCII UTF-8 can be where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Faces the programs name that are not found on Linux desktops.
const std::map<std::string, std::vector<std::string>>& Substitutes() {
  // Keys must be in lower case, since the lookup passes the name through Lower. The faces of a row
  // are tried from left to right.
  static const std::map<std::string, std::vector<std::string>> table = {
      {"ms sans serif", {"DejaVu Sans", "Liberation Sans"}},
      {"tahoma", {"DejaVu Sans", "Liberation Sans"}},
      {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
      {"comic sans ms", {"DejaVu Sans", "Liberation Sans"}},
  };
  return table;
}

// All four probe letters must be present; a font without a charset counts as having none. The
// charset still belongs to the pattern, so it is not destroyed here.
bool HasCyrillic(FcPattern* font) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  for (FcChar32 c : kCyrillicProbe)
    if (!FcCharSetHasChar(charset, c)) return false;
  return true;
}

// A pattern for `family` in the wanted style, with fontconfig's defaults
// filled in; optionally requiring Cyrillic glyphs.  The caller destroys it.
FcPattern* StylePattern(const std::string& family, bool bold, bool italic, bool requireCyrillic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (requireCyrillic) {
    FcCharSet* charset = FcCharSetCreate();
    for (FcChar32 c : kCyrillicProbe) FcCharSetAddChar(charset, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    // The pattern holds its own reference to the set, so ours is dropped here.
    FcCharSetDestroy(charset);
  }
  // Both calls must come before FcFontMatch, which expects a pattern with the configuration's
  // rules and the defaults already applied.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// The file of fontconfig's best match for `pattern` (consumed) when it has
// Cyrillic glyphs and, if `exactFamily` is given, is of that family; empty
// otherwise.
std::string MatchFile(FcPattern* pattern, const std::string* exactFamily) {
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match != nullptr) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* path = nullptr;
    // fontconfig answers with the nearest font even when the family is not installed, so a request
    // for "Tahoma" can return another face. Comparing the names rejects that and lets the caller
    // go on to its next candidate.
    const bool familyOk =
        exactFamily == nullptr ||
        (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
         Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(*exactFamily));
    if (familyOk && HasCyrillic(match) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    // The path points into the match, so it has been copied to a string before the match is
    // destroyed.
    FcPatternDestroy(match);
  }
  return file;
}

// The file of `family` in the wanted style when that family itself is
// installed with Cyrillic glyphs; empty otherwise.
std::string MatchExactFamily(const std::string& family, bool bold, bool italic) {
  return MatchFile(StylePattern(family, bold, italic, false), &family);
}

// The charset goes into the request here, so matching itself leans towards Cyrillic fonts;
// MatchFile still checks the result, because a best match need not meet every wish.
std::string MatchAnyCyrillicSans(bool bold, bool italic) {
  return MatchFile(StylePattern("sans-serif", bold, italic, true), nullptr);
}

// The files are keyed by lower-case family, bold and italic; the open fonts also by pixel size and
// underline, since SDL_ttf keeps size and style inside the font object.
struct FontCache {
  std::map<std::tuple<std::string, bool, bool>, std::string> files;
  std::map<std::tuple<std::string, int, bool, bool, bool>, TTF_Font*> open;
  bool ttfStarted = false;
  bool fontconfigStarted = false;

  ~FontCache() {
    Close();
    // Releases fontconfig's configuration so leak checks see a clean exit.
    if (fontconfigStarted) FcFini();
  }
  // Fonts must be closed before TTF_Quit. Pointers handed out by OpenFont are dead afterwards, but
  // a later OpenFont starts SDL_ttf again and can reuse the remembered file paths.
  void Close() {
    for (auto& entry : open) TTF_CloseFont(entry.second);
    open.clear();
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
  }
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

// Judges by the face's own style name, such as "Bold Oblique". A face without one counts as not
// bold, so OpenFont has the weight synthesised.
bool FaceIsBold(TTF_Font* font) {
  const char* style = TTF_FontFaceStyleName(font);
  return style != nullptr && Lower(style).find("bold") != std::string::npos;
}

bool FaceIsItalic(TTF_Font* font) {
  const char* style = TTF_FontFaceStyleName(font);
  if (style == nullptr) return false;
  const std::string lower = Lower(style);
  return lower.find("italic") != std::string::npos || lower.find("oblique") != std::string::npos;
}

}  // namespace

// Adding 36, half of 72, makes the integer division round to nearest: 8 points give (768 + 36) /
// 72 = 11 pixels, where the exact value is 10.67.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

std::string FindFontFile(const std::string& family, bool bold, bool italic) {
  auto key = std::make_tuple(Lower(family), bold, italic);
  FontCache& cache = Cache();
  if (auto it = cache.files.find(key); it != cache.files.end()) return it->second;
  if (!cache.fontconfigStarted) {
    if (!FcInit()) throw std::runtime_error("fontconfig cannot be initialised");
    cache.fontconfigStarted = true;
  }

  std::vector<std::string> candidates = {family};
  if (auto it = Substitutes().find(Lower(family)); it != Substitutes().end())
    candidates.insert(candidates.end(), it->second.begin(), it->second.end());
  else
    candidates.insert(candidates.end(), {"DejaVu Sans", "Liberation Sans"});

  std::string file;
  for (const std::string& candidate : candidates) {
    file = MatchExactFamily(candidate, bold, italic);
    if (!file.empty()) break;
  }
  if (file.empty()) file = MatchAnyCyrillicSans(bold, italic);
  if (file.empty()) throw std::runtime_error("no installed font has Cyrillic glyphs for '" + family + "'");
  // Stored only on success; after a failure the next call searches again.
  cache.files.emplace(key, file);
  return file;
}

TTF_Font* OpenFont(const FontRequest& request) {
  FontCache& cache = Cache();
  // A size of zero or less is raised to one pixel before it enters the key, so such requests share
  // one font.
  const int pixels = std::max(1, request.pixelHeight);
  auto key = std::make_tuple(Lower(request.family), pixels, request.bold, request.italic, request.underline);
  if (auto it = cache.open.find(key); it != cache.open.end()) return it->second;
  if (!cache.ttfStarted) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    cache.ttfStarted = true;
  }
  const std::string file = FindFontFile(request.family, request.bold, request.italic);
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
  if (font == nullptr) throw std::runtime_error("cannot open font " + file + ": " + TTF_GetError());
  int style = TTF_STYLE_NORMAL;
  // Added only where the file lacks the style; a face that is already bold would otherwise be
  // thickened twice.
  if (request.bold && !FaceIsBold(font)) style |= TTF_STYLE_BOLD;
  if (request.italic && !FaceIsItalic(font)) style |= TTF_STYLE_ITALIC;
  if (request.underline) style |= TTF_STYLE_UNDERLINE;
  TTF_SetFontStyle(font, style);
  TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
  cache.open.emplace(key, font);
  return font;
}

void CloseAllFonts() { Cache().Close(); }

}  // namespace trassa::fonts
