#pragma once
// Ground and places: a master's start (core, claimed square, portal), the knights'
// fort garrisons, and what workers may claim and what a claimed tile brings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "map/map.h"

namespace vt {

struct Game;

// Lays out a master's start around its 3 x 3 core whose top-left tile is (x, y):
// a 9 x 9 square of the side's floor (kept two tiles inside the map border), then
// the core itself. Gates and portals in the square stay.
void clear_start_area(std::span<Tile> tiles, std::uint8_t side, std::int32_t x, std::int32_t y);
// The side's 3 x 3 portal, six columns right of the core at (x, y); listed once.
void place_portal(Game& game, std::uint8_t side, std::int32_t x, std::int32_t y);
// Four level-2 heroes on guard in every knights' fort.
void garrison_forts(Game& game);

// The own tile beside `tile` from which the current team claims it, or none when it
// may not be claimed (by the worker whose reservation mark is `claimant`).
std::optional<std::size_t> can_claim(const Game& game, std::size_t tile, std::uint32_t claimant);
// What a claimed tile brings: a vault's gold, a mana spring, a shard, a rune chest.
void capture_claimed_tile(Game& game, std::size_t tile);

}  // namespace vt
