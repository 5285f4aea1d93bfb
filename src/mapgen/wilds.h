#pragma once
// The wilds: random rivers, natural caves with ore in their walls, pools, treasure
// piles and chained creatures, then mushroom groves and beast dens. This is the last
// carving step of a generated world; it keeps its caves away from everything that
// stands by then (owned ground, landmarks, colonies, heroes, rival and wild units).
#include <cstdint>

namespace vt {

struct Game;

// Rivers only with `rivers` (missions list their own). Digs caves until a quarter
// of the map is open ground or 400 attempts are spent, then plants the groves and
// dens below.
void generate_wilds(Game& game, std::uint32_t seed, bool rivers);

// Two to six mushroom groves away from the player's core, each with up to nine
// giant mushrooms. Draws from a generator of its own, so the caves dug before do
// not change where the groves go.
void plant_groves(Game& game, std::uint32_t seed);

// One beast den per 9000 tiles: one or two cave bears or beetles of no master,
// settled at home, far from the core and from the dwarf colonies.
void place_beast_dens(Game& game, std::uint32_t seed);

}  // namespace vt
