#pragma once
// The armory: while no trap is ordered, the forge's work makes gear for the
// creatures. Each tier costs forge work and gold; the best tier a side knows is
// made while a creature still lacks it, and stock goes at once to the strongest
// creatures below its tier.
#include <array>
#include <cstdint>

namespace vt {

struct Game;

struct GearTier {
  float work;
  float gold;
};
// Tiers 1..3 (iron, steel, runed) at index 0..2.
inline constexpr std::array<GearTier, 3> GEAR_TIERS = {{{40.0f, 60.0f}, {70.0f, 140.0f}, {110.0f, 280.0f}}};

// The best gear tier the current side can make: 3 with the Magic door known (or a
// tool list too short to say), 2 with Steel walls known, else 1.
std::uint8_t gear_tier(const Game& game);

// One armory step with the forge work `work` of this economy step.
void armory_step(Game& game, float work);

}  // namespace vt
