/*
 * Checks the life of a rival master: its placing, the repair of one without side state, its fall,
 * marches on its core and gifts to an ally. The player's side stays swapped in, so the rival's
 * gold and core hit points are read and written through parked_state, while the Rival entry holds
 * its place, difficulty and timers. Most tests set up one condition and call rival_upkeep or
 * march_on_target directly instead of running the world tick. Both must leave the player as the
 * current side.
 */
#include "economy/rival.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/ai/think.h"
#include "game/sides.h"
#include "game/world.h"
#include "rival_fixture.h"

namespace vt {
namespace rival_test {  // named: its helpers stay apart from other test files' in a batch

using testing::RIVAL_X;
using testing::RIVAL_Y;
using testing::RivalWorld;

// The alive check matters because fallen units can stay in the list with their side and kind
// unchanged.
std::size_t living_workers(const Game& game, std::uint8_t side) {
  return static_cast<std::size_t>(std::count_if(game.ents.begin(), game.ents.end(), [&](const Ent& u) {
    return u.alive && !u.hero && u.side == side && u.kind == CreatureKind::Worker;
  }));
}

// Searches the whole log, not just the last entry, so a test that expects a message to be absent
// has to clear the log first.
bool has_message(const Game& game, const std::string& key) {
  return std::any_of(game.messages.begin(), game.messages.end(), [&](const Message& m) { return m.key == key; });
}

TEST(EconomyRival, PlacedRivalGetsCorePortalStartGoldByDifficultyAndFourWorkers) {
  struct Case {
    std::uint8_t difficulty;
    float gold;
  };
  // Start gold is 1500 plus 1000 for each step of difficulty, but stops at 3500: difficulty 3 gets
  // no more than 2.
  for (const Case c : {Case{0, 1500.0f}, Case{1, 2500.0f}, Case{2, 3500.0f}, Case{3, 3500.0f}}) {
    RivalWorld w(TileKind::Earth, c.difficulty);
    ASSERT_EQ(w.game.rivals.size(), 1u);
    const Rival& r = w.rival();
    // The core is stored by its corner, one tile left of and above the centre: (69, 30) for the
    // centre (70, 31).
    EXPECT_EQ(r.core, (TilePos{RIVAL_X - 1, RIVAL_Y - 1}));
    EXPECT_EQ(r.difficulty, c.difficulty);
    EXPECT_TRUE(r.alive);
    const MasterState* m = parked_state(w.game, 2);
    // Stops this test before the pointer is read if the side has no parked state.
    ASSERT_NE(m, nullptr) << int(c.difficulty);
    EXPECT_EQ(m->gold, c.gold);
    EXPECT_EQ(m->mana, 150.0f);
    EXPECT_EQ(w.game.side, 0);
    EXPECT_EQ(living_workers(w.game, 2), 4u);
    EXPECT_EQ(w.game.map.t[tile_index(RIVAL_X, RIVAL_Y)].k, TileKind::Core);
    EXPECT_EQ(w.game.map.t[tile_index(RIVAL_X, RIVAL_Y)].o, Side::Rival1);
  }
}

TEST(EconomyRival, LoadedRivalWithoutSideStateGetsOneWithoutWorkersOnTheNextTick) {
  // The last argument keeps place_rival from running, so the entry pushed below has no side state
  // until the upkeep makes it. The start gold still follows the difficulty, but no Workers are
  // spawned.
  RivalWorld w(TileKind::Earth, 2, false);
  Rival r;
  r.side = 3;
  r.core = {60, 10};
  r.difficulty = 2;
  w.game.rivals.push_back(r);
  rival_upkeep(w.game);
  const MasterState* m = parked_state(w.game, 3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gold, 3500.0f);
  EXPECT_EQ(living_workers(w.game, 3), 0u);
  EXPECT_EQ(w.game.side, 0);
}

TEST(EconomyRival, FallenHeartRemovesItsUnitsSilentlyAndFreesItsGround) {
  RivalWorld w;
  w.add(CreatureKind::Ogre, RIVAL_X - 3.5f, RIVAL_Y + 0.5f, 2);
  // A mark of the rival far out, and one of the player's: only the rival's goes.
  Tile& far_mark = w.game.map.t[tile_index(40, 10)];
  // A mark carries its owner's code in mb apart from the tile's owner, so clearing the fallen
  // side's ground alone would not remove one out here.
  far_mark.m = true;
  far_mark.mb = mark_code(Side::Rival1);
  Tile& player_mark = w.game.map.t[tile_index(41, 10)];
  player_mark.m = true;
  player_mark.mb = mark_code(Side::Player);
  // The upkeep judges the fall by the core hit points in the parked state; the Rival entry's hp
  // only follows.
  parked_state(w.game, 2)->core_hp = 0.0f;
  const std::size_t fallen_before = w.game.hall.size();
  w.game.messages.clear();
  rival_upkeep(w.game);

  EXPECT_FALSE(w.rival().alive);
  EXPECT_EQ(w.rival().hp, 0.0f);
  EXPECT_TRUE(side_is_out(w.game, 2));
  // Covers the four Workers from the placing as well as the added Ogre.
  EXPECT_EQ(std::count_if(w.game.ents.begin(), w.game.ents.end(), [](const Ent& u) { return u.alive && u.side == 2; }), 0);
  EXPECT_TRUE(has_message(w.game, "msg.rival1_out"));
  EXPECT_FALSE(has_message(w.game, "msg.creature_died"));
  EXPECT_EQ(w.game.hall.size(), fallen_before);
  EXPECT_TRUE(w.game.memorials.empty());
  const Tile& core = w.game.map.t[tile_index(RIVAL_X, RIVAL_Y)];
  EXPECT_EQ(core.k, TileKind::Floor);
  EXPECT_EQ(core.o, Side::None);
  EXPECT_TRUE(std::none_of(w.game.map.t.begin(), w.game.map.t.end(), [](const Tile& t) { return t.o == Side::Rival1; }));
  EXPECT_FALSE(far_mark.m);
  EXPECT_TRUE(player_mark.m);
  // Once fallen, the upkeep passes the rival by.
  rival_upkeep(w.game);
  // A second upkeep must not list side 2 as out again.
  EXPECT_EQ(std::count(w.game.out_sides.begin(), w.game.out_sides.end(), 2), 1);
}

TEST(EconomyRival, MarchOnASideThatIsOutClearsTheTarget) {
  RivalWorld w;
  const std::size_t u = w.add(CreatureKind::Ogre, 40.5f, 30.5f, 0);
  w.game.ents[u].target = 2;
  w.game.out_sides.push_back(2);  // its core still has all its hit points
  EXPECT_FALSE(march_on_target(w.game, u, 0.02f));
  // The target is an optional because 0 is a valid side number: giving up means no value, not
  // zero.
  EXPECT_FALSE(w.game.ents[u].target.has_value());
}

TEST(EconomyRival, MarchersWalkToTheHeartAndStrikeIt) {
  RivalWorld w(TileKind::Floor);
  const std::size_t u = w.add(CreatureKind::Ogre, RIVAL_X - 6.5f, RIVAL_Y + 0.5f, 0, 3);
  w.game.ents[u].target = 2;
  const float hp0 = parked_state(w.game, 2)->core_hp;
  // Allows 1000 ticks of 0.02, that is 20 seconds, and stops at the first hit on the core.
  for (int t = 0; t < 50 * 20 && parked_state(w.game, 2)->core_hp == hp0; ++t) {
    Ent& e = w.game.ents[u];
    // No unit update runs here, so the loop counts down the strike and path timers itself.
    // Otherwise they would stay where march_on_target set them.
    e.cd -= 0.02f;
    e.repath -= 0.02f;
    ASSERT_TRUE(march_on_target(w.game, u, 0.02f));
  }
  EXPECT_LT(parked_state(w.game, 2)->core_hp, hp0);
  EXPECT_TRUE(next_to_side_home(w.game.map.t, pos_to_tile(w.game.ents[u].x, w.game.ents[u].y), 2));
  // A unit never marches on its own side.
  const std::size_t own = w.add(CreatureKind::Ogre, RIVAL_X - 6.5f, RIVAL_Y + 0.5f, 2);
  // Being handed its own side as a target must clear it, just as a side that is out does.
  w.game.ents[own].target = 2;
  EXPECT_FALSE(march_on_target(w.game, own, 0.02f));
  EXPECT_FALSE(w.game.ents[own].target.has_value());
}

TEST(EconomyRival, PartnerGiftsFillNeedySidesUpToTheirTreasuryRoom) {
  struct Case {
    float gold;
    float expect;  // the player's gold after the gift
  };
  // 2000 + 9 Treasury tiles x 500 = 6500 of room: a needy side gets 400.
  for (const Case c : {Case{100.0f, 500.0f}, Case{300.0f, 300.0f}, Case{299.0f, 699.0f}}) {
    RivalWorld w(TileKind::Earth, 1);
    w.game.lockstep = 0;
    w.game.all_allied = true;
    w.game.remote_sides = {2};
    w.game.gold = c.gold;
    // The timer is short enough to run out in this one upkeep. It then restarts at 60 whether or
    // not a gift was made.
    w.rival().gift_t = 0.02f;
    w.game.messages.clear();
    rival_upkeep(w.game);
    EXPECT_EQ(w.game.gold, c.expect) << c.gold;
    EXPECT_EQ(has_message(w.game, "msg.gold_received"), c.expect != c.gold) << c.gold;
    EXPECT_EQ(w.rival().gift_t, 60.0f);
  }
}

}  // namespace
}  // namespace vt
