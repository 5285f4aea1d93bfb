#include "base/utf8_case.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(BaseUtf8Case, TrimsUnicodeWhiteSpace) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"  knight\t\n", "knight"},
      {"\u00A0\u3000a b\u2029\u0085", "a b"},
      {"\u200Bx", "\u200Bx"},  // zero-width space is no White_Space
      {"   ", ""},
      {"", ""},
      {"\xFF ", "\xFF"},  // a malformed byte is kept, not taken for space
      {"é\u2003", "é"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8_trim_space(in), out) << in;
}

TEST(BaseUtf8Case, LowerCasesEveryScript) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"BattleMage", "battlemage"},
      {"\u212Anight", "knight"},           // Kelvin sign
      {"ÀÉÎ ΣΑ Ωmega", "àéî σα ωmega"},   // no final-sigma context
      {"ДРАКОН", "дракон"},
      {"\u0130", "i\u0307"},               // the one mapping to two code points
      {"\u1E9E\u2C6F\U00010400", "ß\u0250\U00010428"},
      {"ǅ", "ǆ"},
      {"abc123", "abc123"},
      {"\xFF", "\uFFFD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8_lower(in), out) << in;
}

}  // namespace
}  // namespace vt
