// SPDX-License-Identifier: GPL-3.0-or-later
// The rendered pictures of this build folder against the manifest: size,
// stored form, pattern grid, colour keys after the 16-bit conversion, the
// wrap seams of the scrolling layers, and the embedded tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "levels/all_levels.h"
#include "platform/embed/embedded_file.h"
#include "tools/art/colour_key.h"
#include "tools/art/image.h"
#include "tools/art/manifest.h"

TRASSA_DECLARE_EMBEDDED(art_embed_game);

namespace trassa::art {
namespace {

namespace fs = std::filesystem;

const std::vector<ManifestRow>& Rows() {
  static const std::vector<ManifestRow> rows = ReadManifest(TRASSA_ART_MANIFEST);
  return rows;
}

bool HasSource(const ManifestRow& row) { return fs::exists(fs::path(TRASSA_ART_SOURCE_DIR) / row.source); }
std::string OutputPath(const ManifestRow& row) {
  return (fs::path(TRASSA_ART_DIR) / row.program / row.FileName()).string();
}
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Whether a <text> of the SVG holds letters beyond ASCII: the Russian words
// that the build draws in every language.
bool HasRussianWords(const std::string& svg) {
  for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
    const std::size_t open = svg.find('>', at);
    const std::size_t close = svg.find('<', open);
    if (open == std::string::npos || close == std::string::npos) break;
    for (std::size_t i = open; i < close; ++i)
      if (static_cast<unsigned char>(svg[i]) >= 0x80) return true;
  }
  return false;
}
std::string RawPath(const ManifestRow& row) {
  return (fs::path(TRASSA_ART_DIR) / row.program / (row.name + ".src.png")).string();
}

// Rows this build renders: every level row (the level art is complete), and
// the launcher's rows whose sources exist so far.
// Every row: the build renders them all (it stops when a source is missing).
std::vector<const ManifestRow*> Rendered() {
  std::vector<const ManifestRow*> out;
  for (const ManifestRow& row : Rows()) out.push_back(&row);
  return out;
}

const ManifestRow& Find(const std::string& program, const std::string& name) {
  for (const ManifestRow& row : Rows())
    if (row.program == program && row.name == name) return row;
  throw std::runtime_error("no manifest row " + program + "/" + name);
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}

// The first start-of-frame marker of a JPEG file and the size it declares.
struct JpegFrame {
  int marker = -1;
  int width = 0;
  int height = 0;
};

JpegFrame FirstFrame(const std::vector<std::uint8_t>& b) {
  JpegFrame frame;
  std::size_t at = 2;
  while (at + 9 < b.size()) {
    if (b[at] != 0xFF) return frame;
    const int marker = b[at + 1];
    const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
    const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      frame.marker = marker;
      frame.height = (b[at + 5] << 8) | b[at + 6];
      frame.width = (b[at + 7] << 8) | b[at + 8];
      return frame;
    }
    at += 2 + length;
  }
  return frame;
}

// The picture as the game holds it: RGB565, and which pixels the key hides.
struct Converted {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
  std::vector<bool> hidden;

  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool HiddenAt(int x, int y) const { return hidden[static_cast<std::size_t>(y) * width + x]; }
};

Converted Convert(const ManifestRow& row) {
  const Image image = ReadPicture(OutputPath(row));
  Converted out{image.width, image.height, {}, {}};
  const std::uint16_t key = row.key ? ToRgb565(row.key->r, row.key->g, row.key->b) : 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      out.pixels.push_back(ToRgb565(p[0], p[1], p[2]));
      out.hidden.push_back(row.key.has_value() && out.pixels.back() == key);
    }
  return out;
}

TEST(Pictures, EachHasItsSizeStoredFormAndPatternGrid) {
  for (const ManifestRow* row : Rendered()) {
    SCOPED_TRACE(row->program + "/" + row->FileName());
    ASSERT_TRUE(HasSource(*row)) << "every picture is drawn";
    const std::vector<std::uint8_t> bytes = ReadBytes(OutputPath(*row));
    ASSERT_GT(bytes.size(), 40u);
    if (row->format == "jpg") {
      ASSERT_EQ(bytes[0], 0xFF);
      ASSERT_EQ(bytes[1], 0xD8);
      const JpegFrame frame = FirstFrame(bytes);
      EXPECT_EQ(frame.marker, 0xC0) << "baseline (SOF0), not progressive or extended";
      EXPECT_EQ(frame.width, row->width);
      EXPECT_EQ(frame.height, row->height);
    } else {
      const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
      ASSERT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
      EXPECT_EQ(BigEndian32(bytes, 16), static_cast<std::uint32_t>(row->width));
      EXPECT_EQ(BigEndian32(bytes, 20), static_cast<std::uint32_t>(row->height));
      EXPECT_EQ(bytes[24], 8) << "bit depth";
      // Colour type 2: 24-bit RGB, 6: RGB with alpha.
      EXPECT_EQ(bytes[25], row->drawn == Drawn::kAlpha ? 6 : 2) << "colour type";
    }
    const Image image = ReadPicture(OutputPath(*row));
    EXPECT_EQ(image.width, row->width);
    EXPECT_EQ(image.height, row->height);
    EXPECT_EQ(row->width % row->ItemWidth(), 0) << "a strip at the edge would belong to no pattern";
    EXPECT_EQ(row->height % row->ItemHeight(), 0);
  }
}

TEST(Pictures, KeyHidesExactlyThePixelsMeantToBeTransparent) {
  for (const ManifestRow* row : Rendered()) {
    if (row->drawn != Drawn::kKey) continue;
    SCOPED_TRACE(row->program + "/" + row->FileName());
    const Image raw = ReadPng(RawPath(*row));
    const Converted converted = Convert(*row);
    ASSERT_EQ(raw.width, converted.width);
    ASSERT_EQ(raw.height, converted.height);
    int wrong = 0;
    int hidden = 0;
    for (int y = 0; y < raw.height; ++y)
      for (int x = 0; x < raw.width; ++x) {
        const bool meantTransparent = raw.At(x, y)[3] < kAlphaHalf;
        hidden += converted.HiddenAt(x, y);
        if (meantTransparent != converted.HiddenAt(x, y) && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << (meantTransparent ? " shows" : " vanishes");
      }
    EXPECT_EQ(wrong, 0);
    // A keyed picture that hides nothing, or everything, is drawn wrong.
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, raw.width * raw.height);
  }
}

// A layer that scrolls left and jumps back to X = 0 once X < 640 - width
// shows, just before the jump, its columns from width - 639 on: those must
// repeat its first columns.
TEST(Pictures, ScrollingLayersLoopSeamlessly) {
  const std::pair<const char*, const char*> layers[] = {
      {"level_1", "Road"}, {"level_2", "Road"}, {"level_3", "Road"}, {"level_1", "Sky"},
      {"level_1", "BackFon"}, {"level_2", "Sky"}, {"level_3", "BackFon"}};
  for (const auto& [program, name] : layers) {
    const ManifestRow& row = Find(program, name);
    SCOPED_TRACE(row.program + "/" + row.name);
    const int period = row.width - 639;
    const Converted c = Convert(row);
    int worst = 0;
    long total = 0;
    int keyMismatch = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = period; x < c.width; ++x) {
        const Rgb a = FromRgb565(c.At(x, y));
        const Rgb b = FromRgb565(c.At(x - period, y));
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        total += d;
        keyMismatch += c.HiddenAt(x, y) != c.HiddenAt(x - period, y);
      }
    const double mean = static_cast<double>(total) / ((c.width - period) * c.height);
    EXPECT_LE(worst, 12) << "largest channel difference across the seam";
    EXPECT_LE(mean, 0.5);
    EXPECT_EQ(keyMismatch, 0) << "the key's holes must loop too";
  }
}

// The forest band lies over the sky from Y 140, and the sky (Y 1, 195 high)
// ends at Y 195: below that nothing may be keyed, or the black back surface
// would show through.  Above, the sky shows between the tree tops.
TEST(Pictures, ForestBandCoversWhereTheSkyEnds) {
  constexpr int kSkyY = 1;
  constexpr int kBandY = 140;
  const int firstRowWithoutSky = kSkyY + Find("level_1", "Sky").height - kBandY;
  const Converted band = Convert(Find("level_1", "BackFon"));
  int holesBelow = 0;
  for (int y = firstRowWithoutSky; y < band.height; ++y)
    for (int x = 0; x < band.width; ++x) holesBelow += band.HiddenAt(x, y);
  EXPECT_EQ(holesBelow, 0);
  int skyInTopRow = 0;
  for (int x = 0; x < band.width; ++x) skyInTopRow += band.HiddenAt(x, 0);
  EXPECT_GT(skyInTopRow, band.width / 2) << "black above the tree tops";
}

struct Pattern {
  const Converted* picture;
  int x0, y0, w, h;
};

Pattern PatternOf(const Converted& c, const ManifestRow& row, int index) {
  return {&c, (index % row.Columns()) * row.ItemWidth(), (index / row.Columns()) * row.ItemHeight(),
          row.ItemWidth(), row.ItemHeight()};
}

int DifferingPixels(const Pattern& a, const Pattern& b) {
  int n = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      const bool ha = a.picture->HiddenAt(a.x0 + x, a.y0 + y);
      const bool hb = b.picture->HiddenAt(b.x0 + x, b.y0 + y);
      n += ha != hb || (!ha && a.picture->At(a.x0 + x, a.y0 + y) != b.picture->At(b.x0 + x, b.y0 + y));
    }
  return n;
}

int VisiblePixels(const Pattern& p) {
  int n = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) n += !p.picture->HiddenAt(p.x0 + x, p.y0 + y);
  return n;
}

// Lowest visible row in the given column range: where the wheel touches.
int LowestRow(const Pattern& p, int fromX, int toX) {
  for (int y = p.h - 1; y >= 0; --y)
    for (int x = fromX; x < toX; ++x)
      if (!p.picture->HiddenAt(p.x0 + x, p.y0 + y)) return y;
  return -1;
}

TEST(Pictures, MotorcyclePosesAndWheelPhases) {
  for (const char* program : {"level_1", "level_3"}) {
    SCOPED_TRACE(program);
    const ManifestRow& row = Find(program, "Moto");
    const Converted moto = Convert(row);
    ASSERT_EQ(row.PatternCount(), 6);
    std::vector<Pattern> p;
    for (int i = 0; i < 6; ++i) p.push_back(PatternOf(moto, row, i));
    const int area = row.ItemWidth() * row.ItemHeight();
    for (int i = 0; i < 6; ++i) EXPECT_GT(VisiblePixels(p[i]), area / 4) << "pattern " << i;
    for (int pose = 0; pose < 3; ++pose) {
      const int changed = DifferingPixels(p[pose * 2], p[pose * 2 + 1]);
      EXPECT_GT(changed, 10) << "the wheels turn between the two patterns of pose " << pose;
      EXPECT_LT(changed, area / 5) << "only the wheels change within pose " << pose;
    }
    // Facing right: the front wheel is at the right.  Steering up lifts it,
    // steering down lowers it, relative to riding straight.
    const int front = row.ItemWidth() * 2 / 3;
    const int straight = LowestRow(p[0], front, row.ItemWidth());
    EXPECT_LT(LowestRow(p[2], front, row.ItemWidth()), straight);
    EXPECT_LT(LowestRow(p[3], front, row.ItemWidth()), straight);
    EXPECT_GT(LowestRow(p[4], front, row.ItemWidth()), straight);
    EXPECT_GT(LowestRow(p[5], front, row.ItemWidth()), straight);
  }
  // The level_3 copy differs from the first level's in a few pixels only.
  const ManifestRow& first = Find("level_1", "Moto");
  const Converted a = Convert(first);
  const Converted b = Convert(Find("level_3", "Moto"));
  const int changed = DifferingPixels({&a, 0, 0, a.width, a.height}, {&b, 0, 0, b.width, b.height});
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, a.width * a.height / 20);
}

TEST(Pictures, CarLooksAreDistinctAndTheirWheelsTurn) {
  const ManifestRow& row = Find("level_1", "Car");
  const Converted cars = Convert(row);
  ASSERT_EQ(row.PatternCount(), 24);
  const int area = row.ItemWidth() * row.ItemHeight();
  for (int look = 0; look < 8; ++look) {
    SCOPED_TRACE(testing::Message() << "look " << look);
    for (int frame = 0; frame < 3; ++frame)
      EXPECT_GT(VisiblePixels(PatternOf(cars, row, look * 3 + frame)), area / 3);
    for (int frame = 1; frame < 3; ++frame) {
      const int changed = DifferingPixels(PatternOf(cars, row, look * 3), PatternOf(cars, row, look * 3 + frame));
      EXPECT_GT(changed, 10) << "frame " << frame;
      EXPECT_LT(changed, area / 8) << "frame " << frame;
    }
    for (int other = 0; other < look; ++other)
      EXPECT_GT(DifferingPixels(PatternOf(cars, row, look * 3), PatternOf(cars, row, other * 3)), area / 4)
          << "against look " << other;
  }
}

TEST(Pictures, EmbeddedTablesHoldEveryRenderedPicture) {
  std::map<std::string, std::span<const EmbeddedFile>> tables = {{"game", art_embed_game_Files()}};
  for (const levels::LevelWithPictures& level : levels::AllLevelsWithPictures())
    tables.emplace(level.program, level.pictures);
  std::map<std::string, std::set<std::string>> expected;
  const std::string languages = TRASSA_PICTURE_LANGUAGES;
  for (const ManifestRow* row : Rendered()) {
    // The Russian picture, and where its source has Russian words, one in
    // each language of the build.
    std::vector<std::pair<std::string, std::string>> files = {{row->FileName(), OutputPath(*row)}};
    const std::string source = ReadText(fs::path(TRASSA_ART_SOURCE_DIR) / row->source);
    if (HasRussianWords(source)) {
      std::istringstream list(languages);
      for (std::string language; std::getline(list, language, ',');)
        files.emplace_back(language + "/" + row->FileName(),
                           (fs::path(TRASSA_ART_DIR) / row->program / language / row->FileName()).string());
    }
    for (const auto& [name, path] : files) {
      SCOPED_TRACE(row->program + "/" + name);
      expected[row->program].insert(name);
      const EmbeddedFile* file = FindEmbedded(tables.at(row->program), name);
      ASSERT_NE(file, nullptr);
      const std::vector<std::uint8_t> bytes = ReadBytes(path);
      ASSERT_EQ(file->size, bytes.size());
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file->data));
    }
  }
  for (const auto& [program, table] : tables)
    for (const EmbeddedFile& file : table)
      EXPECT_TRUE(expected[program].count(file.name)) << program << " embeds " << file.name;
}

}  // namespace
}  // namespace trassa::art
