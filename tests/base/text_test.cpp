/*
 * Covers trim, which strips ASCII white space only, and parse_decimal, which takes a whole text of
 * digits or returns nullopt.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vt {
namespace {

TEST(BaseText, TrimRemovesAsciiWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim(" \t\n\r\f\va b\v\f\r\n\t "), "a b");
  EXPECT_EQ(trim("  "), "");
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim("\xC2\xA0x"), "\xC2\xA0x");  // no-break space is not ASCII
}

TEST(BaseText, ParseDecimalIsStrict) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  };
  // Leading zeros are fine, but signs, blanks, fractions, exponents and hex prefixes are refused.
  // 4294967296 is 2^32, one past the range, and must give nullopt instead of wrapping to 0.
  const Case cases[] = {
      {"0", 0u},           {"007", 7u},      {"4294967295", 4294967295u}, {"4294967296", std::nullopt},
      {"", std::nullopt},  {"+1", std::nullopt}, {"-1", std::nullopt},    {" 1", std::nullopt},
      {"1 ", std::nullopt}, {"1.0", std::nullopt}, {"0x1", std::nullopt}, {"1e3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_decimal<std::uint32_t>(c.text), c.value) << c.text;
  EXPECT_EQ(parse_decimal<std::uint8_t>("255"), 255u);
  // The limit follows the type asked for: 255 fits eight bits, 256 does not.
  EXPECT_EQ(parse_decimal<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(parse_decimal<std::uint64_t>("18446744073709551615"), 18446744073709551615u);
}

}  // namespace
}  // namespace vt
