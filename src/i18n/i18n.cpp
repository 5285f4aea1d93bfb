/*
 * Turns the embedded language files into one table per thread and answers text lookups from it.
 * LANGS builds the table on first use, and the lookups go through it. tr and tr_args try the
 * current language, then English at index 0, then show the key itself, so a missing text appears
 * on screen as its key. tr_args also settles plural marks before it fills placeholders, and its
 * arguments may lead back into tr. choose_language changes the current index of the calling
 * thread's table alone.
 */
#include "i18n/i18n.h"

#include "game/units.h"
#include "economy/names.h"

#include <algorithm>
#include <cstdint>

#include "base/assets.h"
#include "base/text.h"
#include "i18n/plural.h"

namespace vt {

namespace {

// Language keys of the unit kinds, in the order of their kind numbers.

thread_local std::optional<LangTable> LANG_TABLE;

// Follows LANGUAGE_CODES, which puts English at index 0, where tr and tr_args look for their
// fallback.
LangTable build_lang_table() {
  LangTable table;
  for (std::string_view code : LANGUAGE_CODES) {
    std::string path = "lang/" + std::string(code) + ".txt";
    std::span<const std::uint8_t> bytes = embedded_asset(path);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    table.languages.push_back({std::string(code), parse_language_file(text)});
  }
  return table;
}

// Returns a pointer into the map, or null when the key is absent. A key with an empty text is
// found, so "key =" shows nothing and does not fall back to English.
const std::string* find_text(const Language& lang, std::string_view key) {
  auto it = lang.texts.find(std::string(key));
  return it == lang.texts.end() ? nullptr : &it->second;
}

// A piece of a unit-name request that reads as an unsigned 32-bit decimal
// number, with an optional leading '+'.
std::optional<std::uint32_t> parse_u32(std::string_view piece) {
  if (piece.starts_with('+')) piece.remove_prefix(1);
  return parse_decimal<std::uint32_t>(piece);
}

// "%kind.seed.level": the unit's generated name, or its kind's name when it has
// none. Anything else after the '%' is shown as it is.
std::string unit_name_argument(std::string_view request) {
  std::vector<std::uint32_t> numbers;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = request.find('.', start);
    std::string_view piece = request.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Pieces that are not numbers are dropped, not counted: "3.x.7.2" still yields the three
    // numbers 3, 7 and 2.
    if (auto n = parse_u32(piece)) numbers.push_back(*n);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // The caller has already cut off the '%', so a request without exactly three numbers appears
  // without it.
  if (numbers.size() != 3) return std::string(request);
  // Kinds run from 0 to 30; a larger one becomes 1 so that the cast gives a valid kind. "45.7.2"
  // is named as kind 1, seed 7, level 2.
  std::uint32_t kind = numbers[0] > 30 ? 1 : numbers[0];
  const auto creature = static_cast<CreatureKind>(kind);
  std::string name = unit_name(creature, numbers[1], numbers[2]);
  if (!name.empty()) return name;
  return tr(unit_kind_info(creature).name_key);
}

// The first character decides. The result of a lookup is not examined again, so a translated text
// that starts with '@' stays as it is.
std::string argument_text(const std::string& arg) {
  if (arg.empty()) return {};
  if (arg.front() == '@') return tr(std::string_view(arg).substr(1));
  if (arg.front() == '%') return unit_name_argument(std::string_view(arg).substr(1));
  return arg;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Continuing behind the inserted text keeps a replacement that contains `from` from being
    // replaced forever.
    pos += to.size();
  }
}

}  // namespace

LangTexts parse_language_file(std::string_view text) {
  LangTexts texts;
  std::size_t start = 0;
  // On the last line end is text.size(), so start becomes one more than the size and the loop
  // stops, with or without a final newline.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim(line);
    // '#' starts a comment only at the front of a line; later in a line it belongs to the text.
    if (line.empty() || line.front() == '#') continue;
    // The first '=' splits the line, so a text may contain more of them: "a = b = c" stores "b =
    // c" under "a".
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    texts.insert_or_assign(std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))));
  }
  return texts;
}

LangTable& LANGS() {
  if (!LANG_TABLE) LANG_TABLE = build_lang_table();
  return *LANG_TABLE;
}

std::string tr(std::string_view key) {
  const LangTable& table = LANGS();
  if (const std::string* text = find_text(table.languages[table.current], key)) return *text;
  if (const std::string* text = find_text(table.languages[0], key)) return *text;
  return std::string(key);
}

std::string tr_args(std::string_view key, std::span<const std::string> args) {
  // Counted words follow the grammar of the language the text was found in: an
  // English fallback takes English forms.
  const LangTable& table = LANGS();
  const Language& current = table.languages[table.current];
  const std::string* own = find_text(current, key);
  const std::string* found = own ? own : find_text(table.languages[0], key);
  // Plural forms are chosen from the raw arguments, before any are filled in: "{0}
  // {0|hero|heroes}" with "5" becomes "{0} heroes", then "5 heroes". Filling first would let
  // braces inside an argument be read as plural marks.
  std::string text = found ? choose_plural_forms(*found, own ? current.code : table.languages[0].code, args)
                           : std::string(key);
  for (std::size_t i = 0; i < args.size(); ++i)
    replace_all(text, "{" + std::to_string(i) + "}", argument_text(args[i]));
  return text;
}

std::string tr_args(std::string_view key, std::initializer_list<std::string> args) {
  // The list's array lives until the call ends, so the span can point at it without a copy.
  return tr_args(key, std::span<const std::string>(args.begin(), args.size()));
}

std::string tr_in(std::string_view code, std::string_view key) {
  for (const Language& lang : LANGS().languages) {
    if (lang.code != code) continue;
    const std::string* text = find_text(lang, key);
    return text ? *text : std::string(key);
  }
  return std::string(key);
}

std::string current_language() {
  const LangTable& table = LANGS();
  return table.languages[table.current].code;
}

bool choose_language(std::string_view code) {
  LangTable& table = LANGS();
  for (std::size_t i = 0; i < table.languages.size(); ++i) {
    if (table.languages[i].code == code) {
      // The index comes from the loop, which keeps the languages[table.current] lookups in range.
      table.current = i;
      return true;
    }
  }
  return false;
}

// This order differs from the table's: "de" ranks 0 here but has index 1 in LANGUAGE_CODES. An
// unlisted code ranks 18, behind "el".
int language_order(std::string_view code) {
  static constexpr std::array<std::string_view, 18> display_order = {
      "de", "en", "es", "pt", "nl", "da", "no", "sv", "fi", "ru", "hr", "hu", "sr", "ro", "sk", "cs", "it", "el"};
  for (std::size_t i = 0; i < display_order.size(); ++i)
    if (display_order[i] == code) return static_cast<int>(i);
  return static_cast<int>(display_order.size());
}

std::vector<LanguageEntry> language_list() {
  std::vector<LanguageEntry> list;
  for (const Language& lang : LANGS().languages) {
    // tr would fall back to English and give a nameless language the English name, so only the
    // language's own texts are searched.
    const std::string* name = find_text(lang, "lang.name");
    list.push_back({lang.code, name ? *name : lang.code});
  }
  // Codes that share the last rank keep their table order, because the sort is stable.
  std::stable_sort(list.begin(), list.end(), [](const LanguageEntry& a, const LanguageEntry& b) {
    return language_order(a.code) < language_order(b.code);
  });
  return list;
}

// The position counts in display order, so it must not be used as LangTable::current.
std::optional<std::size_t> language_list_position(std::span<const LanguageEntry> list, std::string_view code) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].code == code) return i;
  return std::nullopt;
}

}  // namespace vt
