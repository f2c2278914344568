// SPDX-License-Identifier: GPL-3.0-or-later
// The game in another language for a test: the build's compiled catalogue
// of that language in use while the guard lives, Russian again afterwards.
#pragma once

#include <string>
#include <vector>

namespace trassa::testing {

class LanguageInUse {
 public:
  // "ru" is the game's own language; any other must have its catalogue in
  // this build (the test fails otherwise).
  explicit LanguageInUse(const std::string& language);
  ~LanguageInUse();
  LanguageInUse(const LanguageInUse&) = delete;
  LanguageInUse& operator=(const LanguageInUse&) = delete;
};

// Russian and every language this build draws, the pseudo-language too.
std::vector<std::string> BuiltLanguages();

}  // namespace trassa::testing
