#pragma once
// The hero-wave clock and the heroes' gate: counting down to the next wave, the
// warning 30 s ahead with the compass directions of the expected entries, the
// launch (budget from the attacked side's strength, champions every fifth wave,
// waypoints or a target side), and the gate mending itself while left alone.
// Both steps run in the world tick with its base side swapped in.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/waves.h"
#include "map/map.h"

namespace vt {

struct Game;

// Compass keys by sector, clockwise from east (y grows toward the south).
inline constexpr std::array<std::string_view, 8> DIR_KEYS = {
    "dir.e", "dir.se", "dir.s", "dir.sw", "dir.w", "dir.nw", "dir.n", "dir.ne",
};

// The sector (index into DIR_KEYS) of tile (x, y) seen from the centre tile of the
// core whose corner is `core`.
std::uint32_t compass_sector(TilePos core, std::int32_t x, std::int32_t y);

// The kinds that wave `n` draws from, in their fixed order, with their weights.
std::vector<KindWeight> wave_kind_weights(const Game& game, std::uint32_t n);

// The gate stands: the mission's gate flag, or `gate_on` without a mission.
bool gate_active(const Game& game);
// Waves run: without a mission while the gate is on; with one while its waves are
// on and its wave limit (0: none) is not reached.
bool waves_enabled(const Game& game);

// One tick of the wave clock (only while waves are enabled).
void wave_step(Game& game);
// One tick of the gate: it mends 8 hit points a second once 10 s have passed since
// it was last struck.
void gate_step(Game& game);

}  // namespace vt
