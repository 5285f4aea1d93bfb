#pragma once
// Dwarf colonies: round caves in a ring of ore-rich rock, each with a hoard, maybe a
// dwarven rune chest, and a few dwarves of no master who stay at home. The farther
// a colony lies from the player's core, the richer and stronger it is.
#include <cstdint>

namespace vt {

struct Game;

// Settles one to four colonies (one pass per 4096 tiles, rounded up, at most four)
// far from the core, gate, portals, treasure caves, rival hearts, earlier colonies
// and living units, and lists them in `dwarf_caves`.
void place_dwarf_colonies(Game& game, std::uint32_t seed);

}  // namespace vt
