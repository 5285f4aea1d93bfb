#include <gtest/gtest.h>

#include "json/json.h"
#include "map/map_fixture.h"
#include "savegame/save_check.h"

namespace vt {
namespace {

// Twenty games on small maps, saved and loaded mid-play (half of them right after a
// hero wave has started), go on exactly as the same games played unbroken.
TEST(SavegameSaveCheck, LoadedGamesGoOnAsIfNeverSaved) {
  testing::MapSizeGuard guard(64, 64);
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SaveCheck check;
    check.seed = seed;
    check.width = seed % 2 ? 64 : 96;
    check.height = 64;
    check.seconds_a = 60 + (seed * 97) % 341;
    check.seconds_b = 60;
    check.cut_after_wave = seed % 2 == 0;
    const auto result = run_save_check(check);
    ASSERT_TRUE(result) << result.error();
    EXPECT_FALSE(result->difference) << "seed " << seed << ": " << *result->difference;
    if (check.cut_after_wave) {
      EXPECT_GE(result->wave, 1u) << seed;
    }
  }
}

TEST(SavegameSaveCheck, FirstDifferenceNamesThePathAndBothValues) {
  auto v = [](std::string_view text) { return *json::read<json::Value>(text); };
  struct Case {
    std::string_view a, b, want;
  };
  const Case cases[] = {
      {R"({"a":[1,{"hp":41.5}]})", R"({"a":[1,{"hp":40.0}]})", "a[1].hp: 41.5 / 40.0"},
      {R"({"ents":[1,2]})", R"({"ents":[1,2,3]})", "ents.length: 2 / 3"},
      {R"({"x":null})", R"({"x":null,"y":1})", "y: (absent) / 1"},
      {R"({"x":"a"})", R"({"x":"a"})", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(first_difference(v(c.a), v(c.b)).value_or(""), c.want) << c.a;
}

}  // namespace
}  // namespace vt
