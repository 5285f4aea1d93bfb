/*
 * Checks how much a slap hurts a unit, how a departing creature gives up its place, and how a
 * room's level turns into an efficiency factor. The first two build a small dungeon, spawn one
 * unit at index 0 and call the function directly, so no game step runs in between. The last works
 * on a plain list of levels.
 */
#include "game/leaving.h"

#include <gtest/gtest.h>

#include "dungeon_fixture.h"

namespace vt {
namespace leaving_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum TileKind;

TEST(GameLeaving, SlapDamage) {
  struct Case {
    float hp;
    bool shielded;
    bool survives;
    float hp_after;
  };
  const Case cases[] = {
      {20.0f, false, true, 5.0f},
      {15.0f, false, false, 0.0f},
      {8.0f, true, true, 0.5f},
      {7.0f, true, false, -0.5f},
  };
  // A slap takes 15 health, or 7.5 through a shield: 20 leaves 5, and a shielded 8 leaves 0.5.
  // Exactly 0 is already death, and health below 0 is kept as it is, so a shielded 7 ends at -0.5.
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    spawn_unit(game, CreatureKind::Kobold, false, 28.5f, 28.5f, 1);
    Ent& u = game.ents.back();
    u.hp = c.hp;
    u.shield = c.shielded ? 1.0f : 0.0f;
    slap_damage(game, 0);
    EXPECT_EQ(game.ents[0].alive, c.survives) << c.hp;
    EXPECT_FLOAT_EQ(game.ents[0].hp, c.hp_after) << c.hp;
    EXPECT_FLOAT_EQ(game.ents[0].flash, 0.15f);
  }
}

TEST(GameLeaving, LeaversWalkToThePortalOrVanish) {
  Game game = creature_dungeon();
  spawn_unit(game, CreatureKind::Bat, false, 30.5f, 27.5f, 1);
  Ent& bat = game.ents.back();
  bat.bed = tile_index(34, 25);
  // Claims store the unit's id plus 1, which leaves 0 free to mean unclaimed.
  game.map.t[tile_index(34, 25)].b = bat.id + 1;
  game.map.t[tile_index(35, 25)].r = bat.id + 1;
  start_leaving(game, 0);
  EXPECT_EQ(bat.job.kind, JobKind::Leave);
  ASSERT_FALSE(bat.path.empty());
  EXPECT_EQ(game.map.t[bat.path.back()].k, Portal);
  EXPECT_TRUE(bat.alive);

  // Walled in with water: flyers walk out too, so there is no way.
  for (std::int32_t x = 24; x <= 37; ++x) game.map.t[tile_index(x, 29)].k = Water;
  start_leaving(game, 0);
  EXPECT_FALSE(bat.alive);
  // Vanishing must clear both claims, or the tiles would stay taken by a dead unit.
  EXPECT_EQ(game.map.t[tile_index(34, 25)].b, 0u);
  EXPECT_EQ(game.map.t[tile_index(35, 25)].r, 0u);
  EXPECT_TRUE(game.messages.empty());
}

TEST(GameLeaving, RoomEfficiency) {
  const std::vector<std::uint8_t> levels = {1, 3, 0, 2};
  EXPECT_FLOAT_EQ(room_efficiency(levels, Floor), 1.0f);
  EXPECT_FLOAT_EQ(room_efficiency(levels, Treasury), 1.0f);
  // Each level above 1 adds a quarter: level 3 gives 1 + 2 * 0.25 = 1.5.
  EXPECT_FLOAT_EQ(room_efficiency(levels, Lair), 1.5f);
  EXPECT_FLOAT_EQ(room_efficiency(levels, Farm), 1.0f);  // level 0 counts as 1
  EXPECT_FLOAT_EQ(room_efficiency(levels, Training), 1.25f);
  EXPECT_FLOAT_EQ(room_efficiency(levels, Library), 1.0f);  // past the list
  EXPECT_FLOAT_EQ(room_efficiency({}, Lair), 1.0f);
}

}  // namespace
}  // namespace vt
