// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control's font: family as the form names it, height in screen pixels,
// style and colour.  Matched to an installed face by platform/fonts.
#include <string>

#include "platform/ui/types.h"

namespace trassa::ui {

struct Font {
  std::string name = "MS Sans Serif";
  int height = 11;  // pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color = kClWindowText;

  bool operator==(const Font&) const = default;
};

}  // namespace trassa::ui
