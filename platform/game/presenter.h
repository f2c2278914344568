// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a composed frame reaches the screen.  The display hands the newest
// composed frame to its presenter at most once per display refresh; a
// presenter that may run beside the tick loop gets its frames on a thread of
// its own, so a slow present never holds a tick up.
#include <cstdint>
#include <span>

namespace trassa::game {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Whether Present may run on a thread of its own: it uses nothing that the
  // tick loop's thread uses.
  virtual bool OwnThread() const = 0;
  // Shows one 640 x 480 RGB565 frame, 640 pixels a row.  `repaint`: the
  // window was exposed or changed, so the bars around the picture are drawn
  // too.  Returns false when the frame could not be shown.
  virtual bool Present(std::span<const std::uint16_t> frame, bool repaint) = 0;
};

}  // namespace trassa::game
