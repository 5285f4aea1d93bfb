#pragma once
// Language tables and text lookup. Every text the player sees is looked up by
// a dotted key in one of the built-in languages, with English as fallback.
// The tables belong to the main thread.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vt {

// The built-in languages in table order; index 0 (English) is the fallback
// and the language current at start.
inline constexpr std::array<std::string_view, 18> LANGUAGE_CODES = {
    "en", "de", "es", "ru", "it", "pt", "nl", "da", "no", "sv", "fi", "hr", "hu", "sr", "ro", "sk", "cs", "el"};

using LangTexts = std::unordered_map<std::string, std::string>;

struct Language {
  std::string code;
  LangTexts texts;
};

struct LangTable {
  std::vector<Language> languages;  // in LANGUAGE_CODES order
  std::size_t current = 0;
};

// Parses a language file: "key = text" lines, '#' comments, no escapes; later
// lines replace earlier ones with the same key.
LangTexts parse_language_file(std::string_view text);

// This thread's table, built from the embedded files on first use.
LangTable& LANGS();

// The current language's text for a key, else English's, else the key itself.
std::string tr(std::string_view key);

// tr with the placeholders {0}, {1}, ... filled in argument order. An argument
// "@key" is itself translated; "%kind.seed.level" asks for a unit's name.
std::string tr_args(std::string_view key, std::span<const std::string> args);
std::string tr_args(std::string_view key, std::initializer_list<std::string> args);

// A language's own text for a key, with no English fallback: the key itself
// when that language (or the code) is unknown.
std::string tr_in(std::string_view code, std::string_view key);

std::string current_language();

// Makes the first language with exactly this code current; an unknown code
// leaves the language as it was. Returns whether the code was known.
bool choose_language(std::string_view code);

// Display rank of a language code in the pickers; unknown codes rank last.
int language_order(std::string_view code);

struct LanguageEntry {
  std::string code;
  std::string name;  // the language's own name, or its code when its file has none
};

// All languages in display order.
std::vector<LanguageEntry> language_list();

// Where a code stands in a list from language_list, or none.
std::optional<std::size_t> language_list_position(std::span<const LanguageEntry> list, std::string_view code);

}  // namespace vt
