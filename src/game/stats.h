#pragma once
// Match statistics of the local player and the talent experience of every master.
#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

struct Game;
struct Talents;

enum StatIndex : std::uint8_t {
  STAT_HEROES, STAT_BOSSES, STAT_LOST, STAT_DUG, STAT_WOOD, STAT_WALLS, STAT_ROOMS, STAT_SPELLS, STAT_SLAPS,
  STAT_TRAPS, STAT_TOWERS, STAT_DROWNED, STAT_BURNT, STAT_SIEGE, STAT_CAPTURED, STAT_GOLD, STAT_DRAWBRIDGE,
};

inline constexpr std::array<std::string_view, 17> STAT_NAMES = {
    "heroes", "bosses", "lost",    "dug",   "wood",     "walls",    "rooms", "spells",     "slaps",
    "traps",  "towers", "drowned", "burnt", "siege",    "captured", "gold",  "drawbridge",
};
inline constexpr std::array<float, 17> STAT_XP_WEIGHTS = {0, 0, 0, 2, 0, 2, 3, 5, 0, 8, 25, 0, 0, 20, 0, 0.02f, 0};

inline constexpr int MAX_TALENT_LEVEL = 5;
// The k-th talent point (k = 1..20) is earned at 75 k (k + 3) experience.
std::array<float, 20> talent_thresholds();
int talent_points_earned(float xp);
int talent_points_free(const Talents& talents);

// Adds talent experience to the current side and the amount to the local player's counter.
void stat_add(Game& game, std::size_t index, float amount);
// stat_add(index, 1) for the local player even while another side's step runs.
void stat_add_for_local(Game& game, std::size_t index);
void add_talent_xp(Game& game, float amount);

}  // namespace vt
