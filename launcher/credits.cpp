// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/credits.h"

#include "launcher/build_info.h"
#include "platform/system/translation.h"

namespace trassa::launcher {
namespace {

// The text with its "%s" replaced by `value`.
std::string With(std::string text, std::string_view value) {
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The credits in their lines: each run of spaces is too long to share a line
// with the next word, so the wrap breaks there.  Each line is translated on
// its own, in the toolkit's code page.
std::string Credits() {
  const std::string run(24, ' ');
  return sys::TrCp1251("Мотогонки «Трасса»") + run + sys::TrCp1251("сделала команда разработчиков игры «Трасса».") +
         run + With(sys::TrCp1251("Спрайты и окно — SDL2 %s,"), kBuildSdlVersion) + run +
         sys::TrCp1251("надписи — SDL_ttf, картинки — libpng и libjpeg-turbo.") + run +
         With(sys::TrCp1251("Компилятор: %s."), kBuildCompiler);
}

// TRANSLATORS: the runs of spaces (10, 14, 6 and 19 here) make the label's
// word wrap break the lines there: the heading alone on the first line.
constexpr const char* kRequirements =
    N_("          Системные требования:              видеокарта не менее 16 Мб, 32 Мб ОЗУ, звуковая карта, процессор "
       "не      ниже 486, ОС - Win9x, 2000, XP,                   клавиатура, мышь.");

constexpr const char* kAuthorNotice = N_("© 2006 команда игры «Трасса»");

}  // namespace

std::string CreditsText() { return Credits(); }
std::string RequirementsText() { return sys::TrCp1251(kRequirements); }
std::string AuthorNoticeText() { return sys::TrCp1251(kAuthorNotice); }
std::string ContactMailLink() { return "mailto:" + std::string(kContactAddress); }

}  // namespace trassa::launcher
