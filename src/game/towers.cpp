#include "game/towers.h"

#include <algorithm>

namespace vt {

float tower_level_factor(std::uint32_t level) {
  return TOWER_LEVEL_HP[std::clamp<std::uint32_t>(level, 1, 3) - 1];
}

float tower_full_hp(TowerKind kind, std::uint32_t level) {
  return TOWER_BASE_HP[static_cast<std::size_t>(kind) & 3] * tower_level_factor(level);
}

// Tower shooting comes with the tower rules.
void update_towers(Game&) {}

// Razing a tower comes with the tower rules.
void destroy_tower(Game&, std::size_t) {}
std::optional<std::uint32_t> nearest_hero_tower(std::span<const Tower>, float, float, float) { return std::nullopt; }

}  // namespace vt
