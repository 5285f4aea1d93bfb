#pragma once
// Bridges over water and lava, drawbridges, burning and worn bridges, and lava that
// frost has turned to obsidian for a while. Bridges are bought with gold and wood;
// wooden ones (Bridge, drawbridges over water) burn, spread their fire on the
// gameplay generator and fall into the river after 6 s; heroes wear bridges down and
// Workers mend them; automatic drawbridges rise while enemies are within 6 tiles.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "map/map.h"

namespace vt {

// The burning, worn and cooled tiles a world keeps each, one entry a tile: past this
// many, fire spreads no further, a bridge wears no more and frost leaves lava as it is.
inline constexpr std::size_t BRIDGE_WORK_MAX = 4096;
struct Game;
struct ScriptLine;

// The Bridge and Drawbridge commands over a dragged rectangle: repeated passes build
// every liquid tile beside own ground that the gold and wood pay for, so one drag
// crosses a river from the bank outward.
void build_bridge(Game& game, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool drawbridge);
// A bridge tile falls into the water or lava beneath it, taking its walkers along.
void tear_down_bridge(Game& game, std::size_t tile);
// The bridge rules of the world tick: the drawbridge watch, cooled lava thawing,
// burning bridges.
void bridges_tick(Game& game);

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
// Wooden bridges burn: Bridge, and a drawbridge over water.
bool flammable(const Tile& t);
// Sets the bridge at a world point on fire (lightning, fire breath, fire traps).
void ignite_bridge(Game& game, float x, float y);
// Turns the lava around a point into obsidian for a while (Freeze, frost traps).
void cool_lava(Game& game, float x, float y, float seconds);

// The run-script verb "bridge X0 Y0 X1 Y1".
std::expected<void, std::string> parse_bridge_verb(std::span<const std::string> words, ScriptLine& line);
}  // namespace vt
