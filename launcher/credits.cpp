#include "launcher/credits.h"

#include "platform/system/code_page.h"

namespace trassa::launcher {
namespace {

// The sources are UTF-8; every character of these texts exists in the code
// page, so the conversion cannot fail.
std::string InCodePage(std::string_view utf8) { return sys::Utf8ToCp1251(utf8).value(); }

constexpr std::string_view kCredits =
    "Мотогонки «Трасса» сделала небольшая команда разработчиков "
    "игры «Трасса». Окно, картинки, шрифты и надписи работают на "
    "свободных библиотеках SDL2, SDL_ttf, libpng, libjpeg-turbo и "
    "fontconfig. Выпуск 2026 года.";

// Runs of 10, 14, 6 and 19 spaces: the wrap breaks the lines there.
constexpr std::string_view kRequirements =
    "          Системные требования:              видеокарта не менее 16 Мб, 32 Мб ОЗУ, звуковая карта, процессор не      ниже 486, ОС - Win9x, 2000, XP,                   клавиатура, мышь.";

constexpr std::string_view kAuthorNotice = "© 2026 команда игры «Трасса»";

}  // namespace

std::string CreditsText() { return InCodePage(kCredits); }
std::string RequirementsText() { return InCodePage(kRequirements); }
std::string AuthorNoticeText() { return InCodePage(kAuthorNotice); }
std::string ContactMailLink() { return "mailto:" + std::string(kContactAddress); }

}  // namespace trassa::launcher
