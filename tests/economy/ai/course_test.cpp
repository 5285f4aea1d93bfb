#include "economy/ai/course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "economy/ai/view.h"
#include "economy/rival.h"
#include "game/build.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/game_fixture.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "economy/rival_fixture.h"

namespace vt {
namespace {

using testing::RIVAL_X;
using testing::RIVAL_Y;
using testing::RivalWorld;

Tile& ground(RivalWorld& w, std::int32_t x, std::int32_t y) { return w.game.map.t[tile_index(x, y)]; }

std::uint32_t team_tiles(const Game& game, Side team) {
  return static_cast<std::uint32_t>(
      std::count_if(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) { return t.o == team; }));
}

// A master whose ground stays, grows by less than a step, grows by a step, or shrinks
// by a twentieth between two notes three minutes apart; one that grows by a step of
// ground with no creature and no gold, which wants income, not ground; and one that
// lost a twentieth and then wins a step back, growth counted from where its ground
// stood. A loss does not stop the clock: a master at war, losing ground and winning
// it back, was never stuck and never spent its gold. The ground alone is noted the
// same way (`note_ground`), but there more ground is ground, poor or not.
TEST(EconomyAiCourse, AMasterIsStuckWhenItHasNotGrownForThreeMinutesWhateverItLost) {
  struct Case {
    const char* what;
    std::int32_t tiles_gained;  // own Floor tiles added (negative: taken away)
    bool stuck;
    bool poor = false;          // no creature, no gold
    std::int32_t won_back = 0;  // own Floor tiles added after that note, before the next
    bool stuck_after = true;    // at the next note, a second later
  };
  const std::int32_t step = static_cast<std::int32_t>(GROWTH_STEP);
  const Case cases[] = {
      {"no change", 0, true},
      {"less than a step", step - 1, true},
      {"a step", step, false, false, 0, false},
      {"a twentieth lost", -5, true},
      {"a twentieth lost, then a step won back", -5, true, false, step, false},
      {"a twentieth lost, then less than a step won back", -5, true, false, step - 1, true},
      {"a step, poor and alone", step, true, true},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Earth);
    w.as_rival([&] {
      Game& g = w.game;
      Rival& r = w.rival();
      g.time = 10.0f;
      EXPECT_FALSE(note_progress(g, r)) << c.what;  // the first note counts as growth
      EXPECT_FALSE(note_ground(g, r)) << c.what;
      EXPECT_EQ(r.grown_tiles, team_tiles(g, Side::Rival1)) << c.what;
      ASSERT_GE(20 * 5, static_cast<std::int32_t>(r.grown_tiles)) << "five tiles are a twentieth or more";
      g.time += STUCK_SECONDS;
      if (c.poor) {
        g.gold = 0.0f;
        std::erase_if(g.ents, [](const Ent& u) { return is_own_creature(u); });
        ASSERT_GT(ai::next_plan_cost(g), 0.0f) << "the plan has a room left to pay";
      }
      const std::int32_t n = std::abs(c.tiles_gained);
      // The start's own tiles lie around (RIVAL_X, RIVAL_Y); new ones in rows below it,
      // lost ones taken from its top rows.
      for (std::int32_t k = 0, x = 2, y = 50; k < n; ++k, ++x) {
        if (c.tiles_gained > 0) {
          ground(w, x, y) = Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f};
        } else {
          for (std::size_t i = 0; i < g.map.t.size(); ++i)
            if (g.map.t[i].o == Side::Rival1) {
              g.map.t[i].o = Side::None;
              break;
            }
        }
      }
      EXPECT_EQ(note_progress(g, r), c.stuck) << c.what;
      EXPECT_EQ(note_ground(g, r), c.stuck && !c.poor) << c.what << ": ground alone";
      for (std::int32_t k = 0, x = 2; k < c.won_back; ++k, ++x)
        ground(w, x, 52) = Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f};
      g.time += 1.0f;
      EXPECT_EQ(note_progress(g, r), c.stuck_after) << c.what;
      EXPECT_EQ(note_ground(g, r), c.stuck_after && !c.poor) << c.what << ": ground alone";
    });
  }
}

// Own ground west of a grove, a portal east of it: a way that must end in claimed
// ground goes round the grove, where a walk goes straight through.
TEST(EconomyAiCourse, AClaimingWayGoesRoundAGrove) {
  RivalWorld w(TileKind::Earth, 1, false);
  for (std::int32_t x = 30; x <= 40; ++x) ground(w, x, 30) = Tile{.k = TileKind::Floor, .o = Side::Player, .h = 3.0f};
  for (std::int32_t y = 26; y <= 34; ++y)
    for (std::int32_t x = 41; x <= 43; ++x) ground(w, x, y) = Tile{.k = TileKind::Grove, .h = 3.0f};
  ground(w, 44, 30) = Tile{.k = TileKind::Portal, .h = 3.0f};
  Rival record;
  const ai::View v = testing::view_with(w.game, record, std::vector<std::uint8_t>(w.game.map.t.size(), 0));
  const auto portal = [&](std::size_t i) { return i == tile_index(44, 30); };
  const auto grove = [&](std::size_t i) { return w.game.map.t[i].k == TileKind::Grove; };
  const std::optional<Path> walk = find_way(v, tile_index(30, 30), false, false, portal);
  const std::optional<Path> claim = find_way(v, tile_index(30, 30), true, false, portal);
  ASSERT_TRUE(walk && claim);
  EXPECT_TRUE(std::any_of(walk->begin(), walk->end(), grove));
  EXPECT_TRUE(std::none_of(claim->begin(), claim->end(), grove));
}

// Own ground on the west bank of a lava river three tiles wide, ore on the east bank:
// the way crosses the river, and working it bridges it from the own bank, tile after
// tile, as far as the gold pays; a crossing it cannot finish waits for more gold.
TEST(EconomyAiCourse, AWayOverLavaIsBridgedFromTheOwnBankAsFarAsTheGoldPays) {
  struct Case {
    float gold;
    std::int32_t bridged;  // tiles of the river bridged
  };
  for (const Case c : {Case{225.0f, 3}, Case{150.0f, 2}, Case{74.0f, 0}}) {
    RivalWorld w(TileKind::Rock, 1, false);
    for (std::int32_t x = 30; x <= 33; ++x) ground(w, x, 30) = Tile{.k = TileKind::Floor, .o = Side::Player, .h = 3.0f};
    for (std::int32_t x = 34; x <= 36; ++x) ground(w, x, 30) = Tile{.k = TileKind::Lava, .h = 3.0f};
    ground(w, 37, 30) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    w.game.gold = c.gold;
    Rival record;
    ai::View v = testing::view_with(w.game, record, std::vector<std::uint8_t>(w.game.map.t.size(), 0));
    const std::optional<Path> way =
        find_way(v, tile_index(30, 30), false, false, [](std::size_t i) { return i == tile_index(37, 30); });
    ASSERT_TRUE(way) << c.gold;
    EXPECT_EQ(work_way(v, tile_index(30, 30), *way), c.bridged == 3) << c.gold;
    for (std::int32_t x = 34; x <= 36; ++x) {
      const bool bridged = x - 34 < c.bridged;
      EXPECT_EQ(ground(w, x, 30).k, bridged ? TileKind::LavaBridge : TileKind::Lava) << c.gold << " " << x;
      EXPECT_EQ(ground(w, x, 30).o, bridged ? Side::Player : Side::None) << c.gold << " " << x;
    }
    EXPECT_EQ(ground(w, 37, 30).m, c.bridged == 3) << c.gold;  // the ore past the river is dug
  }
}

// A stuck master without income, its start walled by rock, ore across a river three
// tiles wide east of it, a tree down an earth passage south. Without wood for the
// bridges its Workers fell the tree first; with the wood but no gold it sells a room
// tile it can spare and bridges the river in one go; with nothing to sell it waits.
// Where a beast guards the bank, its army is sent there first and nothing is sold:
// the bridge waits for the army, and the gold would go on wages meanwhile.
TEST(EconomyAiCourse, APoorMasterFellsTreesAndSellsRoomTilesToBridgeItsWayToOre) {
  struct Case {
    const char* what;
    float wood;
    bool lair;
    bool tree_marked, bridged;
    bool guard = false;
  };
  const Case cases[] = {
      {"no wood", 0.0f, true, true, false},
      {"wood, a room to sell", 6.0f, true, false, true},
      {"wood, nothing to sell", 6.0f, false, false, false},
      {"wood, a room to sell, a beast at the bank", 6.0f, true, false, false, true},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock, 1, false);
    Game& g = w.game;
    // The start's own floor spans x 7..15, y 27..35, the core at (10..12, 30..32).
    if (c.lair) {
      g.gold = 2000.0f;
      build_room(g, ROOM_LAIR, 7, 33, 10, 35);
      ASSERT_GT(g.counts[ROOM_LAIR], 1u) << c.what;
    }
    const std::uint64_t lair = g.counts[ROOM_LAIR];
    g.gold = 0.0f;
    g.mana = 0.0f;
    g.wood = c.wood;
    for (std::int32_t x = 16; x <= 18; ++x) ground(w, x, 31) = Tile{.k = TileKind::Water, .h = 3.0f};
    ground(w, 19, 31) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 500};
    ground(w, 13, 36) = Tile{.k = TileKind::Earth, .h = 3.0f};
    ground(w, 13, 37) = Tile{.k = TileKind::Earth, .h = 3.0f};
    ground(w, 13, 38) = Tile{.k = TileKind::Tree, .h = 3.0f};
    std::vector<std::uint8_t> guarded(g.map.t.size(), 0);
    std::optional<std::size_t> beast;
    if (c.guard) {
      beast = w.add(CreatureKind::CaveBear, 14.5f, 28.5f, 0);
      g.ents[*beast].side = SIDE_WILD;
      for (int k = 0; k < 4; ++k) w.add(CreatureKind::Ogre, 8.5f + static_cast<float>(k), 27.5f, 0);
      guarded[tile_index(16, 31)] = 1;
    }
    Rival record;
    record.core = {10, 30};
    ai::View v = testing::view_with(g, record, guarded);
    change_course(v, tile_index(15, 31));
    EXPECT_EQ(g.flag.has_value(), c.guard) << c.what;
    EXPECT_EQ(ground(w, 13, 38).m, c.tree_marked) << c.what;
    EXPECT_EQ(ground(w, 13, 36).m, c.tree_marked) << c.what;
    for (std::int32_t x = 16; x <= 18; ++x)
      EXPECT_EQ(ground(w, x, 31).k, c.bridged ? TileKind::Bridge : TileKind::Water) << c.what << " " << x;
    EXPECT_EQ(ground(w, 19, 31).m, c.bridged) << c.what;
    EXPECT_EQ(g.counts[ROOM_LAIR], c.bridged ? lair - 1 : lair) << c.what;  // one tile paid the river
  }
}

// Ore this master marked is income under way where its Workers can walk to it: a stuck
// master sends them after no further ore until it is dug. Ore beyond a knight that
// hunts round it is no income: the master seeks other ore, on a way that keeps off the
// knight's ground as the Workers do, and marks none where only such a way leads.
TEST(EconomyAiCourse, AStuckMasterSeeksFurtherOreOnlyWhenItsWorkersCannotReachTheOreItMarked) {
  struct Case {
    const char* what;
    bool marked;  // silver marked beside the own ground, at its west end (the door is east)
    std::optional<std::pair<float, float>> knight;  // where a knight roams
    bool far_marked;  // the gold at (30, 31)
  };
  const Case cases[] = {
      {"ore marked", true, std::nullopt, false},
      {"none marked", false, std::nullopt, true},
      {"ore marked, a knight beside it", true, std::pair{4.5f, 31.5f}, true},
      {"none marked, a knight beside the far ore", false, std::pair{29.5f, 31.5f}, false},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Earth, 1, false);
    Game& g = w.game;
    g.gold = 0.0f;
    // The start's own floor spans x 7..15, y 27..35, the core at (10..12, 30..32).
    const std::size_t marked = tile_index(6, 31);
    if (c.marked) {
      Tile& near = g.map.t[marked];
      near = Tile{.k = TileKind::Silver, .h = 3.0f, .g = 500};
      near.m = true;
      near.mb = mark_code(Side::Player);
    }
    ground(w, 30, 31) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 500};
    if (c.knight) {
      // On floor of its own, open to nobody's ground: the knight hunts, nothing else.
      ground(w, static_cast<std::int32_t>(c.knight->first), static_cast<std::int32_t>(c.knight->second)) =
          Tile{.k = TileKind::Floor, .h = 3.0f};
      testing::place_unit(g, CreatureKind::Knight, true, c.knight->first, c.knight->second, SIDE_HEROES);
    }
    build_danger_mask(g);
    const std::vector<std::uint8_t> guarded(g.map.t.size(), 0);
    Rival record;
    record.core = {10, 30};
    ai::View v = testing::view_with(g, record, guarded);
    change_course(v, tile_index(15, 31));
    EXPECT_EQ(ground(w, 30, 31).m, c.far_marked) << c.what;
    const KeepOff hunted = hunted_ground_of(g, 0);
    for (std::size_t i = 0; i < g.map.t.size(); ++i) {
      if (g.map.t[i].m && i != marked) {
        EXPECT_FALSE(hunted.holds(i)) << c.what << ": a mark on the knight's ground";
      }
    }
  }
}

// A poor stuck master's way to far ore crosses the reinforced wall round its ground:
// the wall is marked with the rest of the way, whoever owns it. Workers reinforce walls
// without owning them, and a way that skipped such a wall left its marks beyond it out
// of the Workers' reach, and the master at its start for good.
TEST(EconomyAiCourse, AWayToOreOpensTheReinforcedWallRoundTheGround) {
  for (const Side owner : {Side::None, Side::Player}) {
    RivalWorld w(TileKind::Earth, 1, false);
    Game& g = w.game;
    g.gold = 0.0f;
    std::int32_t edge = 10;
    while (ground(w, edge + 1, 31).o == Side::Player) ++edge;
    for (std::int32_t y = 2; y < 62; ++y) {  // every way east crosses the wall
      Tile& wall = ground(w, edge + 1, y);
      wall = Tile{.k = TileKind::Earth, .o = owner, .h = 3.0f};
      wall.rf = true;
    }
    ground(w, 30, 31) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 500};
    const std::vector<std::uint8_t> guarded(g.map.t.size(), 0);
    Rival record;
    record.core = {10, 30};
    ai::View v = testing::view_with(g, record, guarded);
    change_course(v, tile_index(15, 31));
    std::size_t wall_marks = 0;
    for (std::int32_t y = 2; y < 62; ++y) wall_marks += ground(w, edge + 1, y).m ? 1 : 0;
    EXPECT_EQ(wall_marks, 1u) << static_cast<int>(owner);
    EXPECT_TRUE(ground(w, 30, 31).m) << static_cast<int>(owner);
  }
}

// A stuck master opens its own reinforced wall where floor nobody owns lies behind it,
// so that its Workers claim that floor through the opening; a wall with earth behind,
// with floor foes guard, or beside own floor its Workers cannot walk to stays shut.
TEST(EconomyAiCourse, AStuckMasterOpensItsOwnWallToFloorNobodyOwns) {
  enum class Wall { ToOpenFloor, ToEarth, ToGuardedFloor, FromAnIsland };
  for (const Wall wall_case : {Wall::ToOpenFloor, Wall::ToEarth, Wall::ToGuardedFloor, Wall::FromAnIsland}) {
    RivalWorld w(TileKind::Earth, 1, false);
    Game& g = w.game;
    g.gold = 10000.0f;  // rich: no way to ore is sought
    std::int32_t edge = 10, y = 30;
    while (ground(w, edge + 1, y).o == Side::Player) ++edge;
    if (wall_case == Wall::FromAnIsland) {  // one own floor tile amid earth, far from the start
      edge = 40;
      y = 40;
      ground(w, edge, y) = Tile{.k = TileKind::Floor, .o = Side::Player, .h = 3.0f};
    }
    Tile& wall = ground(w, edge + 1, y);
    wall = Tile{.k = TileKind::Earth, .h = 3.0f};
    wall.rf = true;
    ground(w, edge + 2, y) = Tile{.k = wall_case == Wall::ToEarth ? TileKind::Earth : TileKind::Floor, .h = 3.0f};
    std::vector<std::uint8_t> guarded(g.map.t.size(), 0);
    guarded[tile_index(edge + 2, y)] = wall_case == Wall::ToGuardedFloor ? 1 : 0;
    Rival record;
    record.core = {10, 30};
    ai::View v = testing::view_with(g, record, guarded);
    change_course(v, tile_index(15, 31));
    EXPECT_EQ(wall.m && wall.mb == mark_code(Side::Player), wall_case == Wall::ToOpenFloor) << static_cast<int>(wall_case);
  }
}

// A master that dug out its dig square to the table's limit (own floor 16 tiles round
// its core, earth beyond, no ore anywhere) and has no gold: stuck, it widens the square
// and marks the earth past it, which its Workers dig and claim; not stuck, it waits,
// unless its gold cannot pay one round of its wages (three Ogres: 450) and it has no
// ore left to mark, or only ore its Workers cannot walk to past a knight: no income is
// coming, earth to dig or not. A rich master whose rooms grow is not stuck, but when
// its ground has stood still for three minutes it widens the square all the same.
TEST(EconomyAiCourse, AStuckMasterWidensItsDugOutDigSquareHoweverPoor) {
  struct Case {
    const char* what;
    bool stuck;
    int ogres;
    float gold;
    TileKind left;  // one tile left in the square, which it marks (Floor: none)
    bool widens;
    bool raided = false;        // the ore left is marked already, and a knight hunts round it
    bool ground_still = false;  // its rooms grew lately, its ground not for three minutes
  };
  const Case cases[] = {
      {"stuck", true, 0, 0.0f, TileKind::Floor, true},
      {"growing, no creature", false, 0, 0.0f, TileKind::Floor, false},
      {"growing, wages unpaid", false, 3, 449.0f, TileKind::Floor, true},
      {"growing, wages in hand", false, 3, 450.0f, TileKind::Floor, false},
      {"growing, wages unpaid, earth left to dig", false, 3, 0.0f, TileKind::Earth, true},
      {"growing, wages unpaid, ore left to dig", false, 3, 0.0f, TileKind::Gold, false},
      {"growing, wages unpaid, its ore marked beyond a knight", false, 3, 0.0f, TileKind::Gold, true, true},
      {"rooms growing, rich, ground standing still", false, 3, 9000.0f, TileKind::Floor, true, false, true},
      {"rooms growing, rich, ground standing still, ore left to dig", false, 3, 9000.0f, TileKind::Gold, true, false,
       true},
      {"rooms and ground growing, rich, ore left to dig", false, 3, 9000.0f, TileKind::Gold, false},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Earth);
    Game& g = w.game;
    for (Tile& t : g.map.t)
      if (kind_in(ORE_KINDS, t.k)) t = Tile{.k = TileKind::Earth, .h = 3.0f};
    for (std::int32_t y = RIVAL_Y - 16; y <= RIVAL_Y + 16; ++y)
      for (std::int32_t x = RIVAL_X - 16; x <= RIVAL_X + 16; ++x)
        if (ground(w, x, y).k == TileKind::Earth) ground(w, x, y) = Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f};
    if (c.left != TileKind::Floor) ground(w, RIVAL_X + 10, RIVAL_Y) = Tile{.k = c.left, .h = 3.0f, .g = 500};
    if (c.raided) {
      ground(w, RIVAL_X + 10, RIVAL_Y).m = true;
      ground(w, RIVAL_X + 10, RIVAL_Y).mb = mark_code(Side::Rival1);
      testing::place_unit(g, CreatureKind::Knight, true, RIVAL_X + 9.5f, RIVAL_Y + 0.5f, SIDE_HEROES);
    }
    for (int k = 0; k < c.ogres; ++k) w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2);
    Rival& r = w.rival();
    r.radius = rival_tables(r.difficulty).dig_radius_limit;
    r.grown_tiles = team_tiles(g, Side::Rival1);
    g.time = STUCK_SECONDS + 10.0f;
    r.grown_t = c.stuck ? 5.0f : g.time - 1.0f;
    r.ground_tiles = r.grown_tiles;
    r.ground_t = c.stuck || c.ground_still ? 5.0f : g.time - 1.0f;
    for (int k = 0; k < 3; ++k) {
      parked_state(g, 2)->gold = c.gold;
      w.think_now();
    }
    std::size_t beyond = 0;
    for (std::size_t i = 0; i < g.map.t.size(); ++i) {
      const TileXY p = tile_xy(i);
      const std::int64_t d = std::max(std::abs(static_cast<std::int64_t>(p.x) - RIVAL_X),
                                      std::abs(static_cast<std::int64_t>(p.y) - RIVAL_Y));
      if (g.map.t[i].m && g.map.t[i].mb == mark_code(Side::Rival1) && d == 17) ++beyond;
    }
    EXPECT_EQ(beyond > 0, c.widens) << c.what;
  }
}

// The square widens past 48 tiles: a stuck master whose own floor runs 58 tiles west of
// its core, with rock all round it within 49 and earth beyond, digs that far earth.
TEST(EconomyAiCourse, AStuckMastersSquareWidensAsFarAsItsGroundRuns) {
  RivalWorld w(TileKind::Earth);
  Game& g = w.game;
  for (std::int32_t y = 2; y < 62; ++y)
    for (std::int32_t x = 2; x < 94; ++x) {
      Tile& t = ground(w, x, y);
      const bool near = std::max(std::abs(x - RIVAL_X), std::abs(y - RIVAL_Y)) <= 49;
      if (kind_in(ORE_KINDS, t.k) || (near && t.k == TileKind::Earth)) t = Tile{.k = TileKind::Rock, .h = 1000.0f};
    }
  for (std::int32_t x = RIVAL_X - 58; x < RIVAL_X; ++x)
    if (ground(w, x, RIVAL_Y).o != Side::Rival1) ground(w, x, RIVAL_Y) = Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f};
  parked_state(g, 2)->gold = 0.0f;
  Rival& r = w.rival();
  r.radius = 48;
  r.grown_tiles = team_tiles(g, Side::Rival1);
  g.time = STUCK_SECONDS + 10.0f;
  r.grown_t = 5.0f;
  for (int k = 0; k < 3; ++k) w.think_now();
  std::size_t far_marks = 0;
  for (std::int32_t y = 2; y < 62; ++y)
    for (std::int32_t x = 2; x < RIVAL_X - 49; ++x) {
      const Tile& t = ground(w, x, y);
      if (t.m && t.mb == mark_code(Side::Rival1)) ++far_marks;
    }
  EXPECT_GT(far_marks, 0u) << "radius " << r.radius;
}

// A master whose start lies in a wood (trees or mushrooms all round, no earth, no ore)
// fells what stands beside its own floor once it is stuck, and the felled ground is
// floor to claim; not stuck, it marks nothing there. The wood beside a path of floor
// nobody owns, leading north from its ground, waits: felled, it would leave floor
// nobody can claim yet.
TEST(EconomyAiCourse, AStuckMasterFellsTheWoodRoundItsGround) {
  for (const TileKind wood : {TileKind::Tree, TileKind::Mushroom}) {
    for (const bool stuck : {true, false}) {
      RivalWorld w(wood);
      Game& g = w.game;
      for (std::int32_t y = RIVAL_Y - 14; y < RIVAL_Y; ++y)
        if (ground(w, RIVAL_X, y).o != Side::Rival1) ground(w, RIVAL_X, y) = Tile{.k = TileKind::Floor, .h = 3.0f};
      parked_state(g, 2)->gold = 0.0f;
      Rival& r = w.rival();
      r.radius = 14;
      r.grown_tiles = team_tiles(g, Side::Rival1);
      g.time = STUCK_SECONDS + 10.0f;
      r.grown_t = stuck ? 5.0f : g.time - 1.0f;
      w.think_now();
      std::size_t felled = 0, off_the_ground = 0;
      for (std::size_t i = 0; i < g.map.t.size(); ++i) {
        const Tile& t = g.map.t[i];
        if (t.k != wood || !t.m || t.mb != mark_code(Side::Rival1)) continue;
        ++felled;
        const TileXY p = tile_xy(i);
        const bool beside_own = std::any_of(DIRS4.begin(), DIRS4.end(), [&](Dir d) {
          const Tile& n = ground(w, static_cast<std::int32_t>(p.x) + d.dx, static_cast<std::int32_t>(p.y) + d.dy);
          return n.o == Side::Rival1 && is_walkable_tile(n);
        });
        if (!beside_own) ++off_the_ground;
      }
      EXPECT_EQ(felled > 0, stuck) << static_cast<int>(wood) << " " << stuck;
      EXPECT_EQ(off_the_ground, 0u) << static_cast<int>(wood) << " " << stuck;
    }
  }
}

// A beast guards the way to ore: with an army the master sends it there with the rally
// flag before its Workers; without one the way waits, and so it does while the beast
// stands walled in by rock, where the army could never walk to it.
TEST(EconomyAiCourse, GuardsOnAWayAreFoughtByTheArmyFirst) {
  struct Case {
    int ogres;
    bool walled_in;
    bool fought;
  };
  for (const Case c : {Case{4, false, true}, Case{3, false, false}, Case{4, true, false}}) {
    const int ogres = c.ogres;
    RivalWorld w(TileKind::Floor, 1, false);
    const std::size_t beast = w.add(CreatureKind::CaveBear, 45.5f, 30.5f, 0);
    w.game.ents[beast].side = SIDE_WILD;
    if (c.walled_in)
      for (std::int32_t y = 29; y <= 31; ++y)
        for (std::int32_t x = 44; x <= 46; ++x)
          if (x != 45 || y != 30) ground(w, x, y) = Tile{.k = TileKind::Rock, .h = 1000.0f};
    for (int k = 0; k < ogres; ++k) w.add(CreatureKind::Ogre, 12.5f + static_cast<float>(k), 33.5f, 0);
    std::vector<std::uint8_t> guarded(w.game.map.t.size(), 0);
    for (std::int32_t y = 2; y <= 61; ++y)  // a band across the map: no way round
      for (std::int32_t x = 40; x <= 50; ++x) guarded[tile_index(x, y)] = 1;
    ground(w, 52, 30) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    const auto ore = [](std::size_t i) { return i == tile_index(52, 30); };
    Rival record;
    ai::View v = testing::view_with(w.game, record, guarded);
    EXPECT_FALSE(find_way(v, tile_index(14, 30), false, false, ore)) << ogres;
    const std::optional<Path> way = find_way(v, tile_index(14, 30), false, true, ore);
    ASSERT_TRUE(way) << ogres;
    EXPECT_EQ(work_way(v, tile_index(14, 30), *way), c.fought) << ogres;
    const std::optional<std::uint64_t> flag =
        c.fought ? std::optional<std::uint64_t>(pos_to_tile(w.game.ents[beast].x, w.game.ents[beast].y)) : std::nullopt;
    EXPECT_EQ(w.game.flag, flag) << ogres;
    EXPECT_FALSE(ground(w, 52, 30).m) << ogres;  // the Workers wait behind the army
  }
}

// A poor master's way to ore crosses ground a walled-in beast guards, where its army
// cannot walk; a dearer way over lava keeps off that ground. The master takes the lava
// way and bridges it from its bank: holding to the guarded way, its flag would stand
// where the army never comes and no ore would ever come in. So too where a river
// beside the lava is the cheapest way and the master lacks the wood to bridge it: the
// dry way it seeks instead is held to the same test.
TEST(EconomyAiCourse, AWayWhoseGuardTheArmyCannotReachGivesWayToOneOffGuardedGround) {
  for (const bool river : {false, true}) {
    RivalWorld w(TileKind::Floor, 1, false);
    // Own floor in the west (x 14-29, y 57-61); east of it a corridor (y 57) through the
    // guarded band and, walled off from it by rock (y 58), a lava lake (y 59-61, or a
    // river along y 61) to a floor column (x 54) beside the ore.
    for (std::int32_t y = 57; y <= 61; ++y)
      for (std::int32_t x = 14; x <= 29; ++x) ground(w, x, y) = Tile{.k = TileKind::Floor, .o = Side::Player, .h = 3.0f};
    for (std::int32_t x = 30; x <= 53; ++x) {
      ground(w, x, 58) = Tile{.k = TileKind::Rock, .h = 1000.0f};
      for (std::int32_t y = 59; y <= 61; ++y)
        ground(w, x, y) = Tile{.k = river && y == 61 ? TileKind::Water : TileKind::Lava, .h = 3.0f};
    }
    ground(w, 55, 60) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    const std::size_t beast = w.add(CreatureKind::CaveBear, 45.5f, 55.5f, 0);
    w.game.ents[beast].side = SIDE_WILD;
    for (std::int32_t y = 54; y <= 56; ++y)
      for (std::int32_t x = 44; x <= 46; ++x)
        if (x != 45 || y != 55) ground(w, x, y) = Tile{.k = TileKind::Rock, .h = 1000.0f};
    for (int k = 0; k < 4; ++k) w.add(CreatureKind::Ogre, 15.5f + static_cast<float>(k), 58.5f, 0);
    std::vector<std::uint8_t> guarded(w.game.map.t.size(), 0);
    for (std::int32_t y = 2; y <= 57; ++y)
      for (std::int32_t x = 40; x <= 50; ++x) guarded[tile_index(x, y)] = 1;
    w.game.gold = 500.0f;
    w.game.wood = 0.0f;
    Rival record;
    record.radius = 60;  // the dig square widened already
    ai::View v = testing::view_with(w.game, record, guarded);
    change_course(v, tile_index(14, 58));
    EXPECT_FALSE(w.game.flag.has_value()) << river;
    std::int32_t bridged = 0;
    for (std::int32_t y = 59; y <= 61; ++y) bridged += ground(w, 30, y).k == TileKind::LavaBridge ? 1 : 0;
    EXPECT_EQ(bridged, 1) << river;
  }
}

}  // namespace
}  // namespace vt
