#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "game/records.h"

namespace vt {
struct Game;

// Hit points of a level-1 tower by kind (Arrow, Cannon, Magic, Rune) and the factor
// of each level.
inline constexpr std::array<float, 4> TOWER_BASE_HP = {300.0f, 450.0f, 300.0f, 1400.0f};
inline constexpr std::array<float, 3> TOWER_LEVEL_HP = {1.0f, 1.4f, 1.9f};

// The factor of a level; levels above 3 count as 3, level 0 as 1.
float tower_level_factor(std::uint32_t level);
float tower_full_hp(TowerKind kind, std::uint32_t level);

// Removes the tower at this position of `towers` (razed or battered down).
void destroy_tower(Game& game, std::size_t index);

// Towers aim and shoot at enemies in range.
void update_towers(Game& game);

// The id of the knights' tower nearest to (x, y) within the radius, if any.
std::optional<std::uint32_t> nearest_hero_tower(std::span<const Tower> towers, float x, float y, float radius);
}  // namespace vt
