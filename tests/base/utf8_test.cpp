/*
 * Checks UTF-8 validation, and the helpers that count, cut, append and decode by code point
 * instead of by byte.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(BaseUtf8, ValidityTable) {
  struct Case { std::string_view bytes; bool valid; };
  // The refused entries include an overlong slash (C0 AF), the surrogate U+D800 (ED A0 80),
  // U+110000 past the last code point (F4 90 80 80), cut-off sequences and a lone continuation
  // byte.
  const Case cases[] = {
      {"", true},          {"abc", true},           {"\xC3\xA9", true},        {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
      {"\xC3", false},     {"\x80", false},         {"\xE2\x82", false},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_valid(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(BaseUtf8, CountsAndCutsCodePoints) {
  std::string s = "Å\xC3\xA9\xE2\x82\xAC!";
  // Eight bytes, 2 + 2 + 3 + 1, but four code points.
  EXPECT_EQ(utf8_length(s), 4u);
  EXPECT_EQ(utf8_prefix(s, 2), "Å\xC3\xA9");
  EXPECT_EQ(utf8_prefix(s, 10), s);
  std::string out;
  for (char32_t cp : {U'A', U'é', U'€', U'😀'}) utf8_append(out, cp);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  std::size_t pos = 0;
  // The literal is split so that the hex escape does not swallow the "a". A malformed byte moves
  // pos on by one, so a decoding loop cannot stall.
  EXPECT_EQ(utf8_next("\xFF" "a", pos), U'\uFFFD');
  EXPECT_EQ(pos, 1u);
}

}  // namespace
}  // namespace vt
