/*
 * Tests the texts shown to the player, from parsing the "key = text" format through lookup with
 * its English fallback to filling placeholders and picking plural forms. The current language is
 * state shared by choose_language, tr and tr_args, so tests that change it put English back,
 * through a guard object or by a last call. Many expected strings are quoted word for word from
 * the embedded language files, so rewording such an entry means changing the test too. The key
 * table in the source tree is the reference for which keys a language file may and must hold.
 */
#include "i18n/i18n.h"
#include "i18n/plural.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/assets.h"

namespace vt {
namespace {

// Puts English back as the current language whatever a test changed.
struct EnglishAfterwards {
  // Running in a destructor, this also happens when a failed ASSERT leaves the test early.
  ~EnglishAfterwards() { choose_language("en"); }
};

// The length is passed explicitly, so the asset needs no terminating zero.
std::string english_file() {
  auto bytes = embedded_asset("lang/en.txt");
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(I18nFile, ParsesLinesCommentsAndRepeats) {
  // Nine lines give five entries: two are comments, one has no equals sign, and "a" is set twice.
  LangTexts texts = parse_language_file(
      "# comment\r\n"
      "  a = first  \r\n"
      "no equals sign here\n"
      "a=b=c\n"
      "= empty key\n"
      "  # indented comment = not a key\n"
      "esc = line\\nbreak {0}\n"
      "blank =\n"
      "last = no newline");
  // The size is checked before the lookups because operator[] adds a missing key with an empty
  // text. It is also what proves that "blank" was really stored, since its own check below would
  // pass for an absent key.
  EXPECT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts["a"], "b=c");  // the later line wins, split at the first '='
  EXPECT_EQ(texts[""], "empty key");
  EXPECT_EQ(texts["esc"], "line\\nbreak {0}");  // no escapes are interpreted
  EXPECT_EQ(texts["blank"], "");
  EXPECT_EQ(texts["last"], "no newline");
}

// The key table: "== part N" opens a group of N keys that start with "part." ("more"
// takes any part); a key is listed once.
std::vector<std::string> listed_keys() {
  // Read from the source tree at run time, unlike the language files, which come from the embedded
  // assets.
  std::ifstream list(std::string(VT_SOURCE_DIR) + "/tests/fixtures/lang_keys.txt");
  EXPECT_TRUE(list.good());
  std::vector<std::string> keys;
  std::set<std::string> seen;
  std::string part;
  std::size_t announced = 0, in_group = 0;
  // Captures by reference, so each call compares the counters as they stand when a group ends.
  const auto close_group = [&] { EXPECT_EQ(in_group, announced) << "keys in group " << part; };
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("== ")) {
      // The first heading has no group before it to check.
      if (!part.empty()) close_group();
      // For "== hud 12" the stream holds "hud 12". A missing or non-numeric count sets the fail
      // state that is checked below.
      std::istringstream heading(line.substr(3));
      heading >> part >> announced;
      EXPECT_FALSE(heading.fail()) << line;
      in_group = 0;
      continue;
    }
    ++in_group;
    EXPECT_FALSE(part.empty()) << "a key before the first group: " << line;
    if (part != "more") {
      EXPECT_TRUE(line.starts_with(part + ".")) << line << " in group " << part;
    }
    // A repeated key is reported here but still counted and returned, so the group's count stays
    // comparable with its heading.
    EXPECT_TRUE(seen.insert(line).second) << "listed twice: " << line;
    keys.push_back(line);
  }
  // No heading follows the last group, so it is checked here. A table without any groups passes
  // this as 0 == 0; the caller's check for an empty list catches that case.
  close_group();
  return keys;
}

TEST(I18nFile, EveryLanguageDefinesExactlyTheListedKeys) {
  const std::vector<std::string> listed = listed_keys();
  ASSERT_FALSE(listed.empty());
  const std::set<std::string> expected(listed.begin(), listed.end());
  for (std::string_view code : LANGUAGE_CODES) {
    SCOPED_TRACE(code);
    auto bytes = embedded_asset("lang/" + std::string(code) + ".txt");
    const LangTexts texts = parse_language_file(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Two passes are needed for an exact match: this one finds keys that are missing or have an
    // empty text, the one after it finds keys that the table does not list.
    for (const std::string& key : listed) {
      auto it = texts.find(key);
      if (it == texts.end()) {
        // A non-fatal failure, so one run names every missing key; the continue keeps the end
        // iterator from being dereferenced.
        ADD_FAILURE() << "missing: " << key;
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << key;
    }
    for (const auto& [key, text] : texts) EXPECT_TRUE(expected.contains(key)) << "not listed: " << key;
  }
}

TEST(I18nFile, EnglishBeginsWithFormatHeaderAndName) {
  std::string text = english_file();
  EXPECT_TRUE(text.starts_with("#"));
  EXPECT_NE(text.find("# Format: key = text   Placeholders: {0}, {1}, ...   Lines starting with # are comments."),
            std::string::npos);
  EXPECT_EQ(tr_in("en", "lang.name"), "English");
}

TEST(I18nLookup, FallsBackToEnglishThenToTheKey) {
  EnglishAfterwards restore;
  EXPECT_EQ(tr("unit.ogre"), "Stone Ogre");
  EXPECT_EQ(tr("no.such.key"), "no.such.key");
  ASSERT_TRUE(choose_language("de"));
  EXPECT_EQ(current_language(), "de");
  EXPECT_EQ(tr("no.such.key"), "no.such.key");
  EXPECT_FALSE(tr("unit.ogre").empty());
}

TEST(I18nLookup, TrInHasNoFallback) {
  EnglishAfterwards restore;
  choose_language("de");
  // German is current and English has this key, yet the key itself comes back: tr_in tries neither
  // of them.
  EXPECT_EQ(tr_in("fr", "lang.name"), "lang.name");  // no such language
  EXPECT_EQ(tr_in("en", "hud.gold"), "Gold");
  EXPECT_EQ(tr_in("en", "no.such.key"), "no.such.key");
}

TEST(I18nLookup, ChoosingALanguageIsExact) {
  EnglishAfterwards restore;
  EXPECT_TRUE(choose_language("ru"));
  EXPECT_FALSE(choose_language("RU"));
  EXPECT_FALSE(choose_language(" de"));
  EXPECT_FALSE(choose_language(""));
  // The three refused choices left the earlier one in place.
  EXPECT_EQ(current_language(), "ru");
}

// An argument starting with "@" is a key to look up, so "@unit.ogre" becomes "Stone Ogre"; an
// unknown key appears without its "@". Arguments are applied in order over the whole text so far.
// In the last check "{0} {1}" first becomes "{1}{0} {1}", then argument 1 turns both "{1}" into
// "x", giving "x{0} x".
TEST(I18nArgs, FillsPlaceholdersInOrder) {
  // Plain, empty and translated arguments.
  EXPECT_EQ(tr_args("msg.payday", {"3", "@unit.ogre"}), "Payday: 3 creatures paid. First in line: Stone Ogre.");
  EXPECT_EQ(tr_args("hud.wave", {""}), "Wave ");
  EXPECT_EQ(tr_args("hud.wave", {"@no.such.key"}), "Wave no.such.key");
  // Missing arguments leave their placeholders; extra ones are ignored.
  EXPECT_EQ(tr_args("info.level", {"Kobold"}), "Kobold (level {1})");
  EXPECT_EQ(tr_args("info.hp", {"1", "2", "3"}), "Health 1/2");
  // A key without text is filled all the same.
  EXPECT_EQ(tr_args("{0}-{1}", {"a", "b"}), "a-b");
  // A replacement holding a later placeholder is filled by that later argument,
  // but never by its own.
  EXPECT_EQ(tr_args("{0} {1}", {"{1}{0}", "x"}), "x{0} x");
}

// A request is "%" followed by kind, seed and level, separated by dots: "%4.77.5" is kind 4, seed
// 77, level 5. Pieces that are not numbers are dropped first, and exactly three numbers must
// remain; otherwise the text after the "%" is shown unchanged.
TEST(I18nArgs, UnitNameRequests) {
  // A named unit shows its generated name, with an epithet from level 5.
  EXPECT_EQ(tr_args("{0}", {"%4.77.3"}), "Tonk");
  EXPECT_EQ(tr_args("{0}", {"%4.77.5"}), "Tonk Bonecrusher");
  EXPECT_EQ(tr_args("{0}", {"%4.x.77.3"}), "Tonk");  // pieces that are no numbers are dropped
  EXPECT_EQ(tr_args("{0}", {"%+4.77.+3"}), "Tonk");
  EXPECT_EQ(tr_args("{0}", {"%4.0.3"}), "Stone Ogre");  // seed 0: no generated name, the kind's name
  EXPECT_EQ(tr_args("{0}", {"%99.5.1"}), "Rusk");       // kinds above 30 count as 1 (Kobold)
  EXPECT_EQ(tr_args("{0}", {"%30.0.1"}), "Inquisitor");
  EXPECT_EQ(tr_args("{0}", {"%22.5.1"}), "Edmund");
  EXPECT_EQ(tr_args("{0}", {"%4.77"}), "4.77");           // two numbers: shown as written
  EXPECT_EQ(tr_args("{0}", {"%1.2.3.4"}), "1.2.3.4");
  // 4294967296 is 2^32, one more than 32 bits can hold. Dropping it leaves two numbers, so the
  // request is shown as written.
  EXPECT_EQ(tr_args("{0}", {"%4.4294967296.3"}), "4.4294967296.3");  // beyond 32 bits is no number
  // A leading plus is accepted but a minus is not, which again leaves only two numbers.
  EXPECT_EQ(tr_args("{0}", {"%-4.77.3"}), "-4.77.3");
  EXPECT_EQ(tr_args("{0}", {"%"}), "");
}

// The form each language's grammar asks for after 0, 1, 2, 5, 21 (and the teens that
// break the last-digit rules).
TEST(I18nPlural, FormsByLanguage) {
  struct Case {
    std::vector<std::string_view> codes;
    std::size_t forms;
    // Each pair is a count and the index of the form it takes, starting at 0.
    std::vector<std::pair<std::uint64_t, std::size_t>> counts;
  };
  // In Russian 21 takes form 0 by its last digit, while 11 and 111 take form 2 as teens. Czech
  // looks at the whole number, so 22 takes form 2 although 2 takes form 1. Romanian goes by the
  // last two digits: 101 is treated like 1 to 19 and takes form 1, and 20 starts form 2.
  const Case cases[] = {
      {{"en", "de", "es", "it", "pt", "nl", "da", "no", "sv", "fi", "hu", "el"}, 2,
       {{0, 1}, {1, 0}, {2, 1}, {5, 1}, {21, 1}, {11, 1}}},
      {{"cs", "sk"}, 3, {{0, 2}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {21, 2}, {22, 2}}},
      {{"ru", "hr", "sr"}, 3, {{0, 2}, {1, 0}, {2, 1}, {5, 2}, {21, 0}, {11, 2}, {12, 2}, {22, 1}, {111, 2}}},
      {{"ro"}, 3, {{0, 1}, {1, 0}, {2, 1}, {5, 1}, {19, 1}, {20, 2}, {21, 2}, {101, 1}}},
  };
  std::size_t covered = 0;
  for (const Case& c : cases)
    for (std::string_view code : c.codes) {
      ++covered;
      EXPECT_EQ(plural_form_count(code), c.forms) << code;
      for (const auto& [n, form] : c.counts) EXPECT_EQ(plural_form(code, n), form) << code << " " << n;
    }
  // The table names 18 codes; a language added without a row here makes the two numbers differ.
  EXPECT_EQ(covered, LANGUAGE_CODES.size()) << "every language has its rule";
}

TEST(I18nPlural, MarksPickTheirForm) {
  const std::vector<std::string> args = {"21", "2", "many"};
  // Only marks with "|" are resolved. The plain "{0}" and "{1}" stay in the text, to be filled
  // with the arguments afterwards.
  EXPECT_EQ(choose_plural_forms("{0} {0|a|b|c}, {1} {1|a|b|c}", "ru", args), "{0} a, {1} b");
  // Argument 2 is "many", which is no number, and argument 5 does not exist; both take the last
  // form.
  EXPECT_EQ(choose_plural_forms("{2|x|y} {5|x|y} {0}", "en", args), "y y {0}") << "no count: the last form";
  EXPECT_EQ(choose_plural_forms("{0|one|other}", "en", std::vector<std::string>{"-1"}), "one");
  // 5 asks for form 2 in Russian, but the mark offers only form 0.
  EXPECT_EQ(choose_plural_forms("{0|only}", "ru", std::vector<std::string>{"5"}), "only") << "fewer forms: the last";
  EXPECT_EQ(choose_plural_forms("{x} {0} {0|a", "en", args), "{x} {0} {0|a") << "not a mark";

  // Through the lookup, in every language: the same text never reads the same for 1
  // and for 5 where the language tells them apart.
  choose_language("en");
  EXPECT_EQ(tr_args("hall.kills", {"1"}), "1 hero slain");
  EXPECT_EQ(tr_args("hall.kills", {"21"}), "21 heroes slain");
  EXPECT_EQ(tr_args("newgame.info", {"1", "0"}), "1 portal, 0 guarded treasure caves");
  EXPECT_EQ(tr_args("ed.card_problems", {"1"}), "1 problem");
  choose_language("ru");
  EXPECT_EQ(tr_args("msg.welcome_both", {"1"}), "Над вами стоят Врата героев, а рядом копает 1 враждебный повелитель.");
  EXPECT_EQ(tr_args("msg.welcome_both", {"2"}), "Над вами стоят Врата героев, а рядом копают 2 враждебных повелителя.");
  choose_language("ro");
  // 21 takes the third Romanian form, which adds "de"; 5 below takes the second.
  EXPECT_EQ(tr_args("hall.kills", {"21"}), "21 de eroi uciși");
  EXPECT_EQ(tr_args("hall.kills", {"5"}), "5 eroi uciși");
  for (std::string_view code : LANGUAGE_CODES) {
    choose_language(code);
    for (const char* n : {"0", "1", "2", "5", "21"}) {
      const std::string text = tr_args("msg.welcome_rivals", {n});
      // A "|" left in the result would mean that a plural mark was not resolved.
      EXPECT_EQ(text.find('|'), std::string::npos) << code << " " << n << ": " << text;
      EXPECT_NE(text.find(n), std::string::npos) << code << " " << n << ": " << text;
    }
  }
  // The checks above are all non-fatal, so a failing one does not keep this line from running.
  choose_language("en");
}

TEST(I18nList, DisplayOrderAndPositions) {
  std::vector<LanguageEntry> list = language_list();
  std::vector<std::string> codes;
  for (const LanguageEntry& e : list) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"de", "en", "es", "pt", "nl", "da", "no", "sv", "fi", "ru", "hr", "hu",
                                             "sr", "ro", "sk", "cs", "it", "el"}));
  EXPECT_EQ(list[1].name, "English");
  for (const LanguageEntry& e : list) EXPECT_FALSE(e.name.empty()) << e.code;

  EXPECT_EQ(language_list_position(list, "de"), 0u);
  EXPECT_EQ(language_list_position(list, "el"), 17u);
  EXPECT_EQ(language_list_position(list, "fr"), std::nullopt);
  // The order number equals the position in the list above: "it" is at 16 and "el" is last at 17.
  // Unknown codes get 18, one past the end.
  EXPECT_EQ(language_order("it"), 16);
  EXPECT_EQ(language_order("xx"), 18);
  EXPECT_EQ(language_order(""), 18);
}

}  // namespace
}  // namespace vt
