#pragma once
// Rule queries that many rules share. All work on the current side unless a side is
// passed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/records.h"
#include "map/map.h"

namespace vt {

struct Game;

inline constexpr std::size_t ROOM_TREASURY = 0, ROOM_LAIR = 1, ROOM_FARM = 2, ROOM_LIBRARY = 4, ROOM_TORTURE = 5, ROOM_AERIE = 7,
                             ROOM_PRISON = 9, ROOM_GRAVEYARD = 10;

// The factor of a room built up to `levels[room]`: 1 + 0.25 x (level - 1), and 1 for a
// room without a level (0 or missing from the list).
float room_level_factor(const std::vector<std::uint8_t>& levels, std::size_t room);
// How much more gold the current side's treasury takes: 500 a Treasury tile (times
// the room's level factor) plus 2000, less the gold counted; never below 0.
float treasury_room(const Game& game);
// Recounts the current side's room tiles and mana springs from the map.
void recount_rooms(Game& game);
// The room tiles and mana springs of every team (tile owner code) in one pass over
// the map, for the steps that need the counts of all sides at once.
struct TeamRooms {
  RoomCounts counts{};
  std::uint64_t springs = 0;
};
using RoomCensus = std::array<TeamRooms, 8>;
RoomCensus count_rooms_by_team(const std::vector<Tile>& tiles);
// The current side's counts from a census of the unchanged map: as recount_rooms.
void take_room_counts(Game& game, const RoomCensus& census);
// Wages due at the current side's next payday.
float wage_bill(const Game& game);
// How many more creatures the current side can house.
std::uint64_t free_beds(const Game& game);
bool goal_met(const Game& game, GoalKind kind, std::uint32_t n);
// A hero a Survive goal waits for once its waves are in: free, alive, and neither
// guarding a post nor walking a patrol.
bool survive_waits_for(const Ent& u);
// sqrt(damage per second x hit points) over a side's army and towers.
float side_strength(const Game& game, std::uint8_t side);
// The strength of what of a side would answer its rally flag now, by the same
// formula: the army an attack takes out. The towers, and the creatures too tired,
// hungry, hurt or unhappy to answer, stay home.
float marching_strength(const Game& game, std::uint8_t side);
float army_strength(const Game& game);
// The side the next hero wave goes for.
std::uint8_t wave_target(const Game& game);

}  // namespace vt
