/*
 * Checks the FNV-1a 64 hash against known values and checks that its u32 and u64 steps equal
 * feeding the same bytes one by one, lowest byte first.
 */
#include "base/hash.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace vt {
namespace {

std::uint64_t of_text(std::string_view s) {
  Fnv1a64 f;
  for (const char c : s) f.byte(static_cast<std::uint8_t>(c));
  return f.h;
}

// The published FNV-1a 64 test vectors, and the wide steps against their bytes.
TEST(BaseHash, Fnv1a64MatchesTheReferenceAndItsWideSteps) {
  // No input leaves the state at the FNV offset basis.
  EXPECT_EQ(fnv1a64({}), 0xcbf29ce484222325ull);
  EXPECT_EQ(of_text("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(of_text("foobar"), 0x85944171f73967e8ull);

  // Little-endian order: u32(0x55667788) must feed 88 77 66 55, and the second word the rest.
  constexpr std::array<std::uint8_t, 8> bytes = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
  Fnv1a64 wide;
  wide.u32(0x55667788u);
  wide.u32(0x11223344u);
  EXPECT_EQ(wide.h, fnv1a64(bytes));
  Fnv1a64 wider;
  wider.u64(0x1122334455667788ull);
  EXPECT_EQ(wider.h, fnv1a64(bytes));
}

}  // namespace
}  // namespace vt
