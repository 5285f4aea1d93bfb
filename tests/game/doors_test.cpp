/*
 * Checks who may walk through a door and how the others break it down. Each case builds a fresh
 * pocket world, clears its units and makes a door from two halves joined by one tile index: the
 * tile's kind in the map, and a Trap that holds the hit points and the side. The first test calls
 * attack_door directly with chosen time steps, while the second lets step_along_path meet the door
 * as a unit walks.
 */
#include "game/doors.h"

#include <gtest/gtest.h>

#include "economy/traps.h"
#include "game/game_fixture.h"
#include "game/movement.h"
#include "game/sides.h"

namespace vt {
namespace {

using CK = CreatureKind;

TEST(GameDoors, BatteringRamsAndGiantsAndTheMagicDoorsZap) {
  struct Case {
    CK kind;
    TrapKind door;
    float multiplier;
  };
  const Case cases[] = {{CK::Ram, TrapKind::WoodDoor, 6.0f}, {CK::Giant, TrapKind::IronDoor, 3.0f},
                        {CK::Knight, TrapKind::MagicDoor, 1.0f}};
  for (const Case& c : cases) {
    Game game = new_game(testing::pocket_map(), 2);
    game.ents.clear();
    const std::uint64_t tile = tile_index(27, 27);
    game.map.t[tile].k = TileKind::Door;
    game.traps.push_back(Trap{.id = 90, .kind = c.door, .tile = tile, .stage = TrapStage::Armed,
                              .hp = 5000.0f});
    // Two attackers are needed to show that the delay between zaps is shared: b strikes right
    // after a and goes unhurt.
    const std::size_t a = testing::place_unit(game, c.kind, true, 26.5f, 27.5f, 1);
    const std::size_t b = testing::place_unit(game, c.kind, true, 26.5f, 28.0f, 1);
    const float blow = unit_damage(game.ents[a]) * c.multiplier;
    const float hp_a = game.ents[a].hp, hp_b = game.ents[b].hp;
    const float interval = unit_kind_info(c.kind).interval;
    EXPECT_TRUE(attack_door(game, a, tile, interval * 0.5f));  // not yet a blow
    EXPECT_FLOAT_EQ(game.traps[0].hp, 5000.0f);
    // The half interval before landed nothing and this call lands a single blow, so together with
    // b's the door loses exactly two.
    EXPECT_TRUE(attack_door(game, a, tile, interval));
    EXPECT_TRUE(attack_door(game, b, tile, interval));
    ASSERT_EQ(game.traps.size(), 1u);
    EXPECT_FLOAT_EQ(game.traps[0].hp, 5000.0f - 2.0f * blow);
    const bool magic = c.door == TrapKind::MagicDoor;
    EXPECT_FLOAT_EQ(game.ents[a].hp, hp_a - (magic ? 12.0f : 0.0f)) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(game.ents[b].hp, hp_b);  // one zap per 1.5 s
    // With 1 hit point left, the next blow takes away the Trap and turns the tile to Floor, after
    // which an attack finds no door and returns false.
    game.traps[0].hp = 1.0f;
    EXPECT_TRUE(attack_door(game, b, tile, interval));
    EXPECT_TRUE(game.traps.empty());
    EXPECT_EQ(game.map.t[tile].k, TileKind::Floor);
    EXPECT_EQ(game.messages.back().key, "msg.door_broken");
    EXPECT_FALSE(attack_door(game, b, tile, interval));
  }
}

TEST(GameDoors, OwnAndAlliedUnitsPassOthersBatter) {
  struct Case {
    const char* what;
    std::uint8_t door_side, unit_side;
    bool hero, allied, passes;
  };
  // The side number alone does not decide: a hero is stopped although its side equals the door's.
  // The third and fourth rows differ only in the alliance flag.
  const Case cases[] = {
      {"the player's own", 0, 0, false, false, true},
      {"a rival's own", 2, 2, false, false, true},
      {"a co-op partner at the player's door", 0, 2, false, true, true},
      {"a rival at the player's door", 0, 2, false, false, false},
      {"the player at a rival's door", 2, 0, false, false, false},
      {"a hero", 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    Game game = new_game(testing::pocket_map(), 2);
    game.ents.clear();
    add_side(game, 2, 40, 40);
    game.all_allied = c.allied;
    const std::uint64_t tile = tile_index(27, 27);
    game.map.t[tile].k = TileKind::Door;
    game.traps.push_back(Trap{.id = 90, .kind = TrapKind::WoodDoor, .tile = tile, .stage = TrapStage::Armed,
                              .hp = 400.0f, .side = c.door_side});
    const std::size_t u = testing::place_unit(game, CK::Ogre, c.hero, 26.5f, 27.5f, c.unit_side);
    // A hundred steps of 0.02 s give the unit two seconds to get from x = 26.5 into the door's
    // tile at 27. An empty path is refilled so that it keeps heading there.
    for (int i = 0; i < 100; ++i) {
      if (game.ents[u].path.empty()) game.ents[u].path = {tile};
      step_along_path(game, u, 0.02f);
    }
    EXPECT_EQ(pos_to_tile(game.ents[u].x, game.ents[u].y) == tile, c.passes) << c.what;
    // Passing and battering exclude each other: a unit let through leaves all 400 hit points, a
    // stopped one must have struck.
    EXPECT_EQ(game.traps.front().hp < 400.0f, !c.passes) << c.what;
  }
}

}  // namespace
}  // namespace vt
