// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/translation.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/system/code_page.h"
#include "platform/system/file_head.h"
#include "platform/system/folders.h"
#include "platform/system/message_catalogue.h"
#include "platform/system/run_error.h"
#include "platform/system/settings.h"

#ifndef TRASSA_LOCALE_FROM_GAME_DIR
#error "TRASSA_LOCALE_FROM_GAME_DIR: the installed locale folder, relative to the game folder"
#endif

namespace trassa::sys {
namespace {

// Keeps one language and its message catalogue in a single process-wide slot that every lookup
// reads. UseLanguage turns the setting and the environment into an ordered list of names, takes
// the first that is Russian or has a readable file, and has UseCatalogue parse that file into the
// slot. Tr and TrCp1251 then only read it and fall back to the Russian text. No lock guards the
// slot, so it must be filled before other threads look texts up.
constexpr std::string_view kDomain = "trassa";

// Set once at the start, before other threads; read-only afterwards.
struct InUse {
  std::string language{kGameLanguage};
  std::unique_ptr<MessageCatalogue> catalogue;
};
// Built on the first call; until Use runs it holds Russian and a null catalogue, so Tr hands its
// argument back.
InUse& Current() {
  static InUse current;
  return current;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsCLocale(std::string_view locale) { return locale.empty() || locale == "C" || locale == "POSIX"; }

// "ll_CC.codeset@variant" and its shorter forms, as gettext tries them.
void AddWithFallbacks(std::string_view name, std::vector<std::string>& out) {
  std::string_view variant;
  // The variant is cut first because it stands after the codeset. Variant and territory keep their
  // leading mark, so the forms are plain joins: "sr_RS.UTF-8@latin" gives sr_RS@latin, sr_RS,
  // sr@latin, sr.
  if (const auto at = name.find('@'); at != std::string_view::npos) {
    variant = name.substr(at);
    name = name.substr(0, at);
  }
  if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  std::string_view language = name;
  std::string_view territory;
  if (const auto under = name.find('_'); under != std::string_view::npos) {
    language = name.substr(0, under);
    territory = name.substr(under);
  }
  // An empty list entry or a name like ".UTF-8" has no language part and adds nothing.
  if (language.empty()) return;
  const auto add = [&out](std::string form) {
    // A repeated form keeps its earlier, better place: "en_GB:en" gives en_GB, en.
    for (const std::string& known : out)
      if (known == form) return;
    out.push_back(std::move(form));
  };
  if (!territory.empty() && !variant.empty())
    add(std::string(language) + std::string(territory) + std::string(variant));
  if (!territory.empty()) add(std::string(language) + std::string(territory));
  if (!variant.empty()) add(std::string(language) + std::string(variant));
  add(std::string(language));
}

// The file's bytes, through the file layer (a regular file, never a link or
// a FIFO); nothing when it cannot be read or is longer than a catalogue.
std::optional<std::string> ReadCatalogueFile(const std::string& path) {
  try {
    FileHead head = ReadFileHead(path, kMaxCatalogueBytes);
    // A file over the limit is refused whole; its first part is not parsed.
    if (!head.whole) return std::nullopt;
    return std::move(head.bytes);
  } catch (const RunError&) {
    return std::nullopt;
  }
}

void Use(std::string language, std::unique_ptr<MessageCatalogue> catalogue) {
  Current().language = std::move(language);
  Current().catalogue = std::move(catalogue);
}

}  // namespace

std::string_view Tr(std::string_view russian) {
  const InUse& current = Current();
  if (!current.catalogue) return russian;
  return current.catalogue->Find(russian).value_or(russian);
}

std::string TrCp1251(std::string_view russian) {
  // Two steps back: the Russian text converted, and if that fails too, its UTF-8 bytes unchanged.
  if (const auto text = Utf8ToCp1251(Tr(russian))) return *text;
  return Utf8ToCp1251(russian).value_or(std::string(russian));
}

std::string WithValues(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t at = 0; at < text.size();) {
    // The search goes on behind the mark in `text`, not in what was inserted, so a "%s" inside a
    // value stays as it is. With too few values the rest is copied: "%s / %s" with one value "3"
    // gives "3 / %s". Surplus values are dropped.
    const std::size_t mark = text.find("%s", at);
    if (mark == std::string_view::npos || value == values.end()) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, mark - at);
    out += *value++;
    at = mark + 2;
  }
  return out;
}

const std::string& Language() { return Current().language; }

bool IsLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > 32) return false;
  for (const char c : code) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@';
    if (!ok) return false;
  }
  return true;
}

LocaleVariables LocaleVariablesOfProcess() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::vector<std::string> WantedLanguages(const LocaleVariables& variables) {
  // An empty variable counts as unset, so LC_ALL="" lets LC_MESSAGES decide.
  std::string_view locale = variables.lcAll;
  if (locale.empty()) locale = variables.lcMessages;
  if (locale.empty()) locale = variables.lang;
  std::vector<std::string> wanted;
  // gettext ignores LANGUAGE in the C locale, whose texts are the program's own.
  if (IsCLocale(locale)) return wanted;
  std::string_view list = variables.language;
  while (!list.empty()) {
    const auto colon = list.find(':');
    AddWithFallbacks(list.substr(0, colon), wanted);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  // The locale counts only when LANGUAGE gave no name: LANGUAGE=en with LANG=de_DE gives en alone.
  if (wanted.empty()) AddWithFallbacks(locale, wanted);
  return wanted;
}

std::string ChooseLanguage(std::string_view setting, const std::vector<std::string>& wanted,
                           const std::function<bool(const std::string& language)>& has) {
  std::vector<std::string> tried;
  // A setting that yields names takes the place of the wanted ones: with "de" and no German
  // catalogue the result is Russian, even if the environment asks for en.
  if (setting != "auto" && !setting.empty()) AddWithFallbacks(setting, tried);
  if (tried.empty()) tried = wanted;
  for (const std::string& language : tried) {
    if (language == kGameLanguage) return language;
    // The code is checked before `has` sees it, because UseLanguage's `has` builds a path from it.
    if (IsLanguageCode(language) && has(language)) return language;
  }
  return std::string(kGameLanguage);
}

std::vector<std::string> CataloguePaths(std::string_view gameFolder, std::string_view language) {
  const std::string file = "/" + std::string(language) + "/LC_MESSAGES/" + std::string(kDomain) + ".mo";
  const std::string folder(gameFolder);
  return {folder + "/locale" + file, folder + "/" TRASSA_LOCALE_FROM_GAME_DIR + file};
}

bool UseCatalogue(std::string_view language, const std::string& path) {
  if (path.empty() || language == kGameLanguage) {
    Use(std::string(kGameLanguage), nullptr);
    return true;
  }
  std::optional<MessageCatalogue> catalogue;
  if (auto bytes = ReadCatalogueFile(path)) catalogue = MessageCatalogue::Parse(std::move(*bytes));
  // A failed load also drops the catalogue used before, so language and texts stay in step.
  if (!catalogue) {
    Use(std::string(kGameLanguage), nullptr);
    return false;
  }
  Use(std::string(language), std::make_unique<MessageCatalogue>(std::move(*catalogue)));
  return true;
}

void UseLanguage() {
  std::string gameFolder;
  try {
    gameFolder = CurrentDir();
  } catch (const RunError&) {
    return;  // no folder, no catalogue: Russian
  }
  const auto found = [&gameFolder](const std::string& language) {
    for (const std::string& path : CataloguePaths(gameFolder, language))
      if (::access(path.c_str(), R_OK) == 0) return true;
    return false;
  };
  const std::string language =
      ChooseLanguage(LoadSettings().language, WantedLanguages(LocaleVariablesOfProcess()), found);
  if (language == kGameLanguage) return UseCatalogue(language, ""), void();
  for (const std::string& path : CataloguePaths(gameFolder, language)) {
    // Only an unreadable path moves the search on; the first readable file decides, even when it
    // fails to parse.
    if (::access(path.c_str(), R_OK) != 0) continue;
    if (UseCatalogue(language, path)) return;
    std::fprintf(stderr, "trassa: %s is not a message catalogue; the texts stay Russian\n", path.c_str());
    return;
  }
}

}  // namespace trassa::sys
