/*
 * Checks the rules for traps and doors one call at a time: when the forge has work, how orders are
 * paid or refused, where crates appear, and what armed traps do to intruders. The first test
 * builds a fresh game per table row and asks only about forge work. The others share a small world
 * with a forge, where a trap is either ordered by command or put in place already armed. Upkeep,
 * workshop and trap updates are then called directly, so each effect can be tied to one call.
 */
#include "economy/traps.h"

#include <gtest/gtest.h>

#include "game/sides.h"
#include "game/world.h"
#include "game/game_fixture.h"

namespace vt {
namespace {

TEST(EconomyTraps, ForgeWorkIsATrapOrderOrMissingGear) {
  // Positions in the known list; the cases show the first opening gear tier 2 and the second tier
  // 3.
  constexpr std::size_t STEEL = 19, MAGIC_DOOR = 31;
  struct Case {
    const char* name;
    std::vector<std::size_t> known;  // with a full tool list
    bool short_list;
    // Entry 0 counts tier 1 gear, entry 2 tier 3; a list that is too short has none of the tiers
    // beyond its end.
    std::vector<std::uint16_t> stock;
    std::uint8_t gear;
    bool ordered_trap;
    bool work;
  };
  // Work exists when a trap is ordered, or when the best known tier is above the unit's gear and
  // not in stock. With steel known the best tier is 2: the Ogre has 1 and the stock {1} holds only
  // tier 1, so there is work.
  const Case cases[] = {
      {"an ordered trap", {}, false, {0, 0, 9}, 3, true, true},
      {"tier 1 missing", {}, false, {}, 0, false, true},
      {"tier 1 in stock", {}, false, {1}, 0, false, false},
      {"everybody has tier 1", {}, false, {}, 1, false, false},
      {"steel teaches tier 2", {STEEL}, false, {1}, 1, false, true},
      {"magic doors teach tier 3", {STEEL, MAGIC_DOOR}, false, {0, 0, 1}, 2, false, false},
      {"a short tool list counts as tier 3", {}, true, {}, 2, false, true},
  };
  for (const Case& c : cases) {
    Game game = new_game(testing::pocket_map(), 1);
    game.ents.clear();
    // Five entries do not reach either position above. The short case lists no known tools, so the
    // next loop never writes past the end.
    game.known.assign(c.short_list ? 5 : 52, false);
    for (std::size_t tool : c.known) game.known[tool] = true;
    game.gear_stock = c.stock;
    // The only unit in the game, so its gear alone decides whether somebody lacks the tier.
    spawn_unit(game, CreatureKind::Ogre, false, 26.5f, 27.5f, 1);
    game.ents[0].gear = c.gear;
    if (c.ordered_trap) game.traps.push_back(Trap{.id = 9, .stage = TrapStage::Ordered});
    EXPECT_EQ(has_forge_work(game), c.work) << c.name;
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

using CK = CreatureKind;

struct EconomyTrapsWorld : testing::PocketWorld, ::testing::Test {
  EconomyTrapsWorld() : PocketWorld(3) {
    game.ents.clear();
    game.hints_on = true;
    for (std::int32_t x = 24; x < 27; ++x) game.map.t[tile_index(x, 37)] = Tile{.k = TileKind::Forge, .o = Side::Player};
    for (Tile& t : game.map.t)
      if (t.k == TileKind::Floor) t.o = Side::Player;
  }
  // Skips ordering, crating and carrying. Use the returned reference before the trap list changes
  // again; later checks go through game.traps.
  Trap& armed(TrapKind kind, std::int32_t x, std::int32_t y) {
    game.traps.push_back(Trap{.id = game.next_id++, .kind = kind, .tile = tile_index(x, y),
                              .stage = TrapStage::Armed, .hp = trap_start_hp(kind), .fired = 99.0f});
    return game.traps.back();
  }
  std::size_t hero(float x, float y, CK kind = CK::Knight) {
    const std::size_t i = add(kind, true, x, y, 1);
    // A round 1000 survives several hits and makes the damage easy to read: 955 left means a hit
    // of 45.
    at(i).hp = at(i).max_hp = 1000.0f;
    return i;
  }
};

TEST_F(EconomyTrapsWorld, OrderingRefusalsWoodAndDoorLocks) {
  // The door costs 3 wood with a small tolerance: 2.9995 is enough and leaves 0 rather than a
  // negative rest, while 2.998 is refused.
  game.wood = 2.9995f;
  run(act::Trap{TrapKind::WoodDoor, 26, 27});
  ASSERT_EQ(game.traps.size(), 1u);
  EXPECT_FLOAT_EQ(game.wood, 0.0f);
  EXPECT_FLOAT_EQ(game.traps[0].hp, 400.0f);
  game.wood = 2.998f;
  run(act::Trap{TrapKind::WoodDoor, 27, 27});
  EXPECT_EQ(last_key(), "msg.no_wood");
  run(act::Trap{TrapKind::Spikes, 26, 27});  // a planned trap stands there
  EXPECT_EQ(last_key(), "hint.trap_where");
  game.traps[0].stage = TrapStage::Armed;
  // On an armed door any trap order works the lock, whatever kind it names, and the tile's rs
  // follows: 1 locked, 0 unlocked.
  run(act::Trap{TrapKind::Spikes, 26, 27});
  EXPECT_TRUE(game.traps[0].locked);
  EXPECT_EQ(game.map.t[tile_index(26, 27)].rs, 1);
  run(act::Trap{TrapKind::Mine, 26, 27});
  EXPECT_EQ(game.map.t[tile_index(26, 27)].rs, 0);
  EXPECT_EQ(last_key(), "msg.door_unlocked");
  // The same hint was given a few orders ago; fresh times let it be shown again.
  game.hint_times = fresh_hint_times();
  run(act::Trap{TrapKind::Spikes, 10, 10});
  EXPECT_EQ(last_key(), "hint.trap_where");
  for (std::int32_t x = 24; x < 27; ++x) game.map.t[tile_index(x, 37)].k = TileKind::Floor;
  run(act::Trap{TrapKind::Spikes, 28, 27});
  EXPECT_EQ(last_key(), "hint.need_forge");
  EXPECT_EQ(game.traps.size(), 1u);
}

TEST_F(EconomyTrapsWorld, WorkshopSpreadsCratesByIdAndUpkeepServesOnlyItsSide) {
  for (std::uint32_t id : {7u, 8u, 9u}) {
    game.traps.push_back(Trap{.id = id, .kind = TrapKind::Alarm, .tile = tile_index(28, 27)});
    workshop_step(game, 30.0f);
    // The trap id picks one of the three forge tiles: 7 % 3 = 1 gives x = 25, 8 gives 26 and 9
    // gives 24.
    EXPECT_EQ(game.traps.back().crate_tile, tile_index(24 + static_cast<std::int32_t>(id % 3), 37)) << id;
  }
  // A rival's step neither drops the player's plans nor ages its traps.
  add_side(game, 2, 50, 50);
  game.traps.push_back(Trap{.id = 20, .kind = TrapKind::Spikes, .tile = tile_index(29, 27)});
  Trap& spikes = armed(TrapKind::Spikes, 30, 27);
  spikes.cd = 1.0f;
  swap_in_side(game, 2);
  trap_upkeep(game);
  // Much more work than the 30 that finished a crate above, so the plan stays ordered only because
  // it belongs to another side.
  workshop_step(game, 100.0f);
  swap_in_side(game, 0);
  EXPECT_EQ(game.traps.size(), 5u);
  EXPECT_EQ(game.traps[3].stage, TrapStage::Ordered);
  EXPECT_FLOAT_EQ(game.traps[4].cd, 1.0f);
  trap_upkeep(game);
  EXPECT_FLOAT_EQ(game.traps[4].cd, 0.98f);
  // A plan is dropped once its ground is no longer the side's own; the armed trap and the three
  // crated ones remain.
  game.map.t[tile_index(29, 27)].o = Side::None;
  trap_upkeep(game);
  EXPECT_EQ(game.traps.size(), 4u);
}

TEST_F(EconomyTrapsWorld, ArmedTrapsStrikeIntrudersOnly) {
  armed(TrapKind::Spikes, 26, 27);
  const std::size_t own = add(CK::Ogre, false, 26.5f, 27.5f);
  const float own_hp = at(own).hp;
  update_traps(game);
  EXPECT_FLOAT_EQ(at(own).hp, own_hp);
  // The trap did not fire at all, so it is ready for the hero that comes next.
  EXPECT_LE(game.traps[0].cd, 0.0f);
  const std::size_t h = hero(26.6f, 27.5f);
  update_traps(game);
  EXPECT_FLOAT_EQ(at(h).hp, 955.0f);
  EXPECT_FLOAT_EQ(game.traps[0].cd, 2.5f);

  // A mine fires once at every intruder within 2.2 and is gone.
  game.traps.clear();
  armed(TrapKind::Mine, 30, 27);
  // The mine's centre is (30.5, 27.5): one hero is 0.1 away and the other 1.9, both within reach.
  const std::size_t a = hero(30.5f, 27.6f), b = hero(32.4f, 27.5f);
  update_traps(game);
  EXPECT_TRUE(game.traps.empty());
  EXPECT_FLOAT_EQ(at(a).hp, 840.0f);
  EXPECT_FLOAT_EQ(at(b).hp, 840.0f);
}

TEST_F(EconomyTrapsWorld, WearRevealRollerAndFireJet) {
  // An unrevealed trap is worn by a Giant only; a Fairy reveals it for good.
  Trap& t = armed(TrapKind::Poison, 34, 34);
  // Keeps the trap from firing, so its hp changes by wear alone.
  t.cd = 99.0f;
  hero(34.5f, 34.5f);
  update_traps(game);
  EXPECT_FLOAT_EQ(game.traps[0].hp, 150.0f);
  hero(34.5f, 34.6f, CK::Giant);
  update_traps(game);
  EXPECT_FLOAT_EQ(game.traps[0].hp, 150.0f - 0.8f);
  hero(36.5f, 35.5f, CK::Fairy);
  update_traps(game);
  EXPECT_TRUE(game.traps[0].revealed);
  EXPECT_FLOAT_EQ(game.traps[0].hp, 150.0f - 1.6f);  // the knight came before the reveal
  update_traps(game);
  // Now that the trap is revealed the Knight wears it too: 0.8 from the Giant and 0.3 from the
  // Knight make 1.1.
  EXPECT_FLOAT_EQ(game.traps[0].hp, 150.0f - 1.6f - 1.1f);

  // A roller strikes each intruder once and stops at the wall.
  game.traps.clear();
  game.ents.clear();
  armed(TrapKind::Roller, 25, 27);
  const std::size_t r = hero(28.5f, 27.5f);
  // Four seconds of rolling; a single loss of 70 shows that passing over the hero does not strike
  // again each tick.
  for (int i = 0; i < 200; ++i) update_traps(game);
  EXPECT_FLOAT_EQ(at(r).hp, 930.0f);
  EXPECT_TRUE(game.rollers.empty());

  // A fire jet burns only ahead of the trap, near its line.
  game.traps.clear();
  game.ents.clear();
  armed(TrapKind::Fire, 30, 34);
  // The trap's centre is (30.5, 34.5). Two heroes stand 2 tiles east and west on its line, the
  // third one tile beside it.
  const std::size_t ahead = hero(32.5f, 34.5f), behind = hero(28.5f, 34.5f), aside = hero(32.5f, 35.5f);
  update_traps(game);
  EXPECT_FLOAT_EQ(at(ahead).hp, 945.0f);
  EXPECT_FLOAT_EQ(at(behind).hp, 1000.0f);
  EXPECT_FLOAT_EQ(at(aside).hp, 1000.0f);
}

}  // namespace
}  // namespace vt
