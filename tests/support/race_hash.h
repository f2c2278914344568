// SPDX-License-Identifier: GPL-3.0-or-later
// A level's race folded into one number: an FNV-1a hash fed field by field
// (each number as its bytes, low first), and the sprites' part of it.  The
// golden races' hashes are made so: the order and the widths are part of
// them.
#pragma once

#include <bit>
#include <cstdint>

#include "levels/level_form.h"

namespace trassa::testing {

class Fnv {
 public:
  void Add(std::uint64_t value, int bytes = 8) {
    for (int i = 0; i < bytes; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 1099511628211ull;
    }
  }
  void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Every sprite of the level in the engine's order: its place, depth,
// visibility and animation.
inline void AddSprites(Fnv& h, levels::TForm1& form) {
  for (int i = 0; i < form.DXSpriteEngine.Count(); ++i) {
    const game::TImageSprite& sprite = form.DXSpriteEngine[i];
    h.Add(sprite.X);
    h.Add(sprite.Y);
    h.Add(static_cast<std::uint32_t>(sprite.Z()), 4);
    h.Add(sprite.Visible, 1);
    h.Add(static_cast<std::uint32_t>(sprite.AnimStart), 4);
    h.Add(static_cast<std::uint32_t>(sprite.AnimCount), 4);
    h.Add(sprite.AnimPos);
    h.Add(sprite.AnimSpeed);
  }
}

}  // namespace trassa::testing
