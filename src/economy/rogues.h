#pragma once
// Thieves and rangers among the heroes, and the snares rangers lay. A Thief digs his
// way to a master's treasury, fills his sack (at most 250 gold, 25 every half
// second) and runs for the heroes' gate; a Ranger lays snares on the masters' ground
// (at most 30 in the world) that catch the next walking creature of a master.
#include <cstddef>
#include <cstdint>

namespace vt {

struct Game;

inline constexpr std::size_t MAX_SNARES = 30;
inline constexpr std::int32_t THIEF_SACK = 250;

// Takes up to n whole gold from a side and from the Treasury tile it lies on, and
// returns how much was taken (0 for a side that does not exist).
std::int32_t steal_gold(Game& game, std::uint8_t side, std::size_t tile, std::int32_t n);
// True when the thief's tick is spent; false hands him to the ordinary hero rules.
bool thief_step(Game& game, std::size_t unit, float dt);
// Lays a snare where it may; the ordinary hero rules run after it either way.
void ranger_step(Game& game, std::size_t unit);
// The snares of the world tick: a flooded or filled-in snare goes, a laid one
// catches the first walking master's creature on its tile.
void snares_tick(Game& game);

}  // namespace vt
