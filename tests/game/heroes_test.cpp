#include "game/heroes.h"

#include <gtest/gtest.h>

#include "game/sides.h"
#include "game/world.h"
#include "hero_fixture.h"

namespace vt {
namespace heroes_test {  // named: its using-declarations stay inside it in a batch

using enum CreatureKind;
using testing::gate_world;

// A hero in the gate world with no decision due, so tests choose when it decides.
std::size_t add_hero(Game& game, CreatureKind kind, float x, float y) {
  spawn_unit(game, kind, true, x, y, 1);
  Ent& h = game.ents.back();
  h.think = 1.0f;
  h.repath = 0.0f;
  h.cd = 0.0f;
  return game.ents.size() - 1;
}

// The world without its Workers, so that only the units a test places are foes.
Game empty_gate_world() {
  Game game = gate_world();
  game.ents.clear();
  return game;
}

void add_foe(Game& game, float x, float y) {
  spawn_unit(game, Ogre, false, x, y, 1);
}

TEST(GameHeroes, DecisionsPickFoesWithinTheSightOfTheirDuty) {
  struct Case {
    const char* name;
    CreatureKind kind;
    bool guard;
    float foe_dx;
    JobKind want;
  };
  const Case cases[] = {
      {"a garrison sees 7.5 tiles", Knight, true, 7.5f, JobKind::Attack},
      {"a marcher does not", Knight, false, 7.5f, JobKind::None},
      {"a marcher sees 6 tiles", Knight, false, 6.0f, JobKind::Attack},
      {"a garrison does not see 8.1", Knight, true, 8.1f, JobKind::None},
      {"a Ram picks no foe", Ram, false, 2.0f, JobKind::None},
  };
  for (const Case& c : cases) {
    Game game = empty_gate_world();
    const std::size_t h = add_hero(game, c.kind, 25.5f, 26.5f);
    game.ents[h].guard = c.guard;
    add_foe(game, 25.5f + c.foe_dx, 26.5f);
    hero_decide(game, h);
    const Ent& hero = game.ents[h];
    EXPECT_EQ(hero.job.kind, c.want) << c.name;
    if (c.want == JobKind::Attack) {
      EXPECT_EQ(hero.job.arg, game.ents.back().id) << c.name;
    }
  }
}

TEST(GameHeroes, HiddenHeldAndChainedUnitsAreNoFoes) {
  Game game = empty_gate_world();
  const std::size_t h = add_hero(game, Knight, 25.5f, 26.5f);
  add_foe(game, 27.5f, 26.5f);
  game.ents.back().invis = 1.0f;
  add_foe(game, 27.5f, 27.5f);
  game.ents.back().chained = true;
  add_foe(game, 27.5f, 28.5f);
  game.ents.back().held = true;
  spawn_unit(game, Knight, true, 26.5f, 26.5f, 1);  // a fellow hero
  hero_decide(game, h);
  EXPECT_EQ(game.ents[h].job.kind, JobKind::None);
}

TEST(GameHeroes, TowersOfTheMastersDrawHeroesAndCatapults) {
  const std::size_t tower_tile = tile_index(28, 26);
  struct Case {
    CreatureKind kind;
    bool knights_tower;
    bool foe_near;
    JobKind want;
  };
  const Case cases[] = {
      {Ram, false, true, JobKind::AttackTower},       // a Ram ignores the foe, not the tower
      {Knight, false, true, JobKind::Attack},         // a foe comes before a tower
      {Knight, false, false, JobKind::AttackTower},
      {Knight, true, false, JobKind::None},           // the knights' own towers are spared
      {Catapult, false, true, JobKind::AttackTower},  // a Catapult aims at towers first
  };
  for (const Case& c : cases) {
    Game game = empty_gate_world();
    game.towers.push_back(Tower{.id = 77, .tile = tower_tile, .hero = c.knights_tower});
    const std::size_t h = add_hero(game, c.kind, 25.5f, 26.5f);
    if (c.foe_near) add_foe(game, 25.5f, 29.5f);
    hero_decide(game, h);
    EXPECT_EQ(game.ents[h].job.kind, c.want) << creature_kind_name(c.kind);
    if (c.want == JobKind::AttackTower) {
      EXPECT_EQ(game.ents[h].job.arg, 77u);
    }
  }
}

TEST(GameHeroes, AHeroBesideTheCoreStrikesOnlyOnceItsPathIsDone) {
  Game game = empty_gate_world();
  // West of the core (its tiles are x 30..32): the tile (29, 31) touches it.
  const std::size_t h = add_hero(game, Knight, 29.5f, 31.5f);
  game.ents[h].path = {tile_index(29, 32), tile_index(29, 33)};
  const float hp = game.core_hp;
  hero_ai(game, h, 0.02f);
  EXPECT_EQ(game.core_hp, hp);
  EXPECT_TRUE(game.ents[h].moving);

  game.ents[h].path.clear();
  game.ents[h].x = 29.5f;
  game.ents[h].y = 31.5f;
  hero_ai(game, h, 0.02f);
  const Ent& hero = game.ents[h];
  EXPECT_FLOAT_EQ(game.core_hp, hp - unit_damage(hero));
  EXPECT_TRUE(hero.working);
  EXPECT_EQ(hero.face, 1.0f);
  EXPECT_EQ(hero.cd, unit_kind_info(Knight).interval);
  EXPECT_EQ(game.messages.back().key, "hint.core_attacked");
  EXPECT_EQ(game.sounds.back().id, 17);

  hero_ai(game, h, 0.02f);  // the blow is on cooldown
  EXPECT_FLOAT_EQ(game.core_hp, hp - unit_damage(hero));
}

TEST(GameHeroes, WaypointsLeadTheMarchThenTheRouteDigsToTheCore) {
  Game game = empty_gate_world();
  const std::size_t h = add_hero(game, Knight, 51.5f, 30.5f);
  game.ents[h].waypoint = TilePos{37, 30};
  hero_ai(game, h, 0.02f);
  {
    const Ent& hero = game.ents[h];
    ASSERT_FALSE(hero.path.empty());
    EXPECT_EQ(hero.waypoint, (TilePos{37, 30}));
    EXPECT_EQ(hero.repath, 1.0f);
    // Through the earth corridor it digs its way: the route ends beside the waypoint.
    const TileXY end = tile_xy(hero.path.back());
    EXPECT_LE(std::abs(static_cast<int>(end.x) - 37) + std::abs(static_cast<int>(end.y) - 30), 1);
  }

  // Within 2.5 tiles of the waypoint it is passed; the next route leads to the core.
  Game near = empty_gate_world();
  const std::size_t n = add_hero(near, Knight, 35.5f, 31.5f);
  near.ents[n].waypoint = TilePos{37, 30};
  hero_ai(near, n, 0.02f);
  ASSERT_FALSE(near.ents[n].waypoint);
  ASSERT_FALSE(near.ents[n].path.empty());
  EXPECT_TRUE(core_next_to(near.map.t, near.ents[n].path.back(), Side::Player));

  // A waypoint in solid rock cannot be reached and is dropped.
  Game rock = empty_gate_world();
  const std::size_t r = add_hero(rock, Knight, 51.5f, 30.5f);
  rock.ents[r].waypoint = TilePos{5, 5};
  hero_ai(rock, r, 0.02f);
  EXPECT_FALSE(rock.ents[r].waypoint);
}

TEST(GameHeroes, GuardsKeepToTheirPostAndPatrolsWalkTheirRound) {
  Game game = empty_gate_world();
  const std::size_t g = add_hero(game, Knight, 26.5f, 26.5f);
  game.ents[g].guard = true;
  game.ents[g].home = std::pair{33.5f, 26.5f};
  hero_ai(game, g, 0.02f);
  ASSERT_FALSE(game.ents[g].path.empty());
  EXPECT_EQ(game.ents[g].path.back(), tile_index(33, 26));

  const std::size_t p = add_hero(game, Knight, 26.5f, 35.5f);
  game.ents[p].patrol = {{26, 35}, {33, 35}};
  hero_ai(game, p, 0.02f);
  EXPECT_EQ(game.ents[p].patrol_k, 1u);  // it stood on the first point
  ASSERT_FALSE(game.ents[p].path.empty());
  EXPECT_EQ(game.ents[p].path.back(), tile_index(33, 35));
}

TEST(GameHeroes, BridgeNearSearchesRingsAroundThePost) {
  Game game = empty_gate_world();
  Ent hero;
  hero.x = 30.5f;
  hero.y = 26.5f;
  auto put = [&](std::int32_t x, std::int32_t y, TileKind k, Side o, std::uint8_t rs = 0) {
    game.map.t[tile_index(x, y)] = Tile{.k = k, .o = o, .rs = rs};
  };
  EXPECT_FALSE(bridge_near(game, hero));
  put(30, 26, TileKind::Bridge, Side::Hero);                                // not the current team's
  put(31, 26, TileKind::Drawbridge, Side::Player, RS_RAISED_OR_LOCKED);    // raised
  put(28, 28, TileKind::LavaBridge, Side::Player);                         // ring 2
  EXPECT_EQ(bridge_near(game, hero), tile_index(28, 28));
  put(29, 27, TileKind::Drawbridge, Side::Player);                         // ring 1, lowered
  EXPECT_EQ(bridge_near(game, hero), tile_index(29, 27));
  // A post shifts the rings there.
  hero.home = std::pair{28.9f, 28.9f};
  EXPECT_EQ(bridge_near(game, hero), tile_index(28, 28));
}

TEST(GameHeroes, TearingHoldsWhileTheBridgeStands) {
  Game game = empty_gate_world();
  const std::size_t bridge = tile_index(27, 26);
  game.map.t[bridge] = Tile{.k = TileKind::Bridge, .o = Side::Player};
  const std::size_t h = add_hero(game, Knight, 26.5f, 26.5f);
  game.ents[h].job = Job::of(JobKind::TearBridge, bridge);
  for (int i = 0; i < 55; ++i) hero_ai(game, h, 0.02f);
  EXPECT_EQ(game.ents[h].job.kind, JobKind::TearBridge);
  EXPECT_TRUE(game.ents[h].working);
  EXPECT_EQ(game.ents[h].face, 1.0f);
  ASSERT_EQ(game.sounds.size(), 1u);  // one blow a second
  EXPECT_EQ(game.sounds.back().id, 7);

  game.map.t[bridge] = Tile{.k = TileKind::Water};
  hero_ai(game, h, 0.02f);
  EXPECT_EQ(game.ents[h].job.kind, JobKind::None);
}

// A hero acts for the side it marches on, else for the lowest master side.
TEST(GameHeroes, AHeroActsForTheSideItMarchesOn) {
  Game game = empty_gate_world();
  add_side(game, 2, 5, 5);
  const std::size_t h = add_hero(game, Knight, 29.5f, 31.5f);
  swap_in_side(game, 2);

  // Sent against side 2: its turn is side 2's.
  game.ents[h].target = 2;
  hero_ai(game, h, 0.02f);
  EXPECT_EQ(current_side(), 2);

  // Without a target it besieges the base side's core, here beside it.
  game.ents[h].target.reset();
  game.ents[h].path.clear();
  game.ents[h].x = 29.5f;
  game.ents[h].y = 31.5f;
  game.ents[h].cd = 0.0f;
  const float core = game.core_hp;  // side 2's
  hero_ai(game, h, 0.02f);
  ASSERT_EQ(current_side(), 0);
  EXPECT_LT(game.core_hp, 2000.0f);
  swap_in_side(game, 2);
  EXPECT_EQ(game.core_hp, core);
  swap_in_side(game, 0);
}

}  // namespace
}  // namespace vt
