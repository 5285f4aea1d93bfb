#pragma once
// Bridges and drawbridges: the parts that commands and workers need.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/map.h"

namespace vt {
struct Game;

// `start` first, then every Drawbridge of the same owner joined to it through
// orthogonal neighbours, breadth first in N, E, S, W order.
std::vector<std::size_t> drawbridge_span(const std::vector<Tile>& tiles, std::size_t start);
// Sets the drawbridge holding `tile` to a mode (RS_RAISED_OR_LOCKED, RS_AUTOMATIC),
// keeping whether it spans lava.
void set_drawbridge(Game& game, std::size_t tile, std::uint8_t mode);
// A worker mends a worn bridge tile; true while wear is left.
bool mend_bridge_step(Game& game, std::size_t tile, float amount);
// The worn, not burning bridge tile of the current team at `tile` or beside it.
std::optional<std::size_t> bridge_needs_mending(const Game& game, std::size_t tile);
// A hero tears at a bridge tile for dt seconds; the bridge falls when worn through.
void wear_bridge(Game& game, std::size_t tile, float dt);
// Sets the bridge at a world point on fire (lightning, fire breath, fire traps).
void ignite_bridge(Game& game, float x, float y);
// Turns the lava around a point into obsidian for a while (Freeze, frost traps).
void cool_lava(Game& game, float x, float y, float seconds);
// Once per tick: drawbridges watching for enemies, cooled lava, burning bridges.
void bridges_tick(Game& game);
}  // namespace vt
