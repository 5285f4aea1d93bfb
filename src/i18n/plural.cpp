/*
 * Picks the right word form for a count and writes it into a text. choose_plural_forms finds the
 * marks, reads the count from the named argument and asks plural_form for an index, which depends
 * on the rule the language code maps to. Nothing is kept between calls.
 */
#include "i18n/plural.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace vt {

namespace {

enum class PluralRule : std::uint8_t { OneOther, CzechSlovak, EastSlavic, Romanian };

// A code not listed here, known or not, gets the two-form rule.
PluralRule rule_of(std::string_view code) {
  if (code == "cs" || code == "sk") return PluralRule::CzechSlovak;
  if (code == "ru" || code == "hr" || code == "sr") return PluralRule::EastSlavic;
  if (code == "ro") return PluralRule::Romanian;
  return PluralRule::OneOther;
}

// A whole number, as the game writes counts: optional '-', then digits.
std::optional<std::uint64_t> whole_number(std::string_view s) {
  if (s.starts_with('-')) s.remove_prefix(1);
  // Eighteen digits stay below 10^18, so the sum below cannot overflow 64 bits. Empty text, "2.5"
  // and "+5" are no whole numbers.
  if (s.empty() || s.size() > 18 || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  return n;
}

}  // namespace

std::size_t plural_form_count(std::string_view code) { return rule_of(code) == PluralRule::OneOther ? 2 : 3; }

std::size_t plural_form(std::string_view code, std::uint64_t n) {
  const std::uint64_t tens = n % 100, units = n % 10;
  switch (rule_of(code)) {
    case PluralRule::OneOther:
      return n == 1 ? 0 : 1;
    case PluralRule::CzechSlovak:
      // The whole number counts here, not its last digit: 3 takes form 1, but 23 takes form 2.
      return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2;
    case PluralRule::EastSlavic:
      // The teens are exceptions: 21 gives form 0 and 22 form 1, while 11, 12 and 112 give form 2.
      if (units == 1 && tens != 11) return 0;
      return units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? 1 : 2;
    case PluralRule::Romanian:
      if (n == 1) return 0;
      // The last two digits decide: 119 takes form 1, 120 form 2.
      return n == 0 || (tens >= 1 && tens <= 19) ? 1 : 2;
  }
  return 0;
}

std::string choose_plural_forms(std::string_view text, std::string_view code, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    std::size_t p = open + 1;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    const std::size_t close = text.find('}', p);
    // A mark needs one to three digits, then '|', and a '}' further on. Otherwise only the '{' is
    // copied and the search resumes behind it, which leaves a plain {0} for later filling.
    if (p == open + 1 || p - open > 4 || p >= text.size() || text[p] != '|' || close == std::string_view::npos) {
      out.append(text.substr(at, open + 1 - at));
      at = open + 1;
      continue;
    }
    std::vector<std::string_view> forms;
    for (std::size_t start = p + 1;;) {
      // A '|' beyond the closing brace, or none at all, counts as the end of the last form.
      const std::size_t bar = std::min(text.find('|', start), close);
      forms.push_back(text.substr(start, bar - start));
      if (bar == close) break;
      start = bar + 1;
    }
    const std::size_t index = static_cast<std::size_t>(whole_number(text.substr(open + 1, p - open - 1)).value_or(0));
    std::size_t form = forms.size() - 1;
    if (index < args.size())
      if (const auto n = whole_number(args[index])) form = std::min(plural_form(code, *n), forms.size() - 1);
    out.append(text.substr(at, open - at));
    out.append(forms[form]);
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

}  // namespace vt
