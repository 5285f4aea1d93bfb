#include "game/units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "economy/personality.h"
#include "game/bosses.h"
#include "game/doors.h"
#include "game/rng.h"
#include "game/world.h"
#include "game_fixture.h"
#include "map/map_fixture.h"

namespace vt {
namespace {

TEST(GameUnits, SpawnValues) {
  Game game = new_game(testing::pocket_map(), 9);
  game.ents.clear();
  game.next_id = 1;
  std::uint32_t rng = game.rng;
  std::uint32_t id = spawn_unit(game, CreatureKind::Knight, false, 3.5f, 4.5f, 3);
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(game.next_id, 2u);
  const Ent& u = game.ents.back();
  EXPECT_FLOAT_EQ(u.hp, 182.0f);
  EXPECT_FLOAT_EQ(u.max_hp, 182.0f);
  EXPECT_EQ(u.name, 0xc5e69025u);
  std::uint32_t expected = rng;
  float u1 = rand_float(expected), u2 = rand_float(expected), u3 = rand_float(expected), u4 = rand_float(expected);
  EXPECT_EQ(game.rng, expected);
  EXPECT_FLOAT_EQ(u.think, u1);
  EXPECT_FLOAT_EQ(u.energy, 0.7f + 0.3f * u2);
  EXPECT_FLOAT_EQ(u.hunger, 0.3f * u3);
  EXPECT_FLOAT_EQ(u.anim, 10.0f * u4);
  EXPECT_FLOAT_EQ(u.dir, 1.5707964f);

  for (auto [kind, hero] : {std::pair{CreatureKind::Ram, false}, {CreatureKind::Trader, false},
                            {CreatureKind::Catapult, false}, {CreatureKind::Knight, true}}) {
    spawn_unit(game, kind, hero, 1, 1, 1);
    EXPECT_EQ(game.ents.back().name, 0u) << creature_kind_name(kind);
  }
}

// A document may ask for level 0; it once wrapped to a level of four billion.
TEST(GameUnits, LevelZeroSpawnsAtLevelOne) {
  Game game = new_game(testing::pocket_map(), 9);
  spawn_unit(game, CreatureKind::Knight, false, 3.5f, 4.5f, 0);
  const Ent zero = game.ents.back();
  spawn_unit(game, CreatureKind::Knight, false, 3.5f, 4.5f, 1);
  const Ent one = game.ents.back();
  EXPECT_EQ(zero.level, 1u);
  EXPECT_EQ(zero.max_hp, one.max_hp);
  EXPECT_EQ(unit_damage(zero), unit_damage(one));
}

TEST(GameUnits, DamageAndOwnership) {
  Ent u;
  u.kind = CreatureKind::Ogre;
  u.level = 1;
  u.gear = 5;
  EXPECT_FLOAT_EQ(unit_damage(u), 20.0f * 1.38f);
  u.level = 6;
  u.gear = 0;
  EXPECT_FLOAT_EQ(unit_damage(u), 1.6f * 20.0f);

  std::vector<Ent> units(3, u);
  units[1].alive = false;
  units[2].kind = CreatureKind::Worker;
  EXPECT_TRUE(is_own_creature(units[1]));  // life is not tested
  EXPECT_EQ(count_own_creatures(units), 1u);
}

TEST(GameUnits, PosToTileClampsAndSaturates) {
  set_map_size(64, 64);
  EXPECT_EQ(pos_to_tile(-3.2f, 1e12f), 63u * 64u);
  EXPECT_EQ(pos_to_tile(std::nanf(""), 2.9f), 2u * 64u);
  EXPECT_EQ(pos_to_tile(5.99f, 0.0f), 5u);
}

// Where a unit may stand: on a tile, 0 <= x < w. Values on the map are kept as they
// are, so that a world whose units never left the map plays exactly as before.
TEST(GameUnits, PlacesAreHeldOnTheMapsTiles) {
  Map map;
  map.w = 6;
  map.h = 1;
  const struct {
    float x, y, held_x, held_y;
  } cases[] = {
      {2.75f, 0.5f, 2.75f, 0.5f},    // on the map: unchanged
      {0.0f, 0.0f, 0.0f, 0.0f},      // the near edges are tiles
      {-0.5f, 1.5f, 0.0f, 0.99999994f},  // a shadow step beside a core in the corner
      {6.0f, 1.0f, 5.9999995f, 0.99999994f},  // the far edges are not
      {std::nanf(""), -1e30f, 0.0f, 0.0f},
      {INFINITY, 1e30f, 5.9999995f, 0.99999994f},
  };
  for (const auto& c : cases) {
    Ent u;
    place_unit(u, map, c.x, c.y);
    EXPECT_EQ(u.x, c.held_x) << c.x;
    EXPECT_EQ(u.y, c.held_y) << c.y;
    EXPECT_TRUE(on_ground(map, u.x, u.y)) << c.x << ", " << c.y;
    EXPECT_EQ(home_on_ground(map, c.x, c.y), std::pair(c.held_x, c.held_y));
  }
  EXPECT_FALSE(on_ground(map, 6.0f, 0.5f));
  EXPECT_FALSE(on_ground(map, -0.25f, 0.5f));
}

// An open floor of the player's, w x h, and nobody on it.
Game edge_floor(std::uint64_t w, std::uint64_t h) {
  set_map_size(w, h);
  Map map;
  map.w = w;
  map.h = h;
  map.t.assign(w * h, Tile{.k = TileKind::Floor, .o = Side::Player});
  Game game = new_game(std::move(map), 5);
  game.ents.clear();
  return game;
}

// A unit put down where the test wants it, past the rules that place units.
std::size_t put_unit_at(Game& game, CreatureKind kind, bool hero, float x, float y, std::uint32_t level = 1) {
  spawn_unit(game, kind, hero, 0.5f, 0.5f, level);
  game.ents.back().x = x;
  game.ents.back().y = y;
  return game.ents.size() - 1;
}

// The moves that reckon a landing point from where units stand, at a map's edges:
// each lands on a tile of the map, or not at all.
TEST(GameUnits, NoAbilityCarriesAUnitOffTheMap) {
  testing::MapSizeGuard guard(64, 64);
  struct Case {
    const char* name;
    std::uint64_t w, h;
    void (*act)(Game&);
  };
  const Case cases[] = {
      {"a Mage's shadow step beside a core in the north-west corner", 6, 1,
       [](Game& g) {
         g.map.core = {0, 0};
         const std::size_t m = put_unit_at(g, CreatureKind::Mage, false, 4.5f, 0.5f, 6);
         g.ents[m].job = Job::of(JobKind::Attack, 99);
         g.ents[m].hp = 0.2f * g.ents[m].max_hp;
         creature_ability_step(g, m);
         EXPECT_FLOAT_EQ(g.ents[m].ab_cd, 30.0f) << "it stepped";
       }},
      {"a magic door's push from beside the west edge", 4, 3,
       [](Game& g) {
         const std::uint64_t door = tile_index(1, 1);
         g.map.t[door].k = TileKind::Door;
         g.traps.push_back(Trap{.id = 90, .kind = TrapKind::MagicDoor, .tile = door, .stage = TrapStage::Armed,
                                .hp = 5000.0f});
         const std::size_t k = put_unit_at(g, CreatureKind::Knight, true, 0.3f, 1.5f);
         attack_door(g, k, door, unit_kind_info(CreatureKind::Knight).interval);
         EXPECT_FLOAT_EQ(g.ents[k].hp, g.ents[k].max_hp - 12.0f) << "it was zapped";
       }},
      {"a champion's leap at a foe nearer than the leap, its back to the edge", 4, 3,
       [](Game& g) {
         const std::size_t b = put_unit_at(g, CreatureKind::Paladin, true, 0.2f, 1.5f, 3);
         g.ents[b].boss = 4;
         const std::size_t foe = put_unit_at(g, CreatureKind::Ogre, false, 0.5f, 1.5f);
         boss_ability(g, b, 0.02f);
         EXPECT_FLOAT_EQ(g.ents[foe].stun, 1.5f) << "it struck";
         EXPECT_FLOAT_EQ(g.ents[b].x, 0.2f) << "a foe nearer than 0.8 is struck from where it stands";
       }},
      {"a spawn on the far corner", 4, 3, [](Game& g) { spawn_unit(g, CreatureKind::Kobold, false, 4.0f, 3.0f, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game = edge_floor(c.w, c.h);
    c.act(game);
    for (const Ent& u : game.ents) {
      EXPECT_TRUE(u.x >= 0.0f && u.x < static_cast<float>(c.w)) << creature_kind_name(u.kind) << " x " << u.x;
      EXPECT_TRUE(u.y >= 0.0f && u.y < static_cast<float>(c.h)) << creature_kind_name(u.kind) << " y " << u.y;
    }
  }
}

TEST(GameUnits, JobTextAndEquality) {
  EXPECT_EQ(job_debug_text(Job::of(JobKind::Dig, 130)), "Dig(130)");
  EXPECT_EQ(job_debug_text(Job::of(JobKind::Attack, 7)), "Attack(7)");
  EXPECT_EQ(job_debug_text(Job::none()), "None");
  EXPECT_EQ(Job::of(JobKind::Wander, 5), Job::of(JobKind::Wander));
  EXPECT_NE(Job::of(JobKind::Dig, 1), Job::of(JobKind::Claim, 1));
  EXPECT_EQ(job_kind_from_name("AttackCore"), JobKind::AttackCore);
  EXPECT_FALSE(job_kind_from_name("attack").has_value());
}

}  // namespace
}  // namespace vt
