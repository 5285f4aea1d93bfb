#pragma once
// What a won mission hands to the next: up to five of a side's strongest creatures
// (strongest first, which is also the order they stand around the next core), a
// fifth of its gold, its talents and its rune-forge plans.
#include <cstdint>

#include "campaign/campaign_run.h"
#include "campaign/progress.h"

namespace vt {

struct Game;

// Creatures that come along at most.
inline constexpr std::size_t CARRIED_CREATURES = 5;

// The current side's carry: living, non-hero creatures of that side but Workers,
// Traders and chained ones; plans packed for the next mission come back as final plans.
Carry carry_over(const Game& world);

// The co-op campaign's carry of one side: Traders may come along, captives may not,
// rune plans stay behind.
Carry coop_side_carry(const Game& world, std::uint8_t side);
// One carry per side with an economy (the current side and every parked one), by
// ascending side id.
SideCarries coop_carries(const Game& world);

}  // namespace vt
