#include "game/start_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "economy/soak_match.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "economy/rival_fixture.h"
#include "game_fixture.h"

namespace vt {
namespace start_layout_test {  // named: its using-declarations stay inside it in a batch

using enum TileKind;

struct GameStartLayout : ::testing::Test {
  Game game = new_game(testing::pocket_map(), 11);
  Tile& at(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
};

TEST_F(GameStartLayout, StartAreaStaysInsideTheBorderAndKeepsGatesAndPortals) {
  at(4, 4) = Tile{.k = Gate};
  at(5, 4) = Tile{.k = Portal};
  at(6, 4) = Tile{.k = Earth, .g = 40, .m = true, .rf = true};
  clear_start_area(game.map.t, 2, 1, 1);  // square from (-2, -2) to (6, 6)
  for (std::int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(at(i, 5).k, Rock) << i;
    EXPECT_EQ(at(5, i).k, Rock) << i;
  }
  EXPECT_EQ(at(4, 4).k, Gate);
  EXPECT_EQ(at(5, 4).k, Portal);
  const Tile& cleared = at(6, 4);
  EXPECT_EQ(cleared.k, Floor);
  EXPECT_EQ(cleared.o, Side::Rival1);
  EXPECT_EQ(cleared.g, 0);
  EXPECT_FALSE(cleared.m);
  EXPECT_FALSE(cleared.rf);
  EXPECT_EQ(at(2, 5).k, Floor);
  EXPECT_EQ(at(7, 4).k, Rock);  // past the square
  // The core is written whole, border or not.
  for (std::int32_t y = 1; y <= 3; ++y)
    for (std::int32_t x = 1; x <= 3; ++x) {
      EXPECT_EQ(at(x, y).k, Core);
      EXPECT_EQ(at(x, y).o, Side::Rival1);
    }
  // The far border works the same way: columns from W - 2 on keep their tiles.
  clear_start_area(game.map.t, 3, 58, 40);
  EXPECT_EQ(at(61, 38).k, Floor);
  EXPECT_EQ(at(62, 38).k, Rock);
}

TEST_F(GameStartLayout, PortalIsPlacedOnceAndNotTooCloseToTheBorder) {
  const std::size_t before = game.map.portals.size();
  place_portal(game, 2, 40, 10);
  place_portal(game, 2, 40, 10);
  ASSERT_EQ(game.map.portals.size(), before + 1);
  EXPECT_EQ(game.map.portals.back(), (TilePos{46, 10}));
  for (std::int32_t y = 10; y < 13; ++y)
    for (std::int32_t x = 46; x < 49; ++x) EXPECT_EQ(at(x, y).k, Portal);
  EXPECT_EQ(at(46, 10).o, Side::Rival1);

  place_portal(game, 2, 53, 10);  // 53 + 9 >= 62
  place_portal(game, 2, 10, 1);   // y < 2
  place_portal(game, 2, 10, 59);  // 59 + 3 >= 62
  EXPECT_EQ(game.map.portals.size(), before + 1);
}

TEST_F(GameStartLayout, FortsGetTheirGarrison) {
  game.map.treasures = {{10, 10}, {40, 10}};
  const std::size_t before = game.ents.size();
  garrison_forts(game);
  ASSERT_EQ(game.ents.size(), before + 8);
  const CreatureKind expected[] = {CreatureKind::Knight, CreatureKind::Archer, CreatureKind::Dwarf,
                                   CreatureKind::Priest, CreatureKind::Knight, CreatureKind::Archer,
                                   CreatureKind::Dwarf,  CreatureKind::Knight};
  for (std::size_t i = 0; i < 8; ++i) {
    const Ent& u = game.ents[before + i];
    EXPECT_EQ(u.kind, expected[i]) << i;
    EXPECT_TRUE(u.hero);
    EXPECT_TRUE(u.guard);
    EXPECT_EQ(u.level, 2u);
    EXPECT_FLOAT_EQ(u.y, 10.5f);
  }
  EXPECT_FLOAT_EQ(game.ents[before].x, 10.5f - 0.9f);
  EXPECT_EQ(game.ents[before + 4].home, (std::pair{40.5f, 10.5f}));
}

// A free game's start holds where its Workers can walk or dig to 8 tiles of ore
// holding 8,000 gold, over ground that leads on past 16 tiles to wide ground (a
// fortieth of the map) and that no foe guards, and no
// foe's dungeon lies within 24 tiles; else it moves to other clear ground (here
// around a second seam in the south-east).
TEST(GameStartSearch, AStartNeedsOreItsWorkersCanGetAtAndRoomFromFoes) {
  struct Case {
    const char* what;
    TileKind between;     // the ground between the start and its ore
    std::int32_t gold;    // in each of its 10 tiles
    bool way_on, den;     // a passage leading on north from the ore; a den on it
    bool wide;            // the passage opens on a field along the north border
    bool foe_beside, allied;
    bool stays;
  };
  const Case cases[] = {
      {"earth between", TileKind::Earth, 1000, true, false, true, false, false, true},
      {"a river between", TileKind::Water, 1000, true, false, true, false, false, false},
      {"plain rock between", TileKind::Rock, 1000, true, false, true, false, false, false},
      {"a thin vein", TileKind::Earth, 300, true, false, true, false, false, false},
      {"a pocket with no way on", TileKind::Earth, 1000, false, false, true, false, false, false},
      {"a pocket closed past 16 tiles", TileKind::Earth, 1000, true, false, false, false, false, false},
      {"a den guarding the way on", TileKind::Earth, 1000, true, true, true, false, false, false},
      {"a foe's core 12 tiles away", TileKind::Earth, 1000, true, false, true, true, false, false},
      {"an ally's core 12 tiles away", TileKind::Earth, 1000, true, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    Game game = new_game(testing::open_map(TileKind::Rock), 5);
    game.ents.clear();
    const auto put = [&](std::int32_t x, std::int32_t y, TileKind k, std::int32_t g = 0) {
      game.map.t[tile_index(x, y)] = Tile{.k = k, .g = g};
    };
    for (std::int32_t x = 40; x < 50; ++x) {
      put(x, 20, TileKind::Gold, c.gold);
      for (std::int32_t y = 21; y <= 24; ++y) put(x, y, c.between);
      put(x + 30, 55, TileKind::Gold, 1000);
      for (std::int32_t y = 50; y <= 54; ++y) put(x + 30, y, TileKind::Earth);
    }
    for (std::int32_t y = 3; y < 20; ++y) {
      if (c.way_on) put(44, y, TileKind::Earth);
      put(75, y + 30, TileKind::Earth);
    }
    // Wide ground past each seam's passage: the north field only when asked, the
    // south one always (the other start's).
    for (std::int32_t x = 2; x < 94; ++x) {
      for (std::int32_t y = 58; y < 62; ++y) put(x, y, TileKind::Earth);
      if (c.wide)
        for (std::int32_t y = 2; y < 5; ++y) put(x, y, TileKind::Earth);
    }
    for (std::int32_t y = 56; y < 58; ++y) put(75, y, TileKind::Earth);
    if (c.den) {
      const std::size_t bear = testing::place_unit(game, CreatureKind::CaveBear, false, 44.5f, 8.5f, SIDE_WILD, 1);
      game.ents[bear].home = std::pair{44.5f, 8.5f};
    }
    if (c.foe_beside) add_side(game, 2, 52, 28);
    game.all_allied = c.allied;
    const TilePos wanted{40, 28};
    const TilePos got = clear_start_near(game, 3, wanted, FREE_GAME_START_ORE_GOLD);
    EXPECT_EQ(got == wanted, c.stays) << c.what << ": " << got.x << ", " << got.y;
  }
}

// On a 160 x 160 map a foe's core keeps 40 tiles off (a quarter of the shorter
// side), however much nearer clear ground lies to the spot; where the only clear
// ground is nearer than that, the start takes it all the same, 24 tiles off.
TEST(GameStartSearch, FoesStartAQuarterOfTheMapApartWhereTheGroundAllows) {
  struct Case {
    const char* what;
    bool open_all;  // earth with ore everywhere; else only a field east of the foe
    TilePos expected;
  };
  const Case cases[] = {
      {"open ground everywhere", true, {100, 60}},
      {"clear ground only within 40 tiles of the foe", false, {84, 60}},
  };
  for (const Case& c : cases) {
    set_map_size(160, 160);
    Map map;
    map.w = map.h = 160;
    map.t.assign(160 * 160, Tile{.k = Rock, .h = 1000.0f});
    for (std::int32_t y = 2; y < 158; ++y)
      for (std::int32_t x = 2; x < 158; ++x) {
        if (!c.open_all && (x < 84 || x > 95 || y < 30 || y > 90)) continue;
        map.t[tile_index(x, y)] = (x + y) % 3 == 0 ? Tile{.k = Gold, .h = 3.0f, .g = 1000} : Tile{.k = Earth, .h = 3.0f};
      }
    map.core = {10, 140};
    clear_start_area(map.t, 0, 10, 140);
    Game game = new_game(std::move(map), 5);
    game.ents.clear();
    add_side(game, 2, 60, 60);
    const TilePos got = clear_start_near(game, 3, {70, 60});
    EXPECT_EQ(got, c.expected) << c.what << ": " << got.x << ", " << got.y;
  }
}

// Whether a master of `side` may start with its core at `core`, asked of the tiles
// one by one as the rule reads: a square inside the border on ground nobody owns,
// with nothing guarded within 8 tiles of the core's centre, no heroes' ground within
// 16, no foe's core within `apart` (in x or y), and 8 tiles of ore holding `gold` that the Workers
// reach from the square within 16 tiles of the core, on ground that leads on to wide ground.
bool workers_ground(const Game& game, const std::vector<std::uint16_t>& danger, std::uint8_t side, TilePos n) {
  const Tile& t = game.map.t[tile_index(n.x, n.y)];
  const bool diggable = t.k == Earth || t.k == Gold || t.k == Silver || t.k == Ruby || t.k == Diamond ||
                        t.k == Mushroom || t.k == Tree;
  return (diggable || is_walkable_tile(t)) && !guarded_near(danger, tile_index(n.x, n.y), side);
}

// Whether the Workers' ground that tile `from` belongs to (joined side to side over
// the whole map) holds a fortieth of the map's tiles.
bool wide_ground(const Game& game, const std::vector<std::uint16_t>& danger, std::uint8_t side, TilePos from) {
  std::vector<bool> reached(game.map.t.size(), false);
  std::vector<TilePos> open{from};
  reached[tile_index(from.x, from.y)] = true;
  std::size_t size = 1;
  while (!open.empty() && size < game.map.t.size() / 40) {
    const TilePos p = open.back();
    open.pop_back();
    for (const TilePos n : {TilePos{p.x + 1, p.y}, TilePos{p.x - 1, p.y}, TilePos{p.x, p.y + 1}, TilePos{p.x, p.y - 1}}) {
      if (!in_map(n.x, n.y) || reached[tile_index(n.x, n.y)] || !workers_ground(game, danger, side, n)) continue;
      reached[tile_index(n.x, n.y)] = true;
      ++size;
      open.push_back(n);
    }
  }
  return size >= game.map.t.size() / 40;
}

bool start_fits(const Game& game, const std::vector<std::uint16_t>& danger, std::uint8_t side, TilePos core,
                std::int64_t gold, std::int32_t apart) {
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  const StartGround g = start_ground(core);
  if (g.x0 < 2 || g.y0 < 2 || g.x1 > w - 4 || g.y1 > h - 3) return false;
  const auto on_square = [&](std::int32_t x, std::int32_t y) { return x >= g.x0 && x <= g.x1 && y >= g.y0 && y <= g.y1; };
  const TilePos c{core.x + 1, core.y + 1};
  for (std::int32_t y = std::max(c.y - 16, 0); y <= std::min(c.y + 16, h - 1); ++y) {
    for (std::int32_t x = std::max(c.x - 16, 0); x <= std::min(c.x + 16, w - 1); ++x) {
      const Tile& t = game.map.t[tile_index(x, y)];
      const std::int32_t dx = x - c.x, dy = y - c.y;
      const bool near_square = x >= g.x0 - 2 && x <= g.x1 + 2 && y >= g.y0 - 2 && y <= g.y1 + 2;
      if (near_square && t.o != Side::None) return false;
      const bool plain = t.k == Rock || t.k == Earth || t.k == Gold || t.k == Silver || t.k == Ruby || t.k == Diamond ||
                         t.k == Obsidian || t.k == Floor || t.k == Mushroom || t.k == Tree || t.k == Grove ||
                         t.k == Portal;
      if (on_square(x, y) && !plain) return false;
      if (std::max(std::abs(dx), std::abs(dy)) <= 8 && guarded_near(danger, tile_index(x, y), side)) return false;
      if (t.o == Side::Hero && dx * dx + dy * dy < 256) return false;
    }
  }
  for (const std::uint8_t other : all_sides(game)) {
    if (other == side || game.all_allied) continue;
    const TilePos at = other == game.side ? game.map.core
                                           : std::find_if(game.masters.begin(), game.masters.end(), [&](const MasterState& m) {
                                               return m.side == other;
                                             })->core;
    if (std::max(std::abs(at.x - core.x), std::abs(at.y - core.y)) < apart) return false;
  }
  // The Workers' ground: flood it from the square, kept to the 33 x 33 box.
  std::vector<bool> reached(game.map.t.size(), false);
  std::vector<TilePos> open;
  for (std::int32_t y = g.y0; y <= g.y1; ++y)
    for (std::int32_t x = g.x0; x <= g.x1; ++x) open.push_back({x, y});
  std::int64_t ore = 0, ore_gold = 0;
  bool leads_on = false;
  while (!open.empty()) {
    const TilePos p = open.back();
    open.pop_back();
    for (const TilePos n : {TilePos{p.x + 1, p.y}, TilePos{p.x - 1, p.y}, TilePos{p.x, p.y + 1}, TilePos{p.x, p.y - 1}}) {
      const std::int32_t far = std::max(std::abs(n.x - core.x), std::abs(n.y - core.y));
      if (far > 16 || !in_map(n.x, n.y) || on_square(n.x, n.y) || reached[tile_index(n.x, n.y)]) continue;
      if (!workers_ground(game, danger, side, n)) continue;
      const Tile& t = game.map.t[tile_index(n.x, n.y)];
      reached[tile_index(n.x, n.y)] = true;
      if (t.k == Gold || t.k == Silver || t.k == Ruby || t.k == Diamond) {
        ++ore;
        ore_gold += std::max(t.g, 0);
      }
      leads_on = leads_on || (far == 16 && wide_ground(game, danger, side, n));
      open.push_back(n);
    }
  }
  return ore >= 8 && ore_gold >= gold && leads_on;
}

// On generated free games of many sizes, tiny, odd and long ones among them, with and
// without the surface band and among foes already placed: the start found is the one
// a walk over every candidate finds, ring by ring around the spot, the nearest in its
// ring first, kept a quarter of the map's shorter side from every foe's core (in x or
// y) and only where there is no such start 24 tiles; on a map without any it is the
// spot itself.
TEST(GameStartSearch, FindsTheNearestStartWhereEveryCandidateWouldBeAskedInTurn) {
  struct Case {
    std::uint32_t w, h, seed;
    bool surface;
  };
  const Case cases[] = {
      {64, 64, 1, false},   {64, 64, 2, true},    {65, 67, 3, true},   {64, 256, 4, false},
      {256, 64, 5, true},   {97, 181, 6, false},  {131, 129, 7, true}, {163, 201, 8, true},
      {256, 256, 9, true},  {256, 256, 10, false}, {199, 199, 11, true}, {72, 90, 12, false},
  };
  for (const Case& c : cases) {
    // Two rivals placed as the soak places them; the third is looked for here.
    const Game game = soak_match(c.seed, c.w, c.h, 2, c.surface);
    std::vector<std::uint16_t> danger;
    fill_danger_mask(game, danger, DenGround::Wide);
    const auto w = static_cast<std::int32_t>(c.w), h = static_cast<std::int32_t>(c.h);
    const TilePos wanted{w / 2 - 1, h - 15};
    std::optional<TilePos> expected;
    for (const std::int32_t apart : {std::max(24, std::min(w, h) / 4), 24}) {
      for (std::int32_t r = 0; r < std::max(w, h) && !expected; ++r) {
        std::int64_t best_d = 0;
        for (std::int32_t dy = -r; dy <= r; ++dy)
          for (std::int32_t dx = -r; dx <= r; ++dx) {
            const TilePos at{wanted.x + dx, wanted.y + dy};
            const std::int64_t d = std::int64_t{dx} * dx + std::int64_t{dy} * dy;
            if (std::max(std::abs(dx), std::abs(dy)) != r || (expected && d >= best_d)) continue;
            if (!start_fits(game, danger, 4, at, FREE_GAME_START_ORE_GOLD, apart)) continue;
            expected = at;
            best_d = d;
          }
      }
      if (expected) break;
    }
    const TilePos got = clear_start_near(game, 4, wanted, FREE_GAME_START_ORE_GOLD);
    const TilePos want = expected.value_or(wanted);
    EXPECT_EQ(got, want) << c.w << " x " << c.h << " seed " << c.seed << ": " << got.x << ", " << got.y << " for "
                         << want.x << ", " << want.y;
  }
}

TEST_F(GameStartLayout, WhatMayBeClaimed) {
  // Tile (26, 26) is claimed from the own floor to its west at (25, 26).
  at(25, 26).o = Side::Player;
  add_side(game, 2, 5, 5);
  struct Case {
    Tile tile;
    bool foe_near;  // a foe of side 0 stands within two tiles this tick
    bool claimable;
  };
  const Case cases[] = {
      {Tile{.k = Floor}, false, true},
      {Tile{.k = Portal}, false, true},
      {Tile{.k = RuneChest}, false, true},
      {Tile{.k = Lair}, false, false},  // unowned: only the listed kinds
      {Tile{.k = Earth}, false, false},
      {Tile{.k = Lair, .o = Side::Rival1}, false, true},
      {Tile{.k = Lair, .o = Side::Rival1}, true, false},
      {Tile{.k = Training, .o = Side::Hero}, false, true},
      {Tile{.k = Portal, .o = Side::Hero}, false, false},
      {Tile{.k = Floor, .o = Side::Player}, false, false},  // already ours
      {Tile{.k = Floor, .r = 5}, false, false},             // taken by another worker
      {Tile{.k = Floor, .r = 9}, false, true},              // taken by the claimant
  };
  for (const Case& c : cases) {
    at(26, 26) = c.tile;
    game.danger.assign(game.map.t.size(), 0);
    if (c.foe_near) game.danger[tile_index(26, 26)] = 1;
    auto from = can_claim(game, tile_index(26, 26), 9);
    EXPECT_EQ(from.has_value(), c.claimable) << tile_kind_name(c.tile.k) << " " << int(c.tile.o);
    if (from) {
      EXPECT_EQ(*from, tile_index(25, 26));
    }
  }
  // An ally's ground is not taken.
  game.all_allied = true;
  at(26, 26) = Tile{.k = Floor, .o = Side::Rival1};
  EXPECT_FALSE(can_claim(game, tile_index(26, 26), 9));
  // Without an own tile beside it nothing can be claimed.
  at(26, 26) = Tile{.k = Floor};
  at(25, 26).o = Side::None;
  EXPECT_FALSE(can_claim(game, tile_index(26, 26), 9));
}

TEST_F(GameStartLayout, ClaimedPlacesBringTheirPrize) {
  at(26, 26) = Tile{.k = Treasury, .o = Side::Hero, .g = 400};
  const float gold = game.gold;
  capture_claimed_tile(game, tile_index(26, 26));
  EXPECT_FLOAT_EQ(game.gold, gold + 400.0f);
  EXPECT_FLOAT_EQ(game.loot, 400.0f);
  EXPECT_EQ(at(26, 26).g, 400);
  EXPECT_EQ(game.messages.back().key, "msg.vault_taken");
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"400"}));

  game.messages.clear();
  at(26, 26) = Tile{.k = Treasury, .o = Side::Hero};
  capture_claimed_tile(game, tile_index(26, 26));
  EXPECT_TRUE(game.messages.empty());

  at(26, 26) = Tile{.k = RuneChest};
  capture_claimed_tile(game, tile_index(26, 26));
  EXPECT_EQ(at(26, 26).k, Floor);
  EXPECT_EQ(game.rune_free, 1u);
  EXPECT_EQ(game.messages.back().key, "msg.rune_chest");

  at(26, 26) = Tile{.k = Shard};
  capture_claimed_tile(game, tile_index(26, 26));
  EXPECT_EQ(game.shards_taken, 1u);
  EXPECT_EQ(game.messages.back().key, "msg.shard_taken");
}

TEST_F(GameStartLayout, TakingAnotherMastersTreasuryMovesItsGold) {
  // The rival keeps 300 gold on one Treasury tile and has an empty one beside it.
  add_side(game, 2, 40, 40);
  game.masters.back().gold = 300.0f;
  at(26, 26) = Tile{.k = Treasury, .o = Side::Rival1, .g = 300};
  at(26, 27) = Tile{.k = Treasury, .o = Side::Rival1};
  const float world = game.gold + game.masters.back().gold;
  capture_claimed_tile(game, tile_index(26, 26));
  at(26, 26).o = Side::Player;  // the claim's own last step
  EXPECT_FLOAT_EQ(game.gold + game.masters.back().gold, world);
  EXPECT_FLOAT_EQ(game.masters.back().gold, 0.0f);
  // Nothing is left for the rival to lay out again on its other tile.
  for (int i = 0; i < 5; ++i) step_game(game, {}, 1);
  EXPECT_EQ(at(26, 27).g, 0);
}

}  // namespace
}  // namespace vt
