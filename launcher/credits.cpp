// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/credits.h"

#include "launcher/build_info.h"
#include "platform/system/code_page.h"

namespace trassa::launcher {
namespace {

// The sources are UTF-8; every character of these texts exists in the code
// page, so the conversion cannot fail.
std::string InCodePage(std::string_view utf8) { return sys::Utf8ToCp1251(utf8).value(); }

// The credits in their lines: each run of spaces is too long to share a line
// with the next word, so the wrap breaks there.
std::string Credits() {
  const std::string run(24, ' ');
  return "Мотогонки «Трасса»" + run + "сделала команда разработчиков игры «Трасса»." + run +
         "Спрайты и окно — SDL2 " + std::string(kBuildSdlVersion) + "," + run +
         "надписи — SDL_ttf, картинки — libpng и libjpeg-turbo." + run + "Компилятор: " +
         std::string(kBuildCompiler) + ".";
}

// Runs of 10, 14, 6 and 19 spaces: the wrap breaks the lines there.
constexpr std::string_view kRequirements =
    "          Системные требования:              видеокарта не менее 16 Мб, 32 Мб ОЗУ, звуковая карта, процессор не      ниже 486, ОС - Win9x, 2000, XP,                   клавиатура, мышь.";

constexpr std::string_view kAuthorNotice = "© 2006 команда игры «Трасса»";

}  // namespace

std::string CreditsText() { return InCodePage(Credits()); }
std::string RequirementsText() { return InCodePage(kRequirements); }
std::string AuthorNoticeText() { return InCodePage(kAuthorNotice); }
std::string ContactMailLink() { return "mailto:" + std::string(kContactAddress); }

}  // namespace trassa::launcher
