#pragma once
// Wood: felling trees and giant mushrooms, mushrooms growing back on open ground,
// and the two site searches the level generator uses for mushroom groves and beast
// lairs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "map/map.h"

namespace vt {

struct Game;
struct DwarfCave;

inline constexpr float TREE_WOOD = 3.0f;
inline constexpr float MUSHROOM_WOOD = 4.0f;
inline constexpr float MUSHROOM_HP = 4.0f;
inline constexpr float REGROW_SECONDS = 90.0f;
inline constexpr float REGROW_RETRY_SECONDS = 30.0f;
// A sprouted mushroom grows from 1 to 0 over 300 s of 0.02 s ticks.
inline constexpr float MUSHROOM_GROWTH_PER_TICK = 1.0f / 15000.0f;
// Bit 0 of a Mushroom's `rs`: it stands on grove ground, which felling leaves behind.
inline constexpr std::uint8_t RS_ON_GROVE = 1;

// The dig job calls this just before a Tree or Mushroom is dug out: the current side
// gets its wood and a Mushroom is listed to grow back.
void fell_tree(Game& game, std::size_t tile);

// Growth of young mushrooms and regrowth of felled ones; once per tick.
void wood_tick(Game& game);

// A living unit stands on the tile (its position mapped to a tile).
bool living_unit_on(const Game& game, std::size_t tile);

// A mushroom may grow at (x, y): unowned Floor or Grove with open ground on all
// eight sides.
bool tree_can_grow(std::span<const Tile> tiles, std::int32_t x, std::int32_t y);

// Ground that may hold a grove: inside the map, under rock (not open sky), and
// unowned Floor or any Grove.
bool is_grove_ground(const Game& game, std::int32_t x, std::int32_t y);

// The first tile at index `from` or later that may be a grove's centre: more than
// 12 tiles (Chebyshev) from (cx, cy) with grove ground over its whole 5 x 5 square.
std::optional<std::size_t> find_grove_site(const Game& game, std::int32_t cx, std::int32_t cy, std::size_t from);

// The first tile at index `from` or later that may hold a beast lair: unowned Floor
// under rock, more than 18 tiles (Chebyshev) from (cx, cy), walkable all round,
// and more than 11 tiles (Manhattan) from every cave in `dens`.
std::optional<std::size_t> find_den_site(const Game& game, std::int32_t cx, std::int32_t cy,
                                         std::span<const DwarfCave> dens, std::size_t from);

}  // namespace vt
