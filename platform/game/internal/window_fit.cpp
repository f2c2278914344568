// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/window_fit.h"

#include <algorithm>

namespace trassa::game::internal {
namespace {
// Pure integer arithmetic on rectangles: one function sizes and places a window, the other tests a
// placement.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
}  // namespace

WindowRect FramedWindowRect(const WindowRect& usable, const FrameExtents& frame, int maxScale) {
  const int roomWidth = usable.width - frame.left - frame.right;
  const int roomHeight = usable.height - frame.top - frame.bottom;
  // The scale is at least 1 even when the room is negative; maxScale must be 1 or more, as
  // std::clamp requires. 1918 x 1049 of room gives min(2, 2) = 2.
  const int scale = std::clamp(std::min(roomWidth / kFrameWidth, roomHeight / kFrameHeight), 1, maxScale);
  const int width = kFrameWidth * scale, height = kFrameHeight * scale;
  const int outerWidth = width + frame.left + frame.right, outerHeight = height + frame.top + frame.bottom;
  // Centres the outer rectangle, then steps inside the frame to the client corner.
  return {usable.x + std::max(0, (usable.width - outerWidth) / 2) + frame.left,
          usable.y + std::max(0, (usable.height - outerHeight) / 2) + frame.top, width, height};
}

bool FitsWithFrame(const WindowRect& client, const FrameExtents& frame, const WindowRect& usable) {
  // Edges that just touch still fit.
  return client.x - frame.left >= usable.x && client.y - frame.top >= usable.y &&
         client.x + client.width + frame.right <= usable.x + usable.width &&
         client.y + client.height + frame.bottom <= usable.y + usable.height;
}

}  // namespace trassa::game::internal
