#pragma once
// A small furnished dungeon for the creature tests: the pocket fixture with all its
// floor claimed by the player, the treasury ring around the core, a portal, a Lair,
// a Farm with three meals a tile and a Training room. No workers, and no arrivals
// through the portal.
#include <cstdint>

#include "game/rng.h"
#include "game/rules.h"
#include "game/step.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt::testing {

struct Box {
  std::int32_t x0, y0, x1, y1;
  bool holds(std::int32_t x, std::int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
inline constexpr Box PORTAL{24, 34, 26, 36};
inline constexpr Box LAIR{34, 25, 36, 26};
inline constexpr Box FARM{24, 25, 26, 26};
inline constexpr Box TRAINING{34, 35, 36, 37};

inline void paint(Map& map, Box b, TileKind kind, Side owner = Side::Player) {
  for (std::int32_t y = b.y0; y <= b.y1; ++y)
    for (std::int32_t x = b.x0; x <= b.x1; ++x) {
      Tile& t = map.t[tile_index(x, y)];
      t.k = kind;
      t.o = owner;
    }
}

// A portal timer that never runs out within a test: only the test's own creatures live
// in the dungeon. Tests of the portal set the timer themselves.
inline constexpr float NO_ARRIVALS = 1e9f;

inline Game creature_dungeon(std::uint32_t seed = 3) {
  Map map = pocket_map();
  for (Tile& t : map.t)
    if (t.k == TileKind::Floor) t.o = Side::Player;
  paint(map, PORTAL, TileKind::Portal);
  map.portals.push_back({PORTAL.x0, PORTAL.y0});
  paint(map, LAIR, TileKind::Lair);
  paint(map, FARM, TileKind::Farm);
  for (std::int32_t y = FARM.y0; y <= FARM.y1; ++y)
    for (std::int32_t x = FARM.x0; x <= FARM.x1; ++x) map.t[tile_index(x, y)].f = 3.0f;
  paint(map, TRAINING, TileKind::Training);
  Game game = new_game(std::move(map), seed);
  game.ents.clear();
  recount_rooms(game);
  game.portal_timer = NO_ARRIVALS;
  return game;
}

inline Ent* unit_by_id(Game& game, std::uint32_t id) {
  for (Ent& u : game.ents)
    if (u.id == id) return &u;
  return nullptr;
}

// Steps the world until the test holds or the time runs out; true when it held.
template <class Test>
bool run_until(Game& game, float seconds, Test test) {
  for (float t = 0.0f; t < seconds; t += TICK) {
    step_game(game, {}, 1);
    if (test()) return true;
  }
  return false;
}

inline void run_for(Game& game, float seconds) {
  run_until(game, seconds, [] { return false; });
}

// A generator state whose next draw lies in [lo, hi): lets a test choose the outcome
// of one roll without copying the rule's arithmetic.
inline std::uint32_t rng_drawing(float lo, float hi) {
  // Well-mixed states only: a small state draws tiny values for several steps.
  for (std::uint32_t k = 1;; ++k) {
    const std::uint32_t s = k * 0x9e3779b9u + 0x7f4a7c15u;
    std::uint32_t probe = s;
    const float r = rand_float(probe);
    if (r >= lo && r < hi) return s;
  }
}

}  // namespace vt::testing
