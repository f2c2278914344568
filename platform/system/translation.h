// SPDX-License-Identifier: GPL-3.0-or-later
// The game's texts in the player's language.
//
// The texts are written in Russian, the game's own language, and every
// other language is a compiled message catalogue (GNU .mo, made by msgfmt
// from po/<language>.po) whose message ids are the Russian texts.  A text
// the catalogue lacks stays Russian, that text alone.
//
// Which language: settings.ini's `language=` when it names one, else the
// environment by gettext's rules (LANGUAGE, a colon-separated list, unless
// the locale is C or POSIX; then the locale: LC_ALL, LC_MESSAGES, LANG, the
// first one set), each name tried as ll_CC@variant, ll_CC, ll@variant, ll.
// The first name that is Russian or has a catalogue wins; none means
// Russian.  Unlike the C library's gettext the locale need not be installed:
// the variables are read as they are spelt.
//
// Catalogues are found in the game folder (the current folder of every
// program of the race chain): <game folder>/locale/<ll>/LC_MESSAGES/trassa.mo
// in a build, and the installed locale folder, named relative to the game
// folder, in an installed game.
//
// UseLanguage runs once at a program's start, before any other thread; Tr
// and Language may then be called from any thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace trassa::sys {

// Marks a text for the catalogue where it is written, without translating
// it there (a table of constants); Tr translates it where it is shown.
#define N_(text) text

// The game's own language: the message ids and the fallback.
inline constexpr std::string_view kGameLanguage = "ru";

// The text in the player's language, UTF-8: the catalogue's translation of
// `russian`, or `russian` itself.  The result stays valid for the whole run
// as long as `russian` does (it is one of them).
std::string_view Tr(std::string_view russian);
// The same in the launcher toolkit's code page (Windows-1251).  A
// translation with a character the code page lacks gives the Russian text.
std::string TrCp1251(std::string_view russian);

// The text with each "%s" replaced by the next of `values`, in order (a
// translation keeps the %s of its Russian text; msgfmt --check sees to it).
std::string WithValues(std::string_view text, std::initializer_list<std::string_view> values);

// The language in use: kGameLanguage, or the code of the catalogue in use
// ("en").  Pictures with words are taken in this language where the program
// carries them.
const std::string& Language();

// Whether `code` can name a language: letters, digits, '_' and '@' (ll,
// ll_CC, ll@variant), at most 32 of them, so it never names a path of its
// own.
bool IsLanguageCode(std::string_view code);

// The language variables of the environment, as gettext reads them.
struct LocaleVariables {
  std::string language;    // LANGUAGE
  std::string lcAll;       // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;        // LANG
};
LocaleVariables LocaleVariablesOfProcess();

// The names the environment asks for, best first, each with its shorter
// forms after it ("en_GB.UTF-8" gives en_GB, en); nothing in the C locale.
std::vector<std::string> WantedLanguages(const LocaleVariables& variables);

// The language to use: `setting` ("auto", or a language code) first, then
// the wanted names; only Russian and the languages `has` says have a
// catalogue can be chosen.
std::string ChooseLanguage(std::string_view setting, const std::vector<std::string>& wanted,
                           const std::function<bool(const std::string& language)>& has);

// Where the catalogue of `language` would be in the game folder
// `gameFolder`, in the order they are tried.
std::vector<std::string> CataloguePaths(std::string_view gameFolder, std::string_view language);

// Chooses the language from the settings and the environment and loads its
// catalogue from the current folder's places.  A catalogue that cannot be
// read is one line on standard error, and Russian.  Never raises.
void UseLanguage();
// Uses the catalogue in the file at `path` as `language` (Russian with an
// empty path); false, and Russian, when the file is not a catalogue.  For
// the tests.
bool UseCatalogue(std::string_view language, const std::string& path);

}  // namespace trassa::sys
