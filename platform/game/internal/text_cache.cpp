// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace trassa::game::internal {

namespace {
// Turns a text in a given font into a mask of horizontal ink runs and remembers it under a key
// made of the font request and the text. Get calls Render only when the key is missing. In a
// rendered mask the runs of row y lie from rowStart[y] up to, but not including, rowStart[y + 1].
std::string KeyOf(const fonts::FontRequest& font, std::string_view utf8) {
  std::string key = font.family;
  key += '\0';
  key += std::to_string(font.pixelHeight);
  key += font.bold ? 'b' : '-';
  key += font.italic ? 'i' : '-';
  key += font.underline ? 'u' : '-';
  key += '\0';
  key += utf8;
  return key;
}

TextMask Render(const fonts::FontRequest& request, const std::string& text) {
  TextMask mask;
  TTF_Font* font = fonts::OpenFont(request);
  int width = 0;
  int height = 0;
  // A text that cannot be measured gives a mask of size zero, which Get caches like any other.
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return mask;
  mask.width = width;
  mask.height = height;
  mask.lineHeight = TTF_FontHeight(font);
  // All zeros already describe rows without ink, so an empty text or a failed rendering can return
  // early.
  mask.rowStart.assign(static_cast<std::size_t>(height) + 1, 0);
  if (text.empty()) return mask;
  // Solid rendering: one palette index for ink, 0 for the background, so every
  // ink pixel gets exactly the font colour.
  SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return mask;
  SDL_LockSurface(surface);
  // The surface may differ from the measured size; the smaller of the two keeps reads inside it,
  // and rows below it get no runs.
  const int rows = std::min(height, surface->h);
  const int columns = std::min(width, surface->w);
  for (int y = 0; y < height; ++y) {
    mask.rowStart[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(mask.runs.size());
    if (y >= rows) continue;
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    int x = 0;
    while (x < columns) {
      while (x < columns && row[x] == 0) ++x;
      const int start = x;
      while (x < columns && row[x] != 0) ++x;
      // A row 0 0 5 5 0 5 gives the runs {2, 2} and {5, 1}; trailing background leaves x equal to
      // start and adds none.
      if (x > start)
        mask.runs.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start)});
    }
  }
  mask.rowStart[static_cast<std::size_t>(height)] = static_cast<std::uint32_t>(mask.runs.size());
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return mask;
}
}  // namespace

const TextMask& TextCache::Get(const fonts::FontRequest& font, std::string_view utf8) {
  std::string key = KeyOf(font, utf8);
  auto found = masks_.find(key);
  if (found != masks_.end()) return found->second;
  // Destroys every mask handed out before, which is why a reference lasts only until the next
  // call.
  if (masks_.size() >= kMaxEntries) masks_.clear();
  TextMask mask = Render(font, std::string(utf8));
  return masks_.emplace(std::move(key), std::move(mask)).first->second;
}

}  // namespace trassa::game::internal
