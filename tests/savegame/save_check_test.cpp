#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/builtin_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_setup.h"
#include "campaign/templates.h"
#include "economy/free_game.h"
#include "json/json.h"
#include "map/map_fixture.h"
#include "savegame/save_check.h"

namespace vt {
namespace {

// Twenty free games on small maps, saved and loaded mid-play (those with the gate
// right after a hero wave has started), go on exactly as the same games played
// unbroken.
TEST(SavegameSaveCheck, LoadedGamesGoOnAsIfNeverSaved) {
  testing::MapSizeGuard guard(64, 64);
  std::uint32_t cuts_after_wave = 0;
  for (std::uint32_t n = 1; n <= 20; ++n) {
    SaveCheck check;
    check.seed = 1000 + n * 131;
    check.width = n % 2 ? 64 : 96;
    check.height = 64;
    check.seconds_a = 60 + (n * 97) % 341;
    check.seconds_b = 60;
    // Only a free game with the heroes' gate sees waves; the others face rivals.
    check.cut_after_wave = skirmish_variant(check.seed) == SkirmishVariant::Gate;
    cuts_after_wave += check.cut_after_wave;
    const std::uint32_t seed = check.seed;
    const auto result = run_save_check(check);
    ASSERT_TRUE(result) << result.error();
    EXPECT_FALSE(result->difference) << "seed " << seed << ": " << *result->difference;
    if (check.cut_after_wave) {
      EXPECT_GE(result->wave, 1u) << seed;
    }
  }
  EXPECT_GT(cuts_after_wave, 0u);
  EXPECT_LT(cuts_after_wave, 20u);
}

// Every story mission and every mission of the built-in documents, saved just after
// its one-shot timers have fired (early, where it has none), goes on as if never saved.
TEST(SavegameSaveCheck, BuiltInMissionsPastTheirTimers) {
  testing::MapSizeGuard guard(64, 64);
  std::uint32_t past_timers = 0;
  const auto check_world = [&](const std::string& what, Game world) {
    SaveCheck check;
    check.seconds_a = std::max(3u, seconds_past_timers(world, 300.0));
    check.seconds_b = 4;
    past_timers += check.seconds_a > 3;
    check.world = std::move(world);
    const auto result = run_save_check(check);
    ASSERT_TRUE(result) << what << ": " << result.error();
    EXPECT_FALSE(result->difference) << what << ": " << *result->difference;
  };
  for (std::uint64_t n = 0; n < BUILTIN_MISSION_COUNT; ++n)
    check_world("story mission " + std::to_string(n), start_builtin_mission(n, std::nullopt, false));
  for (const CampaignDoc& doc : {demo_campaign(), tutorial_campaign()})
    for (std::uint64_t i = 0; i < doc.missions.size(); ++i)
      check_world(doc.name + " mission " + std::to_string(i), start_doc_mission(doc.missions[i], i, 1, false));
  EXPECT_GT(past_timers, 0u) << "some mission has a one-shot timer";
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
