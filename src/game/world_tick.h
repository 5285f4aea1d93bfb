#pragma once
// The world tick: the world-wide half of a simulation step, run once per step
// after every side's economy step. In fixed order, with the lowest side in play
// current unless a step acts for another: hero waves and the gate, the danger mask,
// all units, snares, towers, reveals, graves, the rival masters, dwarf colonies,
// weather, bridges, wood, random events, the trader, masters put out (co-op); then,
// with the local side current, the end-of-match tests and fog of war. The local
// side is current on return.
#include <cstddef>
#include <cstdint>

namespace vt {
struct Game;

void world_tick(Game& game);

// The danger mask of this tick: a unit hostile to `side` (a master, 0 to 4) stands
// within two tiles of `tile`. Claims refuse such tiles.
bool danger_near(const Game& game, std::size_t tile, std::uint8_t side);
// Whether `tile` lies within 8 tiles of the home a living wild beast or colony
// dwarf guards, wherever it stands. A rival master's claims refuse such tiles.
bool wild_home_near(const Game& game, std::size_t tile);
// Whether `tile` lies within 8 tiles of a hero who is free to fight (while a rival
// master plays). A rival master's claims refuse such tiles.
bool hero_near(const Game& game, std::size_t tile);

}  // namespace vt
