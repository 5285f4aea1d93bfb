#pragma once
// Dwarf colonies: round caves in a ring of ore-rich rock, each with a hoard, maybe a
// dwarven rune chest, and a few dwarves of no master who stay at home. The farther
// a colony lies from the player's core, the richer and stronger it is.
#include <cstdint>

namespace vt {

struct Game;

// What a colony at `distance` tiles from the core's centre holds: its hoard, spread
// over piles of at most 500 gold, and its dwarves with their level (2 to 7). A
// negative or NaN distance counts as 0.
struct ColonyWealth {
  std::int32_t gold = 0;
  std::int32_t piles = 0;
  std::int32_t dwarves = 0;
  std::uint32_t level = 0;
};
ColonyWealth colony_wealth(float distance);

// Settles one to four colonies (one pass per 4096 tiles, rounded up, at most four)
// far from the core, gate, portals, treasure caves, rival hearts, earlier colonies
// and living units, and lists them in `dwarf_caves`.
void place_dwarf_colonies(Game& game, std::uint32_t seed);

}  // namespace vt
