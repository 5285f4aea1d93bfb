#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_setup.h"
#include "campaign/templates.h"
#include "economy/free_game.h"
#include "economy/side_tally.h"
#include "economy/soak_match.h"
#include "json/json.h"
#include "map/map_fixture.h"
#include "savegame/save_check.h"
#include "storage/settings.h"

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

// The player's side played by the think step, as simrun --ai-player plays it: its
// creatures work at Forges, cast and fight, and the saves, made at drawn steps of one
// run (not only at whole seconds, where the scripts' step counter is at its phase),
// load into worlds that go on as the unbroken run. A free game with a rival and the
// surface band, and league missions beside the partner whose Forge work is under way.
TEST(SavegameSaveCheck, ThinkStepPlayingSideZeroSavesAtDrawnStepsGoOnEqual) {
  testing::MapSizeGuard guard(64, 64);
  std::mt19937 draw(111);
  const auto cuts = [&](std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint64_t> steps;
    for (int i = 0; i < 3; ++i) steps.push_back(from + draw() % (to - from));
    return steps;
  };
  bool forging = false;  // side 0's creatures at work in a Forge at some save
  const auto check_world = [&](const std::string& what, Game world, std::vector<std::uint64_t> steps) {
    const SideTally start = tally_side(world, world.local_side);
    SaveCheck check;
    check.world = std::move(world);
    check.ai_player = true;
    check.seconds_b = 2;
    const auto results = run_save_checks(check, std::move(steps));
    ASSERT_TRUE(results) << what << ": " << results.error();
    ASSERT_FALSE(results->empty()) << what;
    for (const SaveCheckResult& r : *results)
      EXPECT_FALSE(r.difference) << what << ", saved at step " << r.cut_steps << ": " << *r.difference;
    // What the equal runs rest on: the side was played. It built rooms, and (below)
    // at a save of some world its creatures were at work in a Forge.
    EXPECT_GT(results->back().local.rooms, start.rooms) << what << ": the think step built for side 0";
    for (const SaveCheckResult& r : *results) forging = forging || r.local_forging > 0;
  };
  check_world("free game", soak_match(4242, 64, 64, 1, true), cuts(1000, 9000));
  const CampaignDoc league = coop_campaign();
  for (const std::uint64_t index : {10u, 19u}) {
    auto world = league_world(league, index, 77, Settings{}.difficulty);
    ASSERT_TRUE(world) << index;
    check_world(league.missions[index].key, std::move(*world), cuts(6000, 12000));
  }
  EXPECT_TRUE(forging) << "a save with side 0's Forge at work, whose work the loaded world must go on with";
}

// A match that ends before a save time is saved at the step before its end, so that
// the loaded world plays the end itself, and the result says so; the later save times
// are not played past the end.
TEST(SavegameSaveCheck, AMatchThatEndsBeforeASaveTimeIsSavedJustBeforeItsEnd) {
  testing::MapSizeGuard guard(64, 64);
  Game world = save_check_world(5, 64, 64);
  world.mission = MissionState{};
  world.mission->goals = {{GoalKind::Loot, 1'000'000}};
  world.mission->time_limit = 4.0f;
  SaveCheck check;
  check.world = world;
  check.seconds_b = 2;
  const auto results = run_save_checks(check, {50, 400, 500});
  ASSERT_TRUE(results) << results.error();
  ASSERT_EQ(results->size(), 2u);
  const SaveCheckResult& before = (*results)[0];
  const SaveCheckResult& end = (*results)[1];
  EXPECT_FALSE(before.ended_at);
  EXPECT_EQ(before.cut_steps, 50u);
  ASSERT_TRUE(end.ended_at);
  EXPECT_EQ(end.end_state, STATE_LOST);
  EXPECT_EQ(end.asked_steps, 400u);
  EXPECT_LT(end.cut_steps, 400u);
  EXPECT_GT(*end.ended_at, end.cut_time);
  EXPECT_NEAR(*end.ended_at - end.cut_time, 0.02f, 1e-3f) << "saved at the step before the end";
  for (const SaveCheckResult& r : *results) EXPECT_FALSE(r.difference) << *r.difference;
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
