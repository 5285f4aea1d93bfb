/*
 * Checks the rival's decision step by running single thinks on prepared maps and reading back what
 * they leave: workers, dig marks, talents, flag and attack state. RivalWorld fills the map with
 * one tile kind, as_rival wraps calls made from the rival's side, and parked_state(game, 2)
 * reaches that side's mana, gold and flag from outside. The think helper makes the timer due, so
 * one call gives one decision. Where a summoned worker would disturb the result, mana is set to
 * zero first. The last three tests skip thinking and query build spots, reach and tower sites
 * directly.
 */
#include "economy/ai.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/rival.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/world.h"
#include "rival_fixture.h"

namespace vt {
namespace {

using testing::RIVAL_X;
using testing::RIVAL_Y;
using testing::RivalWorld;

// Dead creatures can stay in ents with alive cleared, so the flag has to be tested as well as side
// and kind.
std::size_t workers_of(const Game& game, std::uint8_t side) {
  return static_cast<std::size_t>(std::count_if(game.ents.begin(), game.ents.end(), [&](const Ent& u) {
    return u.alive && !u.hero && u.side == side && u.kind == CreatureKind::Worker;
  }));
}

// A tile counts only when its mark belongs to the given team, since mb holds the marking side's
// code.
std::size_t marks_of(const Game& game, Side team) {
  return static_cast<std::size_t>(std::count_if(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) {
    return t.m && t.mb == mark_code(team);
  }));
}

// One think step now.
void think(RivalWorld& w) {
  // 0.01 s is less than one tick of 0.02 s, so the next call takes the timer past zero and the
  // rival decides at once.
  w.rival().think_t = 0.01f;
  w.as_rival([&] { rival_think(w.game, 0); });
}

TEST(EconomyAi, SummonsAWorkerAtEightyManaNotSeventyNine) {
  // The start has four workers: 80 mana brings a fifth, while 79 leaves four.
  for (const float mana : {80.0f, 79.0f}) {
    RivalWorld w(TileKind::Rock);  // nothing to dig, nothing to build on but the start
    parked_state(w.game, 2)->mana = mana;
    parked_state(w.game, 2)->gold = 0.0f;
    think(w);
    const bool summoned = mana >= 80.0f;
    EXPECT_EQ(workers_of(w.game, 2), summoned ? 5u : 4u) << mana;
    if (summoned) {
      // The newcomer is the last entry in ents. Core holds the top left tile of a 3 by 3 block, so
      // 1.5 is its middle column and 3.5 the row just below it: a core at (69, 30) gives (70.5,
      // 33.5).
      const Ent& u = w.game.ents.back();
      EXPECT_EQ(u.x, static_cast<float>(w.rival().core.x) + 1.5f);
      EXPECT_EQ(u.y, static_cast<float>(w.rival().core.y) + 3.5f);
    }
  }
}

TEST(EconomyAi, MarksAtMostElevenTilesPerThinkAndWidensOnlyWhenNothingIsLeft) {
  // Earth offers more than eleven tiles to dig inside the first radius, so the cap ends the
  // marking and the radius stays at 5.
  RivalWorld w(TileKind::Earth);
  parked_state(w.game, 2)->mana = 0.0f;
  think(w);
  EXPECT_EQ(marks_of(w.game, Side::Rival1), 11u);
  EXPECT_EQ(w.rival().radius, 5);

  // Rock can't be dug, so a think finds nothing to mark and widens the radius by two: 5 to 7, then
  // 9.
  RivalWorld bare(TileKind::Rock);
  parked_state(bare.game, 2)->mana = 0.0f;
  think(bare);
  EXPECT_EQ(marks_of(bare.game, Side::Rival1), 0u);
  EXPECT_EQ(bare.rival().radius, 7);
  think(bare);
  EXPECT_EQ(bare.rival().radius, 9);
}

TEST(EconomyAi, OneGameplayDrawPerThink) {
  RivalWorld w(TileKind::Rock);
  parked_state(w.game, 2)->mana = 0.0f;
  const std::uint32_t before = w.game.rng;
  w.rival().think_t = 0.5f;
  w.as_rival([&] { rival_think(w.game, 0); });
  EXPECT_EQ(w.game.rng, before);  // not yet time
  think(w);
  // rand_float advances the state it is given, so once ends up exactly one draw past before, and r
  // is the value the rival must have drawn. With r between 0 and 1 the next wait lies between
  // about 2.76 and 3.74 seconds.
  std::uint32_t once = before;
  const float r = rand_float(once);
  EXPECT_EQ(w.game.rng, once);
  EXPECT_FLOAT_EQ(w.rival().think_t, (0.85f + 0.3f * r) * 3.25f);
}

// An open floor between the two cores, the rival's army standing at home.
struct AttackCase {
  const char* what;
  std::uint8_t difficulty;
  float time;
  int rival_ogres;
  int player_ogres;
  bool intruder;
  bool attacks;
};

TEST(EconomyAi, AttacksOnlyAfterItsTimeWithMoreThanThreeCreaturesAndEnoughStrength) {
  // Each row turns on one condition. Difficulty 2 allows attacks from 430 s, and three creatures
  // are too few where four will do. Five ogres against five give a ratio of 1.0, which misses a
  // margin of 1.2 but meets one of 1.0.
  const AttackCase cases[] = {
      {"strong but too early", 2, 429.0f, 8, 0, false, false},
      {"at the hard attack time", 2, 430.0f, 8, 0, false, true},
      {"three creatures", 2, 1000.0f, 3, 0, false, false},
      {"four creatures", 2, 1000.0f, 4, 0, false, true},
      {"equal strength, margin 1.2", 1, 1000.0f, 5, 5, false, false},
      {"equal strength, margin 1.0", 0, 1000.0f, 5, 5, false, true},
      {"intruders at home", 2, 1000.0f, 8, 0, true, false},
  };
  for (const AttackCase& c : cases) {
    RivalWorld w(TileKind::Floor, c.difficulty);
    w.game.time = c.time;
    parked_state(w.game, 2)->mana = 0.0f;
    for (int i = 0; i < c.rival_ogres; ++i) w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2);
    for (int i = 0; i < c.player_ogres; ++i) w.add(CreatureKind::Ogre, 12.5f, 33.5f, 0);
    // This ogre stands 2.5 tiles west of the rival's centre, so defending must win over an attack
    // that eight ogres would otherwise start.
    if (c.intruder) w.add(CreatureKind::Ogre, RIVAL_X - 2.5f, RIVAL_Y + 0.5f, 0);
    think(w);
    EXPECT_EQ(w.rival().attacking, c.attacks) << c.what;
    EXPECT_EQ(w.rival().defending, c.intruder) << c.what;
    if (c.attacks) {
      const MasterState* m = parked_state(w.game, 2);
      ASSERT_TRUE(m->flag.has_value()) << c.what;
      const TileXY f = tile_xy(*m->flag);
      EXPECT_LE(std::abs(static_cast<int>(f.x) - 11), 4) << c.what;  // beside the player's Core centre
      EXPECT_GT(w.rival().army0, 0.0f) << c.what;
      EXPECT_TRUE(std::any_of(w.game.messages.begin(), w.game.messages.end(),
                              [](const Message& msg) { return msg.key == "msg.rival1_attack"; }))
          << c.what;
    }
  }
}

TEST(EconomyAi, AnAttackEndsWhenTheArmyFallsBelowFortyFivePercent) {
  RivalWorld w(TileKind::Floor, 2);
  w.game.time = 1000.0f;
  parked_state(w.game, 2)->mana = 0.0f;
  std::vector<std::size_t> army;
  // add returns the index into ents, kept here so that chosen ogres can be killed later.
  for (int i = 0; i < 6; ++i) army.push_back(w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2));
  think(w);
  ASSERT_TRUE(w.rival().attacking);
  // Two of six ogres remain, about 33 percent of the strength stored in army0 when the attack
  // began, which is under the 45 percent limit.
  for (int i = 0; i < 4; ++i) w.game.ents[army[i]].alive = false;  // a third of the army is left
  think(w);
  EXPECT_FALSE(w.rival().attacking);
  EXPECT_FALSE(parked_state(w.game, 2)->flag.has_value());
}

TEST(EconomyAi, NoSideToGoForMeansNoAttackAndNoTunnel) {
  RivalWorld w(TileKind::Earth, 2);
  w.game.time = 1000.0f;
  // Side 0 is the only opponent here. Listing it as out leaves no target, although the time and
  // the six ogres would allow an attack.
  w.game.out_sides.push_back(0);
  for (int i = 0; i < 6; ++i) w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2);
  parked_state(w.game, 2)->mana = 0.0f;
  parked_state(w.game, 2)->gold = 100000.0f;  // no ore tunnel either
  think(w);
  EXPECT_FALSE(w.rival().attacking);
  // Only the dig square's eleven marks: nothing toward the west.
  EXPECT_EQ(marks_of(w.game, Side::Rival1), 11u);
}

TEST(EconomyAi, TalentPointsFollowTheFocusOrSpreadInOrder) {
  struct Case {
    std::optional<std::uint8_t> focus;
    int budget;
    std::array<std::uint8_t, 4> before;  // Builder, Warlord, Warlock, Merchant
    std::array<std::uint8_t, 4> after;
  };
  // The budget is the total of points earned, so levels already held count against it. In the
  // first row 6 - 4 leaves two points, but the focus stops at level 5 and one stays unspent.
  // Without a focus the order begins Warlord, Builder, Merchant, as budgets 1, 2 and 3 show.
  const Case cases[] = {
      {2, 6, {0, 0, 4, 0}, {0, 0, 5, 0}},
      {std::nullopt, 2, {0, 0, 0, 0}, {1, 1, 0, 0}},
      {std::nullopt, 1, {0, 0, 0, 0}, {0, 1, 0, 0}},
      {std::nullopt, 3, {0, 0, 0, 0}, {1, 1, 0, 1}},
      {std::nullopt, 20, {5, 5, 5, 0}, {5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock);
    w.rival().focus = c.focus;
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;
    m.talents.lv = c.before;
    // The threshold at index budget - 1 is just enough xp for that many points; a budget of zero
    // must not index the table.
    m.talents.xp = c.budget == 0 ? 0.0f : talent_thresholds()[static_cast<std::size_t>(c.budget - 1)];
    think(w);
    EXPECT_EQ(parked_state(w.game, 2)->talents.lv, c.after) << c.budget;
  }
}

TEST(EconomyAi, BuildSpotIsTheNearestOwnFloorRectangleMoreThanThreeAway) {
  RivalWorld w(TileKind::Rock);
  // The rival's start: floor from (66, 27) to (74, 35), the Core at (69..71, 30..32).
  w.as_rival([&] {
    // A 3 by 3 block at (68, 27) has its middle tile at (69, 28), about 3.16 from the centre (70,
    // 31). One column further east the distance is exactly 3, which is not enough.
    EXPECT_EQ(find_build_spot(w.game, RIVAL_X, RIVAL_Y, 3, 3), (TilePos{68, 27}));
    EXPECT_EQ(find_build_spot(w.game, RIVAL_X, RIVAL_Y, 4, 3), (TilePos{67, 27}));
    // The floor is exactly 9 by 9, but the Core occupies its middle.
    EXPECT_FALSE(find_build_spot(w.game, RIVAL_X, RIVAL_Y, 9, 9).has_value());
  });
}

TEST(EconomyAi, ReachIsFiveKingStepsFromOwnGround) {
  RivalWorld w(TileKind::Rock, 1, false);
  const std::vector<std::uint8_t> reach = territory_reach(w.game);
  // Own ground spans x 7..15 and y 27..35.
  EXPECT_TRUE(reach[tile_index(2, 22)]);
  // A king step may be diagonal, so (20, 40), five columns and five rows past the corner (15, 35),
  // is still reached. Column 21 would take six.
  EXPECT_TRUE(reach[tile_index(20, 40)]);
  EXPECT_FALSE(reach[tile_index(21, 31)]);
  EXPECT_FALSE(reach[tile_index(11, 41)]);
  EXPECT_FALSE(reach[tile_index(1, 21)]);
}

TEST(EconomyAi, TowerSitesEdgeOwnGroundAwayFromTheCore) {
  RivalWorld w(TileKind::Floor, 1, false);
  // Column 15 is the last own column and four tiles from this centre, so it meets both conditions;
  // column 14 is exactly three away and fails.
  const TilePos c{11, 31};
  EXPECT_TRUE(tower_site(w.game, tile_index(15, 31), c));   // beside unowned floor
  EXPECT_FALSE(tower_site(w.game, tile_index(14, 31), c));  // within 3 of the core centre
  EXPECT_FALSE(tower_site(w.game, tile_index(16, 31), c));  // not own
}

}  // namespace
}  // namespace vt
