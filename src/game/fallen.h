#pragma once
// Remembering the dead: the hall of the fallen, memorial stones and graves.
#include "game/units.h"

namespace vt {
struct Game;

inline constexpr std::size_t MAX_MEMORIALS = 30;
// The hall keeps the newest entries, as the memorials keep the newest stones: a match
// played for days against a dungeon that never falls would remember its dead without
// end, and every save and every page of the hall would carry them.
inline constexpr std::size_t HALL_MAX = 1000;
// Graves open at once: each is gone within 240 s, and a body past this many is not
// buried.
inline constexpr std::size_t GRAVE_MAX = 256;

// Remembers a dying unit; true when a memorial stone was placed.
bool record_fallen(Game& game, const Ent& unit);
// Digs a grave for a body at (x, y) in the current side's graveyard, if it has one.
void bury_unit(Game& game, float x, float y);
// The grave timers, once per tick: an old grave may give up a revenant.
void graves_tick(Game& game);
}  // namespace vt
