// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rendered texts, kept as runs of ink pixels so a text that does not change
// (the HUD's labels, every frame) is rendered by the font engine only once.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/fonts.h"

namespace trassa::game::internal {

struct TextMask {
  struct Run {
    std::uint16_t x;
    std::uint16_t length;
  };
  int width = 0;       // the text's advance
  int height = 0;      // rows of the mask: the line box, or more where a descender reaches below it
  int lineHeight = 0;  // the font's line box, the same for every text
  std::vector<Run> runs;
  std::vector<std::uint32_t> rowStart;  // height + 1 offsets into runs
};

class TextCache {
 public:
  // The mask of `utf8` in `font`; the reference stays valid until the next call.
  const TextMask& Get(const fonts::FontRequest& font, std::string_view utf8);
  std::size_t Size() const { return masks_.size(); }

  // Past this many texts the cache starts over (a changing text, such as the
  // race clock, makes a new entry each frame).
  static constexpr std::size_t kMaxEntries = 256;

 private:
  std::unordered_map<std::string, TextMask> masks_;
};

}  // namespace trassa::game::internal
