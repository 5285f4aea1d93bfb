#pragma once
// Defence towers: the per-kind tables, the tower step and the removal of a razed
// tower. A tower that is not a knights' tower acts for its tile's owner (side =
// team code - 1, an unowned tile counting as side 0).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/records.h"

namespace vt {
struct Game;

// The most towers a world holds, the knights' among them, one a tile at most. Every
// tower looks over the units about it each step: past this many, a world of towers
// would cost more than a crowd at the unit cap. Building stops here.
inline constexpr std::size_t TOWER_MAX = 256;

// Per-kind tables, indexed by TowerKind (Arrow, Cannon, Magic, Rune).
inline constexpr std::array<float, 4> TOWER_RANGE = {6.0f, 8.5f, 7.0f, 10.0f};
inline constexpr std::array<float, 4> TOWER_MIN_RANGE2 = {0.0f, 4.0f, 0.0f, 0.0f};
inline constexpr std::array<float, 4> TOWER_DAMAGE = {10.0f, 32.0f, 24.0f, 55.0f};
inline constexpr std::array<float, 4> TOWER_RELOAD = {0.8f, 2.6f, 1.5f, 1.3f};
inline constexpr std::array<float, 4> TOWER_MANA = {0.0f, 0.0f, 8.0f, 0.0f};  // not for knights' towers
inline constexpr std::array<float, 4> TOWER_BASE_HP = {300.0f, 450.0f, 300.0f, 1400.0f};
inline constexpr std::array<std::uint8_t, 4> TOWER_SHOT = {1, 2, 8, 7};
inline constexpr std::array<std::uint8_t, 4> TOWER_SOUND = {8, 30, 31, 31};
inline constexpr std::array<std::uint32_t, 4> TOWER_COLOUR = {0xffd0e0f0u, 0xff303030u, 0xffff60d0u, 0xff40c0ffu};
// Kind names as translated message arguments.
inline constexpr std::array<std::string_view, 4> TOWER_NAME_KEYS = {"@tower.arrow", "@tower.cannon", "@tower.magic",
                                                                   "@tower.rune"};

// Level factors for levels 1, 2 and 3 and above.
inline constexpr std::array<float, 3> TOWER_LEVEL_HP = {1.0f, 1.4f, 1.9f};
inline constexpr std::array<float, 3> TOWER_LEVEL_DAMAGE = {1.0f, 1.5f, 2.2f};

// Row of the level tables: levels from 3 up use the last row, and so does level 0
// (the level counts from 1, so 0 stands for a value that wrapped past the top).
std::size_t tower_level_row(std::uint32_t level);
float tower_level_factor(std::uint32_t level);
float tower_full_hp(TowerKind kind, std::uint32_t level);
float tower_range(TowerKind kind, std::uint32_t level);
float tower_damage(TowerKind kind, std::uint32_t level);

// The side a tower fights for: 1 for a knights' tower, else its tile's owner.
std::uint8_t tower_side(const Game& game, const Tower& tower);

// Removes the tower at this position of `towers` (razed or battered down).
void destroy_tower(Game& game, std::size_t index);

// Towers aim and shoot at enemies in range.
void update_towers(Game& game);

// The id of the knights' tower nearest to (x, y) within the radius, if any.
std::optional<std::uint32_t> nearest_hero_tower(std::span<const Tower> towers, float x, float y, float radius);
}  // namespace vt
