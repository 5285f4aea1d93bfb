#pragma once
// What a master builds on and sells from its ground: dig marks, rooms, towers,
// steel plating, siege engines, wall plans and drawbridge switching. Each acts for
// the current side, pays from its gold and reports to the local player.
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/command.h"
#include "game/records.h"

namespace vt {

struct Game;

// Gold per room tile, by index into ROOM_TILE_KINDS.
inline constexpr std::array<std::int32_t, 14> ROOM_COST = {60, 80, 100, 140, 160, 200, 180,
                                                           120, 150, 160, 140, 90, 180, 250};

// Gold paid for a tower by kind (Arrow, Cannon, Magic, Rune): building it, then the
// upgrades to level 2 and 3. Selling gives half of what was paid back.
struct TowerCosts {
  std::array<std::uint16_t, 4> build;
  std::array<std::uint16_t, 4> to_level2;
  std::array<std::uint16_t, 4> to_level3;
};
inline constexpr TowerCosts TOWER_COSTS = {{250, 450, 350, 0}, {200, 350, 300, 800}, {300, 500, 450, 1200}};

// Siege engines: which 0 is a Ram, anything else a Catapult.
inline constexpr float RAM_GOLD = 250.0f, RAM_WOOD = 15.0f, CATAPULT_GOLD = 350.0f, CATAPULT_WOOD = 25.0f;
inline constexpr float WALL_PLAN_COST = 50.0f;
// The walls all sides have planned at once: a plan past this many is not taken.
inline constexpr std::size_t WALL_PLAN_MAX = 1024;

// Gold per tile of a room after the Builder talent, rounded to whole gold.
float room_tile_cost(const Game& game, std::size_t room);

// Marks the rectangle for digging, or unmarks it when the drag starts on a marked tile.
void mark_dig(Game& game, const Rect& r);
void build_room(Game& game, std::size_t room, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void build_tower(Game& game, TowerKind kind, std::int32_t x, std::int32_t y);
void sell_rect(Game& game, const Rect& r);
void plate_steel(Game& game, const Rect& r);
void build_siege(Game& game, std::uint8_t which, std::int32_t x, std::int32_t y);
void plan_walls(Game& game, const Rect& r);
// Cycles an own drawbridge (a single tile): lowered, raised, automatic, lowered.
// Returns false when the rectangle is not such a tile (the caller builds instead).
bool switch_drawbridge(Game& game, const Rect& r);

}  // namespace vt
