// The traps and doors end to end: ordered by the player, crated at the forge,
// carried and armed by Workers, left alone by a living rival, sprung by a Knight.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/traps.h"
#include "game/movement.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"
#include "../game/dungeon_fixture.h"

namespace vt {
namespace {

using CK = CreatureKind;
using testing::creature_dungeon;
using testing::place_unit;
using testing::run_until;

constexpr std::int32_t ROW = 31, SPIKES_X = 18, DOOR_X = 21;

struct EconomyTrapsScenario : ::testing::Test {
  Game game = creature_dungeon();
  EconomyTrapsScenario() {
    for (std::int32_t x = 24; x < 27; ++x) game.map.t[tile_index(x, 37)] = Tile{.k = TileKind::Forge, .o = Side::Player};
    // A corridor of the player's ground from the west into the dungeon.
    for (std::int32_t x = 12; x < 24; ++x) game.map.t[tile_index(x, ROW)] = Tile{.k = TileKind::Floor, .o = Side::Player};
    recount_rooms(game);
    place_unit(game, CK::Cogling, false, 25.5f, 36.5f);
    for (int i = 0; i < 3; ++i) place_unit(game, CK::Worker, false, 28.5f, 28.5f + static_cast<float>(i) * 0.5f);
    // A rival master alive, with an economy of its own that steps every tick.
    add_side(game, 2, 50, 50);
    game.rivals.emplace_back();
    game.rivals.back().side = 2;
  }
  const Trap* trap_at(std::int32_t x) const {
    for (const Trap& t : game.traps)
      if (t.tile == tile_index(x, ROW)) return &t;
    return nullptr;
  }
  bool armed(std::int32_t x) const { return trap_at(x) != nullptr && trap_at(x)->stage == TrapStage::Armed; }
};

TEST_F(EconomyTrapsScenario, OrderedCratedArmedAndSprungByAKnight) {
  const float wood = game.wood;
  step_game(game, {Command{act::Trap{TrapKind::Spikes, SPIKES_X, ROW}, 0, 0},
                   Command{act::Trap{TrapKind::WoodDoor, DOOR_X, ROW}, 1, 0}},
            1);
  EXPECT_FLOAT_EQ(game.wood, wood - 3.0f);
  ASSERT_EQ(game.traps.size(), 2u);

  ASSERT_TRUE(run_until(game, 240.0f, [&] { return armed(SPIKES_X) && armed(DOOR_X); }));
  EXPECT_EQ(game.traps.size(), 2u);  // the rival's steps dropped nothing
  for (const Trap& t : game.traps) EXPECT_EQ(t.side, 0);
  EXPECT_EQ(game.map.t[tile_index(DOOR_X, ROW)].k, TileKind::Door);

  // Armed timers advance once per tick, whatever the number of living sides.
  const float fired = trap_at(SPIKES_X)->fired;
  step_game(game, {}, 1);
  EXPECT_FLOAT_EQ(trap_at(SPIKES_X)->fired, fired + TICK);

  // Locked, the door stops the player's own units too.
  step_game(game, {Command{act::Trap{TrapKind::Spikes, DOOR_X, ROW}, 2, 0}}, 1);
  EXPECT_TRUE(trap_at(DOOR_X)->locked);
  const std::size_t own = place_unit(game, CK::Kobold, false, DOOR_X + 1.5f, ROW + 0.5f);
  game.ents[own].path = {tile_index(DOOR_X, ROW), tile_index(DOOR_X - 1, ROW)};
  EXPECT_FALSE(step_along_path(game, own, TICK));
  EXPECT_FLOAT_EQ(game.ents[own].x, DOOR_X + 1.5f);
  game.ents[own].alive = false;

  const std::size_t k = place_unit(game, CK::Knight, true, 12.5f, ROW + 0.5f, SIDE_HEROES);
  const std::uint32_t knight = game.ents[k].id;
  game.ents[k].hp = game.ents[k].max_hp = 2000.0f;
  auto knight_hp = [&] { return testing::unit_by_id(game, knight)->hp; };
  ASSERT_TRUE(run_until(game, 30.0f, [&] { return knight_hp() < 2000.0f; }));
  EXPECT_FLOAT_EQ(knight_hp(), 2000.0f - 45.0f);

  auto door_broken = [&] {
    return std::any_of(game.messages.begin(), game.messages.end(),
                       [](const Message& m) { return m.key == "msg.door_broken"; });
  };
  ASSERT_TRUE(run_until(game, 120.0f, door_broken));
  EXPECT_NE(game.map.t[tile_index(DOOR_X, ROW)].k, TileKind::Door);
}

}  // namespace
}  // namespace vt
