// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/credits.h"

#include "launcher/build_info.h"
#include "platform/system/translation.h"

namespace trassa::launcher {
namespace {

// TRANSLATORS: the credits, one paragraph; each run of 24 spaces is too long
// to share a line with the next word, so the label's word wrap breaks the
// lines there.  The first %s is the SDL2 version, the second the compiler.
constexpr const char* kCredits = N_(
    "Мотогонки «Трасса»                        сделала команда разработчиков игры «Трасса».                        "
    "Спрайты и окно — SDL2 %s,                        надписи — SDL_ttf, картинки — libpng и libjpeg-turbo.      "
    "                  Компилятор: %s.");

// TRANSLATORS: the runs of spaces (10, 14, 6 and 19 here) make the label's
// word wrap break the lines there: the heading alone on the first line.
constexpr const char* kRequirements =
    N_("          Системные требования:              видеокарта не менее 16 Мб, 32 Мб ОЗУ, звуковая карта, процессор "
       "не      ниже 486, ОС - Win9x, 2000, XP,                   клавиатура, мышь.");

constexpr const char* kAuthorNotice = N_("© 2006 команда игры «Трасса»");

}  // namespace

std::string CreditsText() { return sys::WithValues(sys::TrCp1251(kCredits), {kBuildSdlVersion, kBuildCompiler}); }
std::string RequirementsText() { return sys::TrCp1251(kRequirements); }
std::string AuthorNoticeText() { return sys::TrCp1251(kAuthorNotice); }
std::string ContactMailLink() { return "mailto:" + std::string(kContactAddress); }

}  // namespace trassa::launcher
