#pragma once
// A world for the rival tests: a 96 x 64 map of one ground kind inside a rock border,
// the player's start in the west and, when asked, rival side 2 in the east.
#include <utility>
#include <vector>

#include "economy/ai/think.h"
#include "economy/ai/view.h"
#include "economy/rival.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/units.h"
#include "game/world.h"

namespace vt::testing {

inline constexpr std::int32_t RIVAL_X = 70, RIVAL_Y = 31;  // the rival's Core centre tile

inline Map open_map(TileKind ground) {
  set_map_size(96, 64);
  Map map;
  map.w = 96;
  map.h = 64;
  map.t.assign(96 * 64, Tile{.k = TileKind::Rock, .h = 1000.0f});
  for (std::int32_t y = 2; y < 62; ++y)
    for (std::int32_t x = 2; x < 94; ++x) map.t[tile_index(x, y)] = Tile{.k = ground, .h = 3.0f};
  map.core = {10, 30};
  clear_start_area(map.t, 0, 10, 30);
  return map;
}

// The think step's view of the current side thinking as `rival`, with the ground foes
// guard set by the test.
inline ai::View view_with(Game& game, Rival& rival, std::vector<std::uint8_t> guarded) {
  ai::View v = ai::view_of(game, rival);
  v.guarded = std::move(guarded);
  return v;
}

struct RivalWorld {
  Game game;
  explicit RivalWorld(TileKind ground = TileKind::Earth, std::uint8_t difficulty = 1, bool rival = true)
      : game(new_game(open_map(ground), 7)) {
    if (rival) place_rival(game, 2, RIVAL_X, RIVAL_Y, difficulty);
  }
  Rival& rival() { return game.rivals.front(); }
  // One think step of the rival now. The danger mask is made afresh from the units the
  // test placed, as the world tick makes it before every think.
  void think_now() {
    rival().think_t = 0.01f;
    game.danger.clear();
    as_rival([&] { rival_think(game, 0); });
  }
  // Runs f with the rival's side swapped in, then the player's again.
  template <class F>
  void as_rival(F f) {
    swap_in_side(game, 2);
    f();
    swap_in_side(game, 0);
  }
  // The rival's army walks to its rally flag (where it gathers before an attack
  // marches), and the rival thinks.
  void gather_at_flag() {
    const std::optional<std::size_t> flag = parked_state(game, 2)->flag;
    if (!flag) return;
    const Point at = centre_of_tile(*flag);
    for (Ent& u : game.ents)
      if (u.alive && u.side == 2 && !u.hero && u.kind != CreatureKind::Worker) place_unit(u, game.map, at.x, at.y);
    think_now();
  }
  std::size_t add(CreatureKind kind, float x, float y, std::uint8_t side, std::uint32_t level = 1) {
    const std::uint8_t before = game.side;
    swap_in_side(game, side);
    spawn_unit(game, kind, false, x, y, level);
    swap_in_side(game, before);
    return game.ents.size() - 1;
  }
};

}  // namespace vt::testing
