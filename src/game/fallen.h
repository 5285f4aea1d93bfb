#pragma once
// Remembering the dead: the hall of the fallen, memorial stones and graves.
#include "game/units.h"

namespace vt {
struct Game;

inline constexpr std::size_t MAX_MEMORIALS = 30;

// Remembers a dying unit; true when a memorial stone was placed.
bool record_fallen(Game& game, const Ent& unit);
// Digs a grave for a body at (x, y) in the current side's graveyard, if it has one.
void bury_unit(Game& game, float x, float y);
// The grave timers, once per tick: an old grave may give up a revenant.
void graves_tick(Game& game);
}  // namespace vt
