// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/translation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/code_page.h"
#include "platform/system/message_catalogue.h"
#include "scratch_folder.h"

namespace trassa::sys {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::WriteBytes;

// A catalogue as msgfmt lays it out: the header, the two tables of lengths
// and offsets, the strings, each followed by a NUL.
std::string CatalogueBytes(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false) {
  // The entry with the empty id holds the catalogue's own header text. It goes in first and before
  // the count is taken, so one pair from a caller gives n = 2 and lands at index 1 of both tables.
  entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
  const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  std::string out;
  // Writes four bytes, taking byte i from bit 8 * i upwards or, for big-endian, from bit 8 * (3 -
  // i): the magic comes out as de 12 04 95 or 95 04 12 de.
  const auto word = [&out, bigEndian](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * (bigEndian ? 3 - i : i))) & 0xFF);
  };
  // Seven header words take 28 bytes and a table takes 8 per entry, so with n = 2 the id table
  // starts at 28, the text table at 44 and the strings at 60.
  const std::uint32_t ids = 28, texts = ids + 8 * n;
  std::uint32_t at = texts + 8 * n;
  word(0x950412de);
  word(0);
  word(n);
  word(ids);
  word(texts);
  word(0);
  word(0);
  std::string strings;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> idPlaces, textPlaces;
  for (const auto& [id, text] : entries) {
    // The offset is taken before the string is appended, and the length leaves out the NUL that
    // follows.
    idPlaces.emplace_back(static_cast<std::uint32_t>(id.size()), at + static_cast<std::uint32_t>(strings.size()));
    strings += id + '\0';
  }
  for (const auto& [id, text] : entries) {
    textPlaces.emplace_back(static_cast<std::uint32_t>(text.size()), at + static_cast<std::uint32_t>(strings.size()));
    strings += text + '\0';
  }
  for (const auto& [length, offset] : idPlaces) word(length), word(offset);
  for (const auto& [length, offset] : textPlaces) word(length), word(offset);
  return out + strings;
}

TEST(MessageCatalogue, ReadsEitherByteOrderAndLeavesOutWhatIsNoText) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"Пауза", "Pause"},
      {"Финиш", "\xff\xfe not UTF-8"},
      {"one\0many", "one form"},
      {"menu\x04"
       "СТАРТ",
       "START"},
  };
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    auto catalogue = MessageCatalogue::Parse(CatalogueBytes(entries, bigEndian));
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(catalogue->Find("Пауза"), "Pause");
    EXPECT_EQ(catalogue->Find("Финиш"), std::nullopt);
    EXPECT_EQ(catalogue->Find(""), std::nullopt);
    EXPECT_EQ(catalogue->Find("menu\x04"
                              "СТАРТ"),
              "START");
    // A moved catalogue's texts still point into its bytes.
    const MessageCatalogue moved = std::move(*catalogue);
    EXPECT_EQ(moved.Find("Пауза"), "Pause");
  }
}

TEST(MessageCatalogue, RefusesBytesThatAreNoCatalogue) {
  const std::string good = CatalogueBytes({{"Пауза", "Pause"}});
  const auto with = [&good](std::size_t at, std::uint32_t v) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
  };
  // The file's last byte is the NUL of the last text, so changing it leaves the lengths and
  // offsets in range and only the terminator wrong.
  std::string noNul = good;
  noNul.back() = 'x';
  // The good file has n = 2, so the word at 28 + 8 + 4 = 40 is the string offset in the id table's
  // second entry. A table offset of 0xfffffff0 plus the table's 16 bytes would wrap to 0 in 32
  // bits and seem to end inside the file. A revision of 0x20000 has its major number, 2, in the
  // upper half.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"text", "msgid \"Пауза\"\nmsgstr \"Pause\"\n"},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the strings", good.substr(0, good.size() - 3)},
      {"another magic", with(0, 0x12345678)},
      {"revision 2", with(4, 0x20000)},
      {"a count beyond the file", with(8, 0x7fffffff)},
      {"a table beyond the file", with(12, 0xfffffff0)},
      {"a string beyond the file", with(28 + 8 + 4, 0xfffffff0)},
      {"a string without its NUL", noNul},
      {"too long", std::string(kMaxCatalogueBytes + 1, '\0')},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(MessageCatalogue::Parse(bytes).has_value()) << name;
}

TEST(Language, WantedByGettextsRules) {
  struct Case {
    LocaleVariables variables;
    std::vector<std::string> wanted;
  };
  // A row gives LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order. The first filled one of the
  // last three names the locale; LANGUAGE, a list split at colons, then replaces it unless the
  // locale is none, C or POSIX. A name loses its codeset and is tried from the most exact form
  // down: sr_RS.UTF-8@latin gives sr_RS@latin, sr_RS, sr@latin, sr. A lone colon lists nothing, so
  // the locale stands.
  const std::vector<Case> cases = {
      {{"", "", "", ""}, {}},
      {{"en", "", "", ""}, {}},  // no locale is the C locale, where LANGUAGE does not count
      {{"", "", "", "C"}, {}},
      {{"", "", "", "POSIX"}, {}},
      {{"en", "", "", "C"}, {}},
      {{"", "", "", "C.UTF-8"}, {"C"}},
      {{"en", "", "", "C.UTF-8"}, {"en"}},
      {{"", "", "", "en_US.UTF-8"}, {"en_US", "en"}},
      {{"", "", "de_DE.UTF-8", "en_US.UTF-8"}, {"de_DE", "de"}},
      {{"", "ru_RU.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}, {"ru_RU", "ru"}},
      {{"fr:en_GB", "", "", "ru_RU.UTF-8"}, {"fr", "en_GB", "en"}},
      {{"", "", "", "sr_RS.UTF-8@latin"}, {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
      {{":", "", "", "de_DE"}, {"de_DE", "de"}},
  };
  for (const Case& c : cases) {
    const LocaleVariables& v = c.variables;
    EXPECT_EQ(WantedLanguages(v), c.wanted)
        << "LANGUAGE=" << v.language << " LC_ALL=" << v.lcAll << " LC_MESSAGES=" << v.lcMessages << " LANG=" << v.lang;
  }
}

TEST(Language, ChosenFromTheSettingThenTheWantedOnesWithACatalogue) {
  const std::set<std::string> catalogues = {"en", "de"};
  const auto has = [&catalogues](const std::string& language) { return catalogues.count(language) > 0; };
  struct Case {
    const char* setting;
    std::vector<std::string> wanted;
    const char* chosen;
  };
  // With auto, the wanted languages are tried in turn and ru is the answer when none fits. A
  // setting that names a language is final: en_GB is shortened to en, while fr gives ru and does
  // not go on to the wanted en.
  const std::vector<Case> cases = {
      {"auto", {}, "ru"},           {"auto", {"en_US", "en"}, "en"},
      {"auto", {"fr", "de"}, "de"}, {"auto", {"ru_RU", "ru", "en"}, "ru"},  // Russian wanted first: the game's own
      {"auto", {"fr", "it"}, "ru"},                                         // nothing we have
      {"en", {"de"}, "en"},         {"ru", {"en"}, "ru"},
      {"en_GB", {}, "en"},          {"fr", {"en"}, "ru"},  // the setting names a language we do not have
      {"auto", {"../en"}, "ru"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseLanguage(c.setting, c.wanted, has), c.chosen) << c.setting;
}

// The environment's language variables, set for the test and restored.
class LocaleVariablesOverride {
 public:
  // Saves each variable before changing it. An empty value removes the variable, so an empty
  // string in a test row means unset.
  explicit LocaleVariablesOverride(const LocaleVariables& v) {
    for (const auto& [name, value] : {std::pair{"LANGUAGE", &v.language},
                                      {"LC_ALL", &v.lcAll},
                                      {"LC_MESSAGES", &v.lcMessages},
                                      {"LANG", &v.lang}}) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value->empty())
        ::unsetenv(name);
      else
        ::setenv(name, value->c_str(), 1);
    }
  }
  // Restoring the environment is not enough, because the language chosen by UseLanguage is shared
  // by the whole process and would carry over into the next case or test; the game's own is put
  // back too.
  ~LocaleVariablesOverride() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
    UseCatalogue(kGameLanguage, "");
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The members are set up before SetUp runs: game is created on disk first, then inGame makes it
// the current folder, so their order in the class matters.
class TranslationFiles : public ScratchFolder {
 protected:
  // A game folder with an English catalogue in its locale/ and, where the
  // installed game keeps them, a German one.
  void SetUp() override {
    const fs::path installed = fs::weakly_canonical(CataloguePaths(game, "de")[1]);
    // The slash keeps a sibling such as /tmp/ab from passing for a folder inside /tmp/a. Beyond
    // the scratch folder the test is skipped, as it would otherwise write among files that are not
    // its own.
    if (installed.string().rfind(root + "/", 0) != 0)
      GTEST_SKIP() << "the installed locale folder is beyond the test's";
    WriteCatalogue(CataloguePaths(game, "en")[0], {{"Пауза", "Pause"}, {"Финиш", "Finish"}});
    // German lies only in the second place, so finding it proves that the search goes past the
    // first.
    WriteCatalogue(CataloguePaths(game, "de")[1], {{"Пауза", "Pause (de)"}});
  }
  static std::string Made(const std::string& folder) {
    fs::create_directories(folder);
    return folder;
  }
  static void WriteCatalogue(const std::string& path, const std::vector<std::pair<std::string, std::string>>& e) {
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, CatalogueBytes(e));
  }
  void Settings(const std::string& text) {
    fs::create_directories(root + "/data/trassa");
    WriteBytes(root + "/data/trassa/settings.ini", text);
  }

  // As deep as the installed game folder lies below its prefix.
  std::string game = Made(Path("prefix/lib/games/trassa"));
  trassa::testing::CurrentFolderOverride inGame{game};
};

TEST_F(TranslationFiles, TheEnvironmentOrTheSettingPicksTheCatalogue) {
  struct Case {
    const char* settings;
    LocaleVariables variables;
    const char* language;
    const char* pause;
  };
  const std::vector<Case> cases = {
      {"", {"", "", "", ""}, "ru", "Пауза"},
      {"", {"", "", "", "C"}, "ru", "Пауза"},
      {"", {"", "", "", "en_US.UTF-8"}, "en", "Pause"},
      {"", {"en", "", "", "C.UTF-8"}, "en", "Pause"},
      {"", {"", "", "", "de_AT.UTF-8"}, "de", "Pause (de)"},  // installed beside the game folder
      {"", {"", "", "", "ja_JP.UTF-8"}, "ru", "Пауза"},
      {"language=en\n", {"", "", "", ""}, "en", "Pause"},
      {"language=ru\n", {"", "", "", "en_US.UTF-8"}, "ru", "Пауза"},
      {"language=auto\n", {"", "", "", "en_US.UTF-8"}, "en", "Pause"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " LANGUAGE=" + c.variables.language + " LANG=" + c.variables.lang);
    Settings(c.settings);
    // Destroyed at the end of each pass, so the next case starts from the original environment and
    // the game's own language.
    const LocaleVariablesOverride variables(c.variables);
    UseLanguage();
    EXPECT_EQ(Language(), c.language);
    EXPECT_EQ(Tr("Пауза"), c.pause);
  }
}

TEST_F(TranslationFiles, AMissingTranslationStaysRussianForThatTextAlone) {
  const LocaleVariablesOverride variables({"", "", "", "en_US.UTF-8"});
  UseLanguage();
  EXPECT_EQ(Tr("Финиш"), "Finish");
  EXPECT_EQ(Tr("Конец игры"), "Конец игры");
}

// Overwrites the fixture's good file before UseLanguage. The fallback covers the language as well
// as the texts, so Language() does not report en.
TEST_F(TranslationFiles, ABrokenCatalogueMeansRussian) {
  WriteBytes(CataloguePaths(game, "en")[0], "not a catalogue");
  const LocaleVariablesOverride variables({"", "", "", "en_US.UTF-8"});
  UseLanguage();
  EXPECT_EQ(Language(), kGameLanguage);
  EXPECT_EQ(Tr("Пауза"), "Пауза");
}

TEST_F(TranslationFiles, TheToolkitsCodePageTakesWhatFitsElseTheRussian) {
  const std::string path = Path("fr.mo");
  WriteBytes(path, CatalogueBytes({{"Пауза", "Pause «n»"}, {"Финиш", "Arrivée"}}));
  // Here for its destructor, which puts the game's language back even when the ASSERT below leaves
  // the test early.
  const LocaleVariablesOverride variables({"", "", "", ""});
  ASSERT_TRUE(UseCatalogue("fr", path));
  EXPECT_EQ(TrCp1251("Пауза"), "Pause \xABn\xBB");
  // No é in Windows-1251: the Russian text, in the code page.
  EXPECT_EQ(TrCp1251("Финиш"), Utf8ToCp1251("Финиш").value());
  EXPECT_EQ(Tr("Финиш"), "Arrivée");
}

}  // namespace
}  // namespace trassa::sys
