#include "game/world_tick.h"

#include <gtest/gtest.h>

#include "economy/wood.h"
#include "game/fallen.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/step.h"
#include "game/wave_clock.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace world_tick_test {  // named: its using-declarations stay inside it in a batch

using enum CreatureKind;
using testing::place_unit;
using testing::pocket_map;

struct GameWorldTick : ::testing::Test {
  Game game = new_game(pocket_map(), 7);
  GameWorldTick() {
    game.gate_on = false;
    game.mission.reset();
  }
};

TEST_F(GameWorldTick, AWorldOfOnlySideZeroNeverSwaps) {
  world_tick(game);
  EXPECT_EQ(game.side, 0);
  EXPECT_TRUE(game.masters.empty());
  EXPECT_EQ(current_side(), 0);
}

TEST_F(GameWorldTick, TheLocalSideIsCurrentOnReturn) {
  add_side(game, 2, 10, 10);
  add_side(game, 3, 50, 50);
  game.local_side = 2;
  swap_in_side(game, 3);
  world_tick(game);
  EXPECT_EQ(game.side, 2);
}

TEST_F(GameWorldTick, WavesFollowTheMissionsWaveFlagAndLimit) {
  game.mission = MissionState{};
  game.mission->waves = true;
  game.mission->wave_limit = 3;
  const std::pair<std::uint32_t, bool> cases[] = {{0, true}, {2, true}, {3, false}, {7, false}};
  for (const auto& [wave, runs] : cases) {
    game.wave = wave;
    game.wave_timer = 100.0f;
    world_tick(game);
    EXPECT_EQ(game.wave_timer < 100.0f, runs) << wave;
  }
  game.mission->wave_limit = 0;
  game.wave = 50;
  game.wave_timer = 100.0f;
  world_tick(game);
  EXPECT_LT(game.wave_timer, 100.0f);
  game.mission->waves = false;
  game.wave_timer = 100.0f;
  world_tick(game);
  EXPECT_EQ(game.wave_timer, 100.0f);
}

TEST_F(GameWorldTick, TheDangerMaskMarksTwoTilesAroundFoesAndStopsAtTheMapEdge) {
  place_unit(game, Knight, true, 0.5f, 0.5f, 1);
  world_tick(game);
  std::size_t marked = 0;
  for (std::uint16_t b : game.danger) marked += (b & 1u) != 0;
  EXPECT_EQ(marked, 9u);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 3; ++x) EXPECT_TRUE(danger_near(game, tile_index(x, y), 0)) << x << "," << y;
  EXPECT_FALSE(danger_near(game, tile_index(3, 0), 0));
}

TEST_F(GameWorldTick, TheDangerMaskKeepsOneBitPerSide) {
  add_side(game, 2, 10, 10);
  place_unit(game, Kobold, false, 20.5f, 20.5f, 2);  // the rival's creature
  place_unit(game, Kobold, false, 40.5f, 40.5f, 0);  // the player's creature
  place_unit(game, Knight, true, 5.5f, 50.5f, 1);
  world_tick(game);
  EXPECT_TRUE(danger_near(game, tile_index(21, 22), 0));
  EXPECT_FALSE(danger_near(game, tile_index(21, 22), 2));
  EXPECT_TRUE(danger_near(game, tile_index(41, 42), 2));
  EXPECT_FALSE(danger_near(game, tile_index(41, 42), 0));
  EXPECT_TRUE(danger_near(game, tile_index(5, 50), 0));
  EXPECT_TRUE(danger_near(game, tile_index(5, 50), 2));

  // All masters allied: their creatures mark nothing, heroes still do.
  game.all_allied = true;
  world_tick(game);
  EXPECT_FALSE(danger_near(game, tile_index(21, 22), 0));
  EXPECT_FALSE(danger_near(game, tile_index(41, 42), 2));
  EXPECT_TRUE(danger_near(game, tile_index(5, 50), 2));
}

// A rival's Workers may not claim the player's ground near the player's creatures,
// but may claim it next to their own.
TEST_F(GameWorldTick, ClaimsRefuseGroundNearTheClaimersFoes) {
  add_side(game, 2, 10, 10);
  for (std::int32_t x = 24; x < 30; ++x) game.map.t[tile_index(x, 27)].o = Side::Player;
  game.map.t[tile_index(24, 28)] = Tile{.k = TileKind::Floor, .o = Side::Rival1};
  game.map.t[tile_index(29, 28)] = Tile{.k = TileKind::Floor, .o = Side::Rival1};
  place_unit(game, Kobold, false, 29.5f, 26.5f, 0);  // beside (29, 27)
  place_unit(game, Kobold, false, 24.5f, 26.5f, 2);  // beside (24, 27)
  world_tick(game);
  swap_in_side(game, 2);
  EXPECT_FALSE(can_claim(game, tile_index(29, 27), 0));
  EXPECT_TRUE(can_claim(game, tile_index(24, 27), 0));
  swap_in_side(game, 0);
}

// A rival master's Workers leave nobody's ground alone all round the home a wild
// beast guards, wherever the beast stands, and within a foe's tower's reach (6 tiles
// for an Arrow tower); a player's Workers are left to the player.
TEST_F(GameWorldTick, ARivalsClaimsLeaveTheGroundAroundAWildHomeAHeroAndAFoesTower) {
  add_side(game, 2, 10, 10);
  for (std::int32_t x = 4; x < 60; ++x) {
    game.map.t[tile_index(x, 10)] = Tile{.k = TileKind::Floor, .o = Side::Rival1};
    game.map.t[tile_index(x, 11)] = Tile{.k = TileKind::Floor};
  }
  const std::size_t dwarf = place_unit(game, Dwarf, false, 40.5f, 14.5f, SIDE_WILD);
  game.ents[dwarf].home = std::pair{40.5f, 11.5f};
  place_unit(game, Knight, true, 58.5f, 16.5f, SIDE_HEROES);  // a raid standing in its zone
  game.map.t[tile_index(20, 12)].o = Side::Player;
  Tower tower;
  tower.tile = tile_index(20, 12);
  game.towers.push_back(tower);
  struct Case {
    bool rival;
    std::int32_t x;
    bool claimable;
  };
  for (const Case c : {Case{true, 32, false}, Case{true, 48, false}, Case{true, 31, true}, Case{true, 49, true},
                       Case{true, 20, false}, Case{true, 25, false}, Case{true, 27, true}, Case{false, 40, true},
                       Case{false, 20, true}, Case{true, 50, false}, Case{true, 59, false}, Case{false, 52, true}}) {
    Rival rival;
    rival.side = 2;
    rival.alive = c.rival;
    game.rivals.assign(1, rival);
    world_tick(game);
    swap_in_side(game, 2);
    EXPECT_EQ(can_claim(game, tile_index(c.x, 11), 0).has_value(), c.claimable) << c.x << " " << c.rival;
    swap_in_side(game, 0);
  }
}

// A den's beasts fall upon a foe within 7 tiles of their home and chase it to 8 from
// there, wherever they stand: the ground they guard is the disc of 8 about the home,
// not a square about the beast. Placing a start keeps the wider square margin.
TEST_F(GameWorldTick, ADenGuardsTheDiscOfItsLeashWhereverItsBeastStrays) {
  const std::size_t beetle = place_unit(game, Beetle, false, 44.5f, 20.5f, SIDE_WILD);
  game.ents[beetle].home = std::pair{40.5f, 20.5f};
  build_danger_mask(game);
  std::vector<std::uint16_t> wide;
  fill_danger_mask(game, wide, DenGround::Wide);
  struct Case {
    const char* what;
    std::int32_t x, y;
    bool leash, wide;
  };
  const Case cases[] = {
      {"8 below the home", 40, 28, true, true},
      {"beside the beast", 46, 20, true, true},
      {"the square's corner, 8.5 from the home", 46, 26, false, true},
      {"7 from the beast, 11 from the home", 51, 20, false, true},
      {"9 from the home", 40, 29, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(guarded_near(game, tile_index(c.x, c.y), 0), c.leash);
    EXPECT_EQ(guarded_near(wide, tile_index(c.x, c.y), 0), c.wide);
  }
  // A home off its tile's centre (a save may hold one) is measured from itself: (27,
  // 44) lies 7.7 tiles from (20.9, 40.5), but 8.06 from the tile's centre.
  const std::size_t bear = place_unit(game, CaveBear, false, 20.9f, 40.5f, SIDE_WILD);
  game.ents[bear].home = std::pair{20.9f, 40.5f};
  build_danger_mask(game);
  EXPECT_TRUE(guarded_near(game, tile_index(27, 44), 0));
}

TEST_F(GameWorldTick, RevealsAgeAndDropInOrder) {
  game.reveals = {{1.0f, 1.0f, 0.03f}, {2.0f, 2.0f, 0.02f}, {3.0f, 3.0f, 5.0f}};
  world_tick(game);
  ASSERT_EQ(game.reveals.size(), 2u);
  EXPECT_EQ(game.reveals[0][0], 1.0f);
  EXPECT_EQ(game.reveals[1][0], 3.0f);
}

}  // namespace
}  // namespace vt
