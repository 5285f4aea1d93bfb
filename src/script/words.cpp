/*
 * Turns script words into the values the game works with, by linear search of the tables in
 * words.h; an unknown word ends as an empty optional, a sentinel or a default, not an error.
 */
#include "script/words.h"

#include <cmath>
#include <string>

#include "base/utf8_case.h"

namespace vt {

std::uint8_t creature_kind_by_name(std::string_view text) {
  // Built once, on the first call, in table order, so index i here is row i of SCRIPT_KIND_NAMES.
  static const auto lowered = [] {
    std::array<std::string, SCRIPT_KIND_NAMES.size()> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = utf8_lower(SCRIPT_KIND_NAMES[i].name);
    return out;
  }();
  const std::string wanted = utf8_lower(utf8_trim_space(text));
  for (std::size_t i = 0; i < lowered.size(); ++i)
    if (lowered[i] == wanted) return static_cast<std::uint8_t>(SCRIPT_KIND_NAMES[i].kind);
  return NO_CREATURE_KIND;
}

UnitFilter unit_filter(std::int32_t side, std::string_view kind) {
  // Tested before trimming: a kind of spaces alone goes on to the look-up and matches no unit.
  if (kind.empty()) return {side, true, NO_CREATURE_KIND};
  return {side, false, creature_kind_by_name(kind)};
}

std::optional<std::uint8_t> weather_by_word(std::string_view word) {
  if (auto i = word_index(WEATHER_WORDS, word)) return static_cast<std::uint8_t>(*i);
  return std::nullopt;
}

std::optional<TileKind> terrain_by_word(std::string_view word) {
  for (const TerrainWord& row : TERRAIN_WORDS)
    if (row.word == word) return row.kind;
  return std::nullopt;
}

double apply_math(std::string_view op, double a, double b) {
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  if (op == "/") return b == 0.0 ? 0.0 : a / b;
  return a + b;
}

bool compare_values(std::string_view op, double l, double r) {
  if (op == ">") return l > r;
  if (op == "<") return l < r;
  // The tolerance is not shared by the ordering tests: with l = 1 + 1e-10 and r = 1, both "=" and
  // ">" hold. With a NaN, "=" and "!=" are both false.
  if (op == "=" || op == "==") return std::fabs(l - r) < 1e-9;
  if (op == "!=") return std::fabs(l - r) >= 1e-9;
  if (op == "<=") return l <= r;
  return l >= r;
}

ValueSource value_source(std::string_view what) {
  for (const ValueWord& row : VALUE_WORDS)
    if (row.word == what) return row.source;
  return ValueSource::Gold;
}

std::optional<std::size_t> room_by_word(std::string_view word) { return word_index(ROOM_WORDS, word); }

}  // namespace vt
