#include "game/wages.h"

#include <gtest/gtest.h>

#include "dungeon_fixture.h"

namespace vt {
namespace wages_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;

TEST(GameWages, CollectWage) {
  struct Case {
    float due;
    bool at_treasury;
    std::int32_t tile_gold;
    float gold;
    std::int32_t tile_after;
    float gold_after;
    float happy_after;
  };
  const Case cases[] = {
      {60.0f, true, 25, 100.0f, 0, 40.0f, 0.7f},      // the tile first, then the purse
      {60.5f, true, 100, 100.0f, 40, 39.5f, 0.7f},    // whole coins from the tile
      {40.0f, false, 0, 0.0f, 0, 0.0f, 0.05f},        // unpaid and angry
      {0.4f, false, 0, 0.0f, 0, 0.0f, 0.7f},          // a crumb unpaid counts as paid
      {30.0f, false, 0, -10.0f, 0, -10.0f, 0.05f},    // a purse in debt pays nothing
      {30.0f, false, 50, 100.0f, 50, 70.0f, 0.7f},    // not at the tile: the purse pays
  };
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    const std::uint64_t vault = tile_index(29, 29);
    game.map.t[vault].g = c.tile_gold;
    game.gold = c.gold;
    spawn_unit(game, CreatureKind::Ogre, false, 29.5f, 29.5f, 1);
    Ent& u = game.ents.back();
    u.pay_due = c.due;
    u.happy = 0.5f;
    collect_wage(game, 0, c.at_treasury, vault);
    EXPECT_EQ(game.map.t[vault].g, c.tile_after) << c.due;
    EXPECT_FLOAT_EQ(game.gold, c.gold_after) << c.due;
    EXPECT_FLOAT_EQ(u.happy, c.happy_after) << c.due;
    EXPECT_EQ(u.pay_due, 0.0f);
    const bool angry = c.happy_after < 0.5f;
    ASSERT_EQ(game.messages.size(), angry ? 1u : 0u) << c.due;
    if (angry) {
      EXPECT_EQ(game.messages[0].args, std::vector<std::string>{"@unit.ogre"});
    }
  }
}

TEST(GameWages, FetchingGoesToATreasuryWithGoldOrPaysOnTheSpot) {
  Game game = creature_dungeon();
  spawn_unit(game, CreatureKind::Kobold, false, 25.5f, 28.5f, 1);
  Ent& u = game.ents.back();
  u.pay_due = 10.0f;
  const std::uint64_t vault = tile_index(33, 33);
  game.map.t[vault].g = 10;
  go_fetch_wage(game, 0);
  EXPECT_EQ(u.job, Job::of(JobKind::FetchWage, vault));
  EXPECT_EQ(u.path.back(), vault);
  game.map.t[vault].g = 0;
  u.job = Job::none();
  go_fetch_wage(game, 0);
  EXPECT_EQ(u.job.kind, JobKind::None);
  EXPECT_EQ(u.pay_due, 0.0f);
  EXPECT_FLOAT_EQ(game.gold, 1490.0f);
}

}  // namespace
}  // namespace vt
