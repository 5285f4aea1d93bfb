#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "economy/ai/think.h"
#include "economy/rival.h"
#include "game/build.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"
#include "economy/rival_fixture.h"

namespace vt {
namespace {

using testing::RIVAL_X;
using testing::RIVAL_Y;
using testing::RivalWorld;

void heart_know_only(RivalWorld& w, std::initializer_list<std::size_t> tools) {
  std::vector<bool>& known = parked_state(w.game, 2)->known;
  known.assign(64, false);
  for (std::size_t t : tools) known[t] = true;
}

// The rival's towers: tile and level.
std::vector<std::pair<std::size_t, std::uint32_t>> heart_towers(const RivalWorld& w) {
  std::vector<std::pair<std::size_t, std::uint32_t>> out;
  for (const Tower& t : w.game.towers)
    if (!t.hero && w.game.map.t[t.tile].o == Side::Rival1) out.emplace_back(t.tile, t.level);
  return out;
}

std::int32_t heart_distance(std::size_t i) {
  const TileXY p = tile_xy(i);
  return std::max(std::abs(static_cast<std::int32_t>(p.x) - RIVAL_X), std::abs(static_cast<std::int32_t>(p.y) - RIVAL_Y));
}

// A foe come onto the own ground near the heart of a master that holds gold: an Arrow
// tower goes up on the own floor around the core, on the foe's side, and the wages stay
// paid. Rock all round, so that no edge of the dungeon takes the think step's other
// towers.
TEST(EconomyAiHeart, TowersRiseBesideTheCoreWhileFoesCloseOnIt) {
  struct Case {
    const char* what;
    float foe_dx;     // the foe's place west of the core centre
    float gold_over;  // gold beyond one tower and half again the wage bill
    bool foe_allied;
    bool tower_known;
    bool foe_on_own_ground;
    bool built;
  };
  const Case cases[] = {
      {"a foe within reach", -13.3f, 0.0f, false, true, true, true},  // 13.8 tiles off
      {"a foe just out of reach", -13.7f, 5000.0f, false, true, true, false},  // 14.2
      {"gold one short", -13.3f, -1.0f, false, true, true, false},
      {"an ally's creature", -13.3f, 5000.0f, true, true, true, false},
      {"the tower not learnt", -13.3f, 5000.0f, false, false, true, false},
      {"a foe on ground not the master's", -13.3f, 5000.0f, false, true, false, false},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock);
    // A corridor of the rival's own floor runs west from its start, where the foe stands.
    for (std::int32_t x = RIVAL_X - 16; x <= RIVAL_X - 5; ++x)
      w.game.map.t[tile_index(x, RIVAL_Y)] = Tile{.k = TileKind::Floor, .o = Side::Rival1};
    if (!c.foe_on_own_ground)
      w.game.map.t[pos_to_tile(RIVAL_X + c.foe_dx, RIVAL_Y + 0.5f)].o = Side::None;
    heart_know_only(w, c.tower_known ? std::initializer_list<std::size_t>{14} : std::initializer_list<std::size_t>{});
    w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2);  // wages to keep
    float wages = 0.0f;
    w.as_rival([&] { wages = wage_bill(w.game); });
    ASSERT_GT(wages, 0.0f);
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;
    m.gold = TOWER_COSTS.build[0] + 1.5f * wages + c.gold_over;
    if (c.foe_allied) {
      w.add(CreatureKind::Ogre, RIVAL_X + c.foe_dx, RIVAL_Y + 0.5f, 0);
      w.game.all_allied = true;
    } else {
      spawn_unit(w.game, CreatureKind::Knight, true, RIVAL_X + c.foe_dx, RIVAL_Y + 0.5f, 1);
    }
    w.think_now();
    const auto towers = heart_towers(w);
    ASSERT_EQ(towers.size(), c.built ? 1u : 0u) << c.what;
    if (!c.built) continue;
    const TileXY p = tile_xy(towers.front().first);
    EXPECT_LT(static_cast<std::int32_t>(p.x), RIVAL_X) << c.what;  // on the foe's side
    EXPECT_GE(heart_distance(towers.front().first), 2) << c.what;
    EXPECT_LE(heart_distance(towers.front().first), 5) << c.what;
    EXPECT_FALSE(tower_cuts_ground(w.game, towers.front().first)) << c.what;
  }
}

// Six towers around the heart are its ring: then the one nearest the foe is raised a
// level, and a tower beyond the ring does not count.
TEST(EconomyAiHeart, AFullRingIsRaisedALevelNearestTheFoe) {
  for (const bool far_tower : {false, true}) {
    RivalWorld w(TileKind::Rock);
    heart_know_only(w, {14});
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;
    m.gold = 100000.0f;
    spawn_unit(w.game, CreatureKind::Knight, true, RIVAL_X - 9.5f, RIVAL_Y + 0.5f, 1);
    w.game.map.t[tile_index(RIVAL_X - 10, RIVAL_Y)] = Tile{.k = TileKind::Floor, .o = Side::Rival1};
    // Five towers on the ring's east and south and a sixth either on its west edge or
    // a tile beyond it.
    for (const auto& [x, y] : {std::pair{RIVAL_X + 3, RIVAL_Y - 3}, std::pair{RIVAL_X + 3, RIVAL_Y + 3},
                              std::pair{RIVAL_X + 4, RIVAL_Y}, std::pair{RIVAL_X, RIVAL_Y + 4},
                              std::pair{RIVAL_X + 1, RIVAL_Y + 4}})
      w.game.map.t[tile_index(x, y)] = Tile{.k = TileKind::Floor, .o = Side::Rival1};
    const std::int32_t west = far_tower ? RIVAL_X - 6 : RIVAL_X - 4;
    w.game.map.t[tile_index(west, RIVAL_Y)] = Tile{.k = TileKind::Floor, .o = Side::Rival1};
    w.as_rival([&] {
      for (const auto& [x, y] : {std::pair{RIVAL_X + 3, RIVAL_Y - 3}, std::pair{RIVAL_X + 3, RIVAL_Y + 3},
                                std::pair{RIVAL_X + 4, RIVAL_Y}, std::pair{RIVAL_X, RIVAL_Y + 4},
                                std::pair{RIVAL_X + 1, RIVAL_Y + 4}, std::pair{west, RIVAL_Y}})
        build_tower(w.game, TowerKind::Arrow, x, y);
    });
    ASSERT_EQ(heart_towers(w).size(), 6u);
    w.think_now();
    const auto towers = heart_towers(w);
    if (far_tower) {
      EXPECT_EQ(towers.size(), 7u);
      continue;
    }
    ASSERT_EQ(towers.size(), 6u);
    for (const auto& [tile, level] : towers)
      EXPECT_EQ(level, tile == tile_index(west, RIVAL_Y) ? 2u : 1u) << tile_xy(tile).x << "," << tile_xy(tile).y;
  }
}

}  // namespace
}  // namespace vt
