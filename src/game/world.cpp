#include "game/world.h"

#include <algorithm>
#include <utility>

#include "game/rules.h"
#include "game/sides.h"
#include "game/torches.h"

namespace vt {

Game new_game(Map map, std::uint32_t seed) {
  Game game;
  game.map = std::move(map);
  game.rng = (seed * 0x9e3779b1u) | 1u;  // never 0, which would stall the generator

  // The treasury: Floor tiles in the 5 x 5 square around the 3 x 3 core.
  auto [cx, cy] = game.map.core;
  for (std::int32_t y = cy - 1; y <= cy + 3; ++y) {
    for (std::int32_t x = cx - 1; x <= cx + 3; ++x) {
      if (!in_map(x, y)) continue;
      Tile& tile = game.map.t[tile_index(x, y)];
      if (tile.k == TileKind::Floor) {
        tile.k = TileKind::Treasury;
        tile.o = Side::Player;
      }
    }
  }

  // The thread's current side may still be another master's from an earlier match:
  // the new world's own side 0 is current from here on.
  load_side(game, store_side(game));

  const float fx = static_cast<float>(cx) - 0.5f, fy = static_cast<float>(cy);
  for (float dy : {0.3f, 1.0f, 1.7f, 2.4f}) spawn_unit(game, CreatureKind::Worker, false, fx, fy + dy, 1);

  recount_rooms(game);
  refresh_torches(game);
  return game;
}

bool side_is_out(const Game& game, std::uint8_t side) {
  return std::find(game.out_sides.begin(), game.out_sides.end(), side) != game.out_sides.end();
}

}  // namespace vt
