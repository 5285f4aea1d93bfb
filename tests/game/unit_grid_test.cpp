#include "game/unit_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/rng.h"
#include "game/units.h"
#include "game/world.h"

namespace vt {
namespace {

// A 64 x 64 floor: every place a unit is put stays where it was put.
Game open_world(std::uint32_t seed) {
  set_map_size(64, 64);
  Map map;
  map.w = map.h = 64;
  map.t.assign(64 * 64, Tile{.k = TileKind::Floor});
  return new_game(std::move(map), seed);
}

float coordinate(std::uint32_t& r) { return 64.0f * rand_float(r); }

// The slots the plain walk would take: within `reach`, or at a place no distance
// test rejects (a position that is not a number).
std::vector<std::size_t> plain_near(const Game& game, float x, float y, float reach) {
  std::vector<std::size_t> slots;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const float dx = game.ents[i].x - x, dy = game.ents[i].y - y;
    if (!(dx * dx + dy * dy >= reach * reach)) slots.push_back(i);
  }
  return slots;
}

// What the grid offers, narrowed by the same test: it must be exactly the plain walk's.
std::vector<std::size_t> grid_near(const Game& game, float x, float y, float reach) {
  std::vector<std::size_t> offered, kept;
  units_near(game, x, y, reach, offered);
  EXPECT_TRUE(std::ranges::is_sorted(offered));
  for (const std::size_t i : offered) {
    const float dx = game.ents[i].x - x, dy = game.ents[i].y - y;
    if (!(dx * dx + dy * dy >= reach * reach)) kept.push_back(i);
  }
  return kept;
}

TEST(UnitGrid, OffersEveryUnitNearAPointThroughMovesAndSpawns) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    Game game = open_world(seed);
    std::uint32_t r = seed * 7919u;
    for (int n = 0; n < 150 + 40 * static_cast<int>(seed); ++n)
      spawn_unit(game, CreatureKind::Knight, n % 3 == 0, coordinate(r), coordinate(r), 1);
    game.ents[5].x = std::numeric_limits<float>::quiet_NaN();  // only a broken record holds one
    const UnitGridScope grid(game);
    for (int round = 0; round < 60; ++round) {
      // Short steps, long leaps, arrivals: what a unit update does to the list.
      for (int m = 0; m < 25; ++m) {
        Ent& u = game.ents[rand_index(r, static_cast<std::uint32_t>(game.ents.size()))];
        if (m % 5 == 0) {
          place_unit(u, game.map, coordinate(r), coordinate(r));
        } else {
          place_unit(u, game.map, u.x + rand_float(r) - 0.5f, u.y + rand_float(r) - 0.5f);
        }
      }
      if (round % 10 == 0) spawn_unit(game, CreatureKind::Bat, false, coordinate(r), coordinate(r), 1);
      for (const float reach : {0.0f, 1.2f, 3.0f, 4.0f, 9.5f}) {
        const float x = coordinate(r) * 1.1f - 3.0f, y = coordinate(r) * 1.1f - 3.0f;  // a few off the map
        ASSERT_EQ(grid_near(game, x, y, reach), plain_near(game, x, y, reach))
            << "seed " << seed << " round " << round << " reach " << reach;
      }
    }
  }
}

// Whatever changes a unit's health, side or place, the grid offers every hurt unit
// near a point, and every unit of another side, in list order: a heal reads those and
// a search for foes these, and no others.
TEST(UnitGrid, OffersEveryHurtUnitAndEveryUnitOfAnotherSideWhateverChangedThem) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  using Change = void (*)(Ent&, float);
  const std::vector<Change> changes = {
      [](Ent& u, float v) { u.hp = v * u.max_hp; },
      [](Ent& u, float v) { u.hp -= v * 40.0f; },
      [](Ent& u, float v) { u.hp += v * 40.0f; },
      [](Ent& u, float v) { u.hp *= v + 0.5f; },
      [](Ent& u, float v) { u.max_hp = v * 200.0f; },
      [](Ent& u, float v) { u.max_hp *= v + 0.5f; },
      [](Ent& u, float) { u.hp = u.max_hp; },
      [](Ent& u, float v) { u.max_hp = v < 0.1f ? nan : -v; },  // what only a broken record holds
      [](Ent& u, float v) { u.hp = v < 0.1f ? nan : std::numeric_limits<float>::infinity(); },
      [](Ent& u, float v) {
        u.side = static_cast<std::uint8_t>(v * 10.0f);  // 0..9: past the wild beasts too
        unit_changed_side(u);
      },
      [](Ent& u, float v) {
        u.hero = v < 0.5f;
        unit_changed_side(u);
      },
  };
  const auto hurt = [](const Ent& u) { return !(u.hp >= u.max_hp && u.max_hp > 0.0f); };
  const auto fights_for = [](const Ent& u) { return u.hero ? std::uint8_t{1} : u.side; };
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    Game game = open_world(seed);
    std::uint32_t r = seed * 104729u;
    for (int n = 0; n < 300; ++n) {
      spawn_unit(game, CreatureKind::Fairy, n % 3 == 0, coordinate(r), coordinate(r), 1);
      game.ents.back().side = static_cast<std::uint8_t>(n % 8);
      if (n % 4 == 0) game.ents.back().hp = 0.5f * game.ents.back().max_hp;  // hurt before the grid opens
    }
    const UnitGridScope grid(game);
    for (int round = 0; round < 80; ++round) {
      for (int m = 0; m < 30; ++m) {
        Ent& u = game.ents[rand_index(r, static_cast<std::uint32_t>(game.ents.size()))];
        changes[rand_index(r, static_cast<std::uint32_t>(changes.size()))](u, rand_float(r));
        if (m % 6 == 0) place_unit(u, game.map, coordinate(r), coordinate(r));
      }
      if (round % 20 == 0) spawn_unit(game, CreatureKind::Priest, true, coordinate(r), coordinate(r), 1);
      for (const float reach : {0.0f, 3.0f, 4.0f, 6.5f, 12.0f}) {
        const float x = coordinate(r), y = coordinate(r);
        const std::vector<std::size_t> plain = plain_near(game, x, y, reach);
        // What the grid offers, narrowed by the plain walk's tests: exactly the plain walk's.
        const auto check = [&](const char* what, const std::vector<std::size_t>& offered, auto&& test) {
          EXPECT_TRUE(std::ranges::is_sorted(offered)) << what;
          std::vector<std::size_t> kept, expected;
          for (const std::size_t i : offered)
            if (test(game.ents[i]) && std::ranges::binary_search(plain, i)) kept.push_back(i);
          for (const std::size_t i : plain)
            if (test(game.ents[i])) expected.push_back(i);
          ASSERT_EQ(kept, expected) << what << ", seed " << seed << " round " << round << " reach " << reach;
        };
        std::vector<std::size_t> offered;
        hurt_units_near(game, x, y, reach, offered);
        check("hurt", offered, hurt);
        for (const std::uint8_t side : {0, 1, 2, 6, 7, 9}) {
          units_near_not_of(game, x, y, reach, side, offered);
          check("of another side", offered, [&](const Ent& u) { return fights_for(u) != side; });
        }
      }
    }
  }
}

TEST(UnitGrid, FindsTheFirstLivingUnitOfAnIdAsTheWalkDoes) {
  // Lists as play and as files make them: ids ascending, out of order, repeated, with
  // the dead and the held before a living twin, and twins arriving after the grid opened.
  const std::vector<std::vector<std::uint32_t>> lists = {
      {1, 2, 3, 5, 8, 13}, {9, 4, 7, 1}, {3, 3, 4, 4, 6}, {1, 5, 5, 2}, {2, 4, 6, 8, 10, 12, 14}};
  for (std::size_t l = 0; l < lists.size(); ++l) {
    Game game = open_world(3);
    game.ents.clear();  // the list is the case's alone
    for (std::size_t k = 0; k < lists[l].size(); ++k) {
      spawn_unit(game, CreatureKind::Knight, false, 10.5f, 10.5f, 1);
      Ent& u = game.ents.back();
      u.id = lists[l][k];
      u.alive = k % 3 != 1;
      u.held = k % 4 == 2;
    }
    const UnitGridScope grid(game);
    for (const std::uint32_t late : {4u, 6u, 99u}) {
      spawn_unit(game, CreatureKind::Bat, false, 12.5f, 12.5f, 1);
      game.ents.back().id = late;
    }
    for (std::uint32_t id = 0; id <= 100; ++id) {
      std::optional<std::size_t> plain;
      for (std::size_t i = 0; i < game.ents.size() && !plain; ++i)
        if (game.ents[i].id == id && game.ents[i].alive && !game.ents[i].held) plain = i;
      ASSERT_EQ(living_slot(game, id), plain) << "list " << l << " id " << id;
    }
  }
}

}  // namespace
}  // namespace vt
