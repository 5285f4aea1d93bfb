// Every built-in language file against the English reference: same keys, same
// placeholders, nothing left empty, and only characters the pixel font can draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "base/assets.h"
#include "gfx/gfx_test_support.h"
#include "i18n/i18n.h"
#include "i18n/plural.h"

namespace vt {
namespace {

const std::map<std::string, std::string> OWN_NAMES = {
    {"en", "English"},  {"de", "Deutsch"}, {"es", "Español"},   {"ru", "Русский"},   {"it", "Italiano"},
    {"pt", "Português"}, {"nl", "Nederlands"}, {"da", "Dansk"}, {"no", "Norsk"},     {"sv", "Svenska"},
    {"fi", "Suomi"},    {"hr", "Hrvatski"}, {"hu", "Magyar"},   {"sr", "Српски"},    {"ro", "Română"},
    {"sk", "Slovenčina"}, {"cs", "Čeština"}, {"el", "Ελληνικά"},
};

std::string file_text(std::string_view code) {
  auto bytes = embedded_asset("lang/" + std::string(code) + ".txt");
  return std::string(bytes.begin(), bytes.end());
}

// The placeholders and argument forms a text carries: {0}, {1}, ...
std::multiset<std::string> placeholders(const std::string& text) {
  std::multiset<std::string> found;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end > open + 1 && end < text.size() && text[end] == '}') found.insert(text.substr(open, end - open + 1));
  }
  return found;
}

// The languages whose file is embedded.
std::vector<std::string> present_languages() {
  std::vector<std::string> codes;
  for (std::string_view code : LANGUAGE_CODES)
    if (!embedded_asset("lang/" + std::string(code) + ".txt").empty()) codes.emplace_back(code);
  return codes;
}

TEST(LangFiles, EveryLanguageMatchesEnglish) {
  const LangTexts en = parse_language_file(file_text("en"));
  ASSERT_FALSE(en.empty());
  const BitmapFont font = build_font_atlas();
  for (const std::string& code : present_languages()) {
    SCOPED_TRACE(code);
    const std::string text = file_text(code);
    const LangTexts lang = parse_language_file(text);
    EXPECT_TRUE(text.starts_with("# ")) << "header comments first";
    EXPECT_NE(text.find("# Format: key = text   Placeholders: {0}, {1}, ...   Lines starting with # are comments."),
              std::string::npos);
    auto name = lang.find("lang.name");
    ASSERT_NE(name, lang.end());
    EXPECT_EQ(name->second, OWN_NAMES.at(code));
    for (const auto& [key, english] : en) {
      auto it = lang.find(key);
      if (it == lang.end()) {
        ADD_FAILURE() << "missing key " << key;
        continue;
      }
      EXPECT_EQ(placeholders(it->second), placeholders(english)) << key;
      if (!english.empty()) {
        EXPECT_FALSE(it->second.empty()) << key;
      }
      EXPECT_EQ(test::undrawable_chars(font, it->second), "") << key;
    }
    for (const auto& [key, value] : lang) EXPECT_TRUE(en.contains(key)) << "unknown key " << key;
  }
}

// Every counted word of a language carries exactly the forms its grammar has, and
// each count's mark is closed before the text goes on.
TEST(LangFiles, CountedWordsCarryTheLanguagesForms) {
  for (const std::string& code : present_languages()) {
    for (const auto& [key, text] : parse_language_file(file_text(code))) {
      for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        std::size_t p = open + 1;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
        if (p == open + 1 || p >= text.size() || text[p] != '|') continue;
        const std::size_t close = text.find('}', p);
        ASSERT_NE(close, std::string::npos) << code << " " << key;
        const std::string_view mark = std::string_view(text).substr(p, close - p);
        EXPECT_EQ(mark.find('{'), std::string_view::npos) << code << " " << key << ": a mark inside a mark";
        EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(mark, '|')), plural_form_count(code))
            << code << " " << key << ": " << text;
      }
    }
  }
}

TEST(LangFiles, EveryLanguageHasItsFile) { EXPECT_EQ(present_languages().size(), LANGUAGE_CODES.size()); }

TEST(LangFiles, LookupUsesTheChosenLanguageWithEnglishFallback) {
  ASSERT_TRUE(choose_language("de"));
  EXPECT_EQ(tr("lang.name"), "Deutsch");
  LangTexts& de = LANGS().languages[LANGS().current].texts;
  std::string saved = de["unit.worker"];
  de.erase("unit.worker");
  EXPECT_EQ(tr("unit.worker"), "Pit Imp");
  de["unit.worker"] = saved;
  choose_language("en");
}

// The German tutorial speaks to the player as the rest of the German interface
// does, with "du": Krummfinger's "Ihr" and "Euch" belong to the story campaign's
// briefings, and mixed into the tutorial they read as two voices.
TEST(LangFiles, TheGermanTutorialSaysDuThroughout) {
  const std::set<std::string> formal = {"Ihr", "Euch", "Euer", "Eure", "Euren", "Eurem", "Eurer", "Eures"};
  const std::string text = file_text("de");
  std::size_t tutorial_lines = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with("tut.")) continue;
    ++tutorial_lines;
    std::string word;
    for (const char c : line + " ") {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        word += c;
        continue;
      }
      EXPECT_FALSE(formal.contains(word)) << word << " in " << line;
      word.clear();
    }
  }
  EXPECT_GE(tutorial_lines, 10u);
}

}  // namespace
}  // namespace vt
