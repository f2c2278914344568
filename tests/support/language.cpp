// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/language.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/system/translation.h"

namespace trassa::testing {

// Switches the catalogue for the guard's lifetime. The language in use before is not remembered,
// so after an inner guard ends, an outer one's language is no longer in use.
LanguageInUse::LanguageInUse(const std::string& language) {
  const std::string path =
      language == sys::kGameLanguage ? "" : TRASSA_LOCALE_DIR "/" + language + "/LC_MESSAGES/trassa.mo";
  EXPECT_TRUE(sys::UseCatalogue(language, path)) << "no catalogue " << path;
}

LanguageInUse::~LanguageInUse() { sys::UseCatalogue(sys::kGameLanguage, ""); }

std::vector<std::string> BuiltLanguages() {
  std::vector<std::string> languages{std::string(sys::kGameLanguage)};
  std::istringstream list(TRASSA_PICTURE_LANGUAGES);
  // Splits at commas: "en,de" adds two entries after the game's own language.
  for (std::string language; std::getline(list, language, ',');) languages.push_back(language);
  return languages;
}

}  // namespace trassa::testing
