#pragma once
// Fights: one step of a unit against a unit or a tower.
#include <cstddef>
#include <cstdint>

namespace vt {
struct Game;
// One combat step of the unit at `unit` against the unit with id `target`: false
// when the fight cannot go on.
bool attack_step(Game& game, std::size_t unit, std::uint32_t target, float dt);
// One combat step against the tower with id `tower`: false when it cannot go on.
bool attack_tower(Game& game, std::size_t unit, std::uint32_t tower, float dt);
}  // namespace vt
