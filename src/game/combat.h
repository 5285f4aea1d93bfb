#pragma once
// Fights, one step at a time: a unit against a unit, a unit against a tower.
#include <cstddef>
#include <cstdint>

namespace vt {

struct Game;

// One combat step of the unit at `unit` against the unit with id `target`: walks
// into reach, strikes by its attack interval. False when the fight cannot go on.
bool attack_step(Game& game, std::size_t unit, std::uint32_t target, float dt);

// One combat step against the tower with id `tower`. False when no tower has that
// id or no path leads next to it.
bool attack_tower(Game& game, std::size_t unit, std::uint32_t tower, float dt);

}  // namespace vt
