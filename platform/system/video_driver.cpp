// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/video_driver.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace trassa::sys {
namespace {

bool ShowsNothing(const char* driver) {
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// Whether SDL's driver hint (or its environment variable) names `driver`
// among its comma-separated choices.
bool AskedFor(const char* driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!hint || !driver) return false;
  const std::string choices(hint);
  const std::size_t length = std::strlen(driver);
  for (std::size_t start = 0; start <= choices.size();) {
    std::size_t end = choices.find(',', start);
    if (end == std::string::npos) end = choices.size();
    if (end - start == length && SDL_strncasecmp(choices.c_str() + start, driver, length) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool VideoShowsNothingUnasked() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return ShowsNothing(driver) && !AskedFor(driver);
}

}  // namespace trassa::sys
