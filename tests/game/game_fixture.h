#pragma once
// A small world for the simulation tests: rock with a dug pocket of Floor around
// a player core at (30, 30) on a 64 x 64 map.
#include <string>

#include "game/commands.h"
#include "game/world.h"

namespace vt::testing {

inline Map pocket_map() {
  set_map_size(64, 64);
  Map map;
  map.w = map.h = 64;
  map.t.assign(64 * 64, Tile{});
  for (std::int32_t y = 25; y < 38; ++y)
    for (std::int32_t x = 24; x < 38; ++x) map.t[tile_index(x, y)].k = TileKind::Floor;
  map.core = {30, 30};
  for (std::int32_t y = 30; y < 33; ++y)
    for (std::int32_t x = 30; x < 33; ++x) map.t[tile_index(x, y)] = Tile{.k = TileKind::Core, .o = Side::Player};
  return map;
}

// Spawns a unit for the current side, gives it `side`, and returns its index.
inline std::size_t place_unit(Game& game, CreatureKind kind, bool hero, float x, float y, std::uint8_t side = 0,
                              std::uint32_t level = 1) {
  spawn_unit(game, kind, hero, x, y, level);
  game.ents.back().side = side;
  return game.ents.size() - 1;
}

// A pocket world with the small helpers that unit tests share; a test fixture derives
// from it and from ::testing::Test.
struct PocketWorld {
  Game game;
  explicit PocketWorld(std::uint32_t seed) : game(new_game(pocket_map(), seed)) {}
  std::size_t add(CreatureKind kind, bool hero, float x, float y, std::uint8_t side = 0, std::uint32_t level = 1) {
    return place_unit(game, kind, hero, x, y, side, level);
  }
  Ent& at(std::size_t i) { return game.ents[i]; }
  // Applies a command for the current side.
  void run(Action a) { do_command(game, Command{a, 0, game.side}); }
  std::string last_key() const { return game.messages.empty() ? "" : game.messages.back().key; }
};

}  // namespace vt::testing
