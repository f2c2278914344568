// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/sound_events.h"

namespace trassa::audio {

SoundEvents& Silence() {
  static SoundEvents silence;
  return silence;
}

}  // namespace trassa::audio
