#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "map/search.h"

namespace vt {
struct Game;
// Armed traps fire at intruders; rollers roll and clouds drift.
void update_traps(Game& game);

// Selling a tile: the first trap on it goes, without refund; an armed door leaves Floor.
void remove_traps_at(Game& game, std::size_t tile);

// The crate nearest to walk to (lowest path cost, earlier trap on a tie) among the
// crated traps that nobody fetches yet.
struct CrateRoute {
  std::uint32_t trap = 0;
  Path path;
  std::uint32_t cost = 0;
};
std::optional<CrateRoute> find_trap_to_install(const Game& game, std::size_t from);

// Whether the current side's forge has work: a trap waiting to be made, or the best
// gear the side knows missing from the armory while a creature still lacks it.
bool has_forge_work(const Game& game);

// The forge's work of one economy step goes to the first ordered trap.
void workshop_step(Game& game, float work);
// The traps' upkeep of one economy step, ending with update_traps.
void trap_upkeep(Game& game);
}  // namespace vt
