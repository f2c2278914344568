// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the review pictures of the art:
//
//   art_sheet <manifest.tsv> <art dir> <sheet dir> [language]
//
// writes <sheet dir>/contact-sheet.svg with one PNG a pattern beside it (the
// build turns the SVG into <art dir>/contact-sheet.png with rsvg-convert),
// and <art dir>/mock-<level>-<scene>.png, 640 x 480 frames composed from the
// level pictures at their screen places as the game composes them: in RGB565,
// keyed after conversion, bottom layer first.
//
// On the sheet every picture is at 1:1 on a checkerboard with its name and
// size under it; level pictures are shown as they look after the 16-bit
// conversion with keyed pixels in magenta, and pictures with patterns are cut
// apart, each pattern with its index.
//
// With a language, it writes <sheet dir>/contact-sheet-<language>.svg instead:
// the page of that language, its pictures with words (<art dir>/<program>/
// <language>/), and no mock frames.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/colour_key.h"
#include "tools/art/image.h"
#include "tools/art/manifest.h"

namespace trassa::art {
namespace {

namespace fs = std::filesystem;

constexpr int kSheetWidth = 1980;
constexpr int kMargin = 20;
constexpr int kGap = 6;
constexpr int kIndexHeight = 13;
constexpr int kLabelHeight = 34;
constexpr Rgb kMagenta{255, 0, 255};

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The picture as a player sees it: level pictures through RGB565, their
// keyed pixels magenta; launcher pictures as they are.
Image ViewOf(const ManifestRow& row, const Image& picture) {
  Image view = picture;
  if (!row.IsLevel()) return view;
  const std::uint16_t key = row.key ? ToRgb565(row.key->r, row.key->g, row.key->b) : 0;
  for (std::size_t i = 0; i < view.rgba.size(); i += 4) {
    std::uint8_t* p = &view.rgba[i];
    const std::uint16_t pixel = ToRgb565(p[0], p[1], p[2]);
    const Rgb shown = row.key && pixel == key ? kMagenta : FromRgb565(pixel);
    p[0] = shown.r, p[1] = shown.g, p[2] = shown.b, p[3] = 255;
  }
  return view;
}

Image Crop(const Image& image, int x0, int y0, int w, int h) {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    std::copy_n(image.At(x0, y0 + y), static_cast<std::size_t>(w) * 4, out.At(0, y));
  return out;
}

struct Cell {
  std::string file;  // relative to the sheet
  int width = 0;
  int height = 0;
  int index = -1;  // pattern index, -1 for a whole picture
};

struct Group {
  std::vector<Cell> cells;
  std::vector<std::pair<int, int>> places;  // cell positions inside the group
  int width = 0;
  int height = 0;
  std::string label;
  std::string detail;
};

std::string Describe(const ManifestRow& row) {
  std::ostringstream out;
  out << row.width << " × " << row.height;
  if (row.PatternCount() > 1)
    out << ", " << row.PatternCount() << " patterns " << row.ItemWidth() << " × " << row.ItemHeight();
  switch (row.drawn) {
    case Drawn::kKey: out << ", key " << int(row.key->r) << "," << int(row.key->g) << "," << int(row.key->b); break;
    case Drawn::kOpaque: out << ", opaque"; break;
    case Drawn::kAlpha: out << ", alpha"; break;
  }
  return out.str();
}

// Lays the cells out in lines no wider than the sheet.
void LayOut(Group& group) {
  const int limit = kSheetWidth - 2 * kMargin;
  int x = 0, y = 0, lineHeight = 0;
  const bool indexed = group.cells.size() > 1;
  for (const Cell& cell : group.cells) {
    if (x > 0 && x + cell.width > limit) {
      x = 0;
      y += lineHeight + kGap;
      lineHeight = 0;
    }
    group.places.emplace_back(x, y);
    x += cell.width + kGap;
    lineHeight = std::max(lineHeight, cell.height + (indexed ? kIndexHeight : 0));
    group.width = std::max(group.width, x - kGap);
  }
  group.height = y + lineHeight;
}

void WriteSheet(const std::vector<ManifestRow>& rows, const fs::path& artDir, const fs::path& sheetDir,
                const std::string& language) {
  fs::create_directories(sheetDir / "cells");
  std::map<std::string, std::vector<Group>> sections;
  const std::vector<std::string> order = {"level_1", "level_2", "level_3", "game"};
  for (const ManifestRow& row : rows) {
    const fs::path path =
        language.empty() ? artDir / row.program / row.FileName() : artDir / row.program / language / row.FileName();
    if (!fs::exists(path)) continue;
    const Image view = ViewOf(row, ReadPicture(path.string()));
    Group group;
    group.label = row.FileName();
    group.detail = Describe(row);
    const int count = row.PatternCount();
    for (int i = 0; i < count; ++i) {
      const int x0 = (i % row.Columns()) * row.ItemWidth();
      const int y0 = (i / row.Columns()) * row.ItemHeight();
      const std::string file = "cells/" + language + (language.empty() ? "" : "_") + row.program + "_" + row.name +
                               "_" + std::to_string(i) + ".png";
      WritePngRgba((sheetDir / file).string(), Crop(view, x0, y0, row.ItemWidth(), row.ItemHeight()));
      group.cells.push_back({file, row.ItemWidth(), row.ItemHeight(), count > 1 ? i : -1});
    }
    LayOut(group);
    sections[row.program].push_back(std::move(group));
  }

  std::ostringstream body;
  int y = kMargin;
  for (const std::string& program : order) {
    if (!sections.count(program)) continue;
    body << "<text x='" << kMargin << "' y='" << y + 20 << "' class='head'>" << program << "</text>\n";
    y += 34;
    int x = kMargin, lineHeight = 0;
    for (const Group& group : sections[program]) {
      // Room for the caption too: about 6.5 pixels a character at 11 px.
      const int captionWidth = static_cast<int>(std::max(group.detail.size(), group.label.size()) * 13 / 2);
      const int boxWidth = std::max(group.width, captionWidth);
      if (x > kMargin && x + boxWidth > kSheetWidth - kMargin) {
        x = kMargin;
        y += lineHeight + 16;
        lineHeight = 0;
      }
      for (std::size_t i = 0; i < group.cells.size(); ++i) {
        const Cell& cell = group.cells[i];
        const int cx = x + group.places[i].first;
        const int cy = y + group.places[i].second;
        body << "<rect x='" << cx << "' y='" << cy << "' width='" << cell.width << "' height='" << cell.height
             << "' fill='url(#checker)'/>"
             << "<image x='" << cx << "' y='" << cy << "' width='" << cell.width << "' height='" << cell.height
             << "' href='" << cell.file << "' image-rendering='optimizeSpeed'/>\n";
        if (cell.index >= 0)
          body << "<text x='" << cx << "' y='" << cy + cell.height + 11 << "' class='index'>" << cell.index
               << "</text>\n";
      }
      body << "<text x='" << x << "' y='" << y + group.height + 14 << "' class='name'>" << Escape(group.label)
           << "</text><text x='" << x << "' y='" << y + group.height + 28 << "' class='size'>"
           << Escape(group.detail) << "</text>\n";
      x += boxWidth + 18;
      lineHeight = std::max(lineHeight, group.height + kLabelHeight);
    }
    y += lineHeight + 28;
  }
  const int height = y + kMargin;
  std::ofstream out(sheetDir / (language.empty() ? "contact-sheet.svg" : "contact-sheet-" + language + ".svg"));
  out << "<?xml version='1.0' encoding='UTF-8'?>\n"
      << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kSheetWidth << "' height='" << height
      << "' viewBox='0 0 " << kSheetWidth << " " << height << "'>\n"
      << "<defs><pattern id='checker' width='16' height='16' patternUnits='userSpaceOnUse'>"
      << "<rect width='16' height='16' fill='#a8a8a8'/><rect width='8' height='8' fill='#c4c4c4'/>"
      << "<rect x='8' y='8' width='8' height='8' fill='#c4c4c4'/></pattern>\n"
      << "<style>text{font-family:'DejaVu Sans',sans-serif;fill:#e6e6e6}"
      << ".head{font-size:20px;font-weight:bold}.name{font-size:12px;font-weight:bold}"
      << ".size{font-size:11px;fill:#b8b8b8}.index{font-size:10px;fill:#9a9a9a}</style></defs>\n"
      << "<rect width='100%' height='100%' fill='#2b2d31'/>\n"
      << body.str() << "</svg>\n";
  if (!out) throw std::runtime_error("cannot write the contact sheet");
}

// ------------------------------------------------------------ mock frames

struct Surface {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(640 * 480, 0);
};

struct Sprite {
  const char* name;
  int pattern;
  int x;
  int y;
};

// Draws one pattern as the sprite engine does: clipped to the screen, keyed
// pixels (compared in RGB565) left out.
void Draw(Surface& screen, const ManifestRow& row, const Image& picture, const Sprite& sprite) {
  if (sprite.pattern < 0 || sprite.pattern >= row.PatternCount()) return;
  const int x0 = (sprite.pattern % row.Columns()) * row.ItemWidth();
  const int y0 = (sprite.pattern / row.Columns()) * row.ItemHeight();
  const std::uint16_t key = row.key ? ToRgb565(row.key->r, row.key->g, row.key->b) : 0;
  for (int y = 0; y < row.ItemHeight(); ++y) {
    const int sy = sprite.y + y;
    if (sy < 0 || sy >= 480) continue;
    for (int x = 0; x < row.ItemWidth(); ++x) {
      const int sx = sprite.x + x;
      if (sx < 0 || sx >= 640) continue;
      const std::uint8_t* p = picture.At(x0 + x, y0 + y);
      const std::uint16_t pixel = ToRgb565(p[0], p[1], p[2]);
      if (row.key && pixel == key) continue;
      screen.pixels[sy * 640 + sx] = pixel;
    }
  }
}

struct Scene {
  const char* program;
  const char* title;
  std::vector<Sprite> sprites;  // bottom to top
};

// Screen places from the levels' layouts: layers at their start (or at the
// last place before their jump back, for the seam scenes), the motorcycle at
// X = 100 within its band Y 253..368, obstacles at their lanes, the crash
// explosion at the motorcycle's offset, the finish line dragged on screen.
const std::vector<Scene> kScenes = {
    {"level_1", "race",
     {{"Sky", 0, 0, 1}, {"BackFon", 0, 0, 140}, {"Road", 0, 0, 300}, {"Car", 21, 420, 290},
      {"Moto", 0, 100, 330}}},
    {"level_1", "crash",
     {{"Sky", 0, -940, 1}, {"BackFon", 0, -840, 140}, {"Road", 0, -210, 300}, {"Car", 12, 470, 352},
      {"Moto", 2, 100, 280}, {"Bang", 1, 163, 270}, {"Finish1", 0, 360, 130}}},
    {"level_2", "race",
     {{"Sky", 0, 0, 1}, {"Road", 0, 0, 300}, {"Car", 0, 390, 305}, {"Most", 0, 370, 335},
      {"Moto", 4, 100, 310}, {"Bang", 1, 168, 345}}},
    {"level_2", "crossing",
     {{"Sky", 0, -1280, 1}, {"Road", 0, -210, 300}, {"Car", 0, 110, 305}, {"Most", 0, 90, 320},
      {"Moto", 1, 100, 290}, {"Finish1", 0, 420, 130}}},
    {"level_3", "race",
     {{"BackFon", 0, 0, 1}, {"Road", 0, 0, 300}, {"Car", 0, 440, 300}, {"Moto", 0, 100, 322},
      {"Fire", 0, 260, 342}}},
    {"level_3", "shot",
     {{"BackFon", 0, -1280, 1}, {"Road", 0, -210, 300}, {"Car", 0, 400, 330}, {"Moto", 4, 100, 340},
      {"Bang2", 1, 360, 320}, {"Bang", 0, 163, 330}, {"Finish1", 0, 520, 130}}},
};

void WriteMockFrames(const std::vector<ManifestRow>& rows, const fs::path& artDir) {
  for (const Scene& scene : kScenes) {
    Surface screen;
    bool complete = true;
    for (const Sprite& sprite : scene.sprites) {
      const ManifestRow* row = nullptr;
      for (const ManifestRow& r : rows)
        if (r.program == scene.program && r.name == sprite.name) row = &r;
      const fs::path path = artDir / scene.program / (std::string(sprite.name) + ".png");
      if (!row || !fs::exists(path)) {
        complete = false;
        continue;
      }
      Draw(screen, *row, ReadPng(path.string()), sprite);
    }
    Image frame(640, 480);
    for (int i = 0; i < 640 * 480; ++i) {
      const Rgb c = FromRgb565(screen.pixels[i]);
      std::uint8_t* p = &frame.rgba[static_cast<std::size_t>(i) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    const fs::path out = artDir / ("mock-" + std::string(scene.program) + "-" + scene.title + ".png");
    WritePngRgb(out.string(), frame);
    if (!complete) std::fprintf(stderr, "art_sheet: %s lacks pictures\n", out.string().c_str());
  }
}

}  // namespace
}  // namespace trassa::art

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: art_sheet <manifest.tsv> <art dir> <sheet dir> [language]\n", stderr);
    return 2;
  }
  try {
    const auto rows = trassa::art::ReadManifest(argv[1]);
    const std::string language = argc == 5 ? argv[4] : "";
    trassa::art::WriteSheet(rows, argv[2], argv[3], language);
    if (language.empty()) trassa::art::WriteMockFrames(rows, argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "art_sheet: %s\n", e.what());
    return 1;
  }
}
