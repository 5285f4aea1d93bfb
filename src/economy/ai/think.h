#pragma once
// The rival masters' decisions: every few seconds a rival summons Workers, marks
// ground to dig, tunnels to ore, builds rooms and towers, guards its heart, defends
// its ground, attacks the nearest weaker master and spends its talent points. It
// acts only through the operations the player has, with its side swapped in, and
// draws from the gameplay generator once per think.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "map/map.h"

namespace vt {

struct Game;
struct Rival;

// The tables by difficulty (easy, normal, hard); difficulties above 2 act as hard.
struct RivalTables {
  float think_interval;  // seconds between thinks, times 0.85 .. 1.15
  std::uint32_t worker_limit;
  std::int32_t dig_radius_limit;
  std::uint64_t lair_tile_limit;  // extra Lair/Farm building stops at this many Lair tiles
  std::size_t tower_limit;
  float attack_time;      // no attack before this game time
  float strength_margin;  // attack only when enemy strength x margin <= own
};
inline constexpr std::array<RivalTables, 3> RIVAL_TABLES = {{
    {5.2f, 5, 11, 24, 1, 940.0f, 1.0f},
    {3.25f, 7, 15, 50, 2, 625.0f, 1.2f},
    {1.95f, 9, 19, 80, 4, 430.0f, 1.35f},
}};
const RivalTables& rival_tables(std::uint8_t difficulty);

// The rooms a rival builds, in order: {room kind (ROOM_TILE_KINDS index), w, h, count}.
struct RivalRoomRow {
  std::size_t room;
  std::int32_t w, h;
  std::int32_t count;
};
inline constexpr std::array<RivalRoomRow, 10> RIVAL_BUILD_PLAN = {{
    {0, 3, 3, 1},  // Treasury
    {1, 4, 3, 1},  // Lair
    {2, 4, 3, 1},  // Farm
    {3, 3, 3, 1},  // Training
    {4, 3, 3, 1},  // Library
    {1, 4, 3, 2},  // Lair
    {2, 4, 3, 2},  // Farm
    {8, 3, 3, 1},  // Forge
    {6, 3, 3, 1},  // Temple
    {9, 3, 2, 1},  // Prison
}};

// The think step of rival i, called each tick with the rival's side swapped in.
void rival_think(Game& game, std::size_t i);
// The same on a record kept anywhere (a tool lets it play side 0); its side is current.
void rival_think(Game& game, Rival& rival);

// For a master that holds no portal (the current side, thinking as `rival`): marks a
// tunnel from its door to the nearest portal nobody holds, clear of the ground foes
// guard, and drops its other dig marks, so that its Workers dig that way and claim
// it. Rivals start beside their own portal; a master played by the think step
// elsewhere starts without one.
void tunnel_to_free_portal(Game& game, Rival& rival);

// The TOOL_LIST id of the tool that builds a room kind (ROOM_TILE_KINDS index).
std::size_t room_tool(std::size_t room);
// Whether the current side may use the tool of that TOOL_LIST id.
bool rival_tool_available(const Game& game, std::size_t tool);
// The top-left tile of a w x h rectangle of own Floor near (cx, cy), the nearest
// (centre by Manhattan distance, more than 3 away) first in scan order.
std::optional<TilePos> find_build_spot(const Game& game, std::int32_t cx, std::int32_t cy, std::int32_t w,
                                       std::int32_t h);
// Where a room of w x h tiles goes: the rectangle of `find_build_spot`; on ground too
// narrow for it (a start whose floor is strips two tiles wide around its treasury),
// the nearest of the same rectangle turned and of the strips two tiles wide that hold
// at least as many tiles (the first of them in that order on ties). A room takes any
// rectangle of own floor, and a master that waited for its Workers to dig a pocket of
// the one shape kept its gold and fielded its first creatures minutes late.
struct RoomSpot {
  TilePos at;  // top-left tile
  std::int32_t w, h;
};
std::optional<RoomSpot> find_room_spot(const Game& game, std::int32_t cx, std::int32_t cy, std::int32_t w,
                                       std::int32_t h);
// Builds `room` over the spot's rectangle.
void build_room_on(Game& game, std::size_t room, const RoomSpot& spot);
// Where a master makes room for a w x h room that has no spot: the top-left tile of
// a rectangle near (cx, cy), scored as `find_build_spot`, of own floor, floor the
// current side can claim, and earth or ore it can dig (at least one tile not yet own
// floor), touching its walkable ground; never another master's ground or mark, nor
// ground foes guard (`guarded`).
std::optional<TilePos> find_pocket(const Game& game, std::span<const std::uint8_t> guarded, std::int32_t cx,
                                   std::int32_t cy, std::int32_t w, std::int32_t h);
// One flag per tile: within 5 king-steps of a tile of the current team.
std::vector<std::uint8_t> territory_reach(const Game& game);
// One flag per tile: the current side's guarded ground in the danger mask of this
// tick (game/world_tick.h), where a foe would fall upon its Workers. The think
// step's dig marks and tunnels keep off it, as its claims and its start do.
std::vector<std::uint8_t> guarded_ground(Game& game);
// Whether tile i may take the rival's Arrow tower: an edge site (below) whose tower
// would not cut the walkable ground in two.
bool tower_site(const Game& game, std::size_t i, TilePos c);
// Own Floor more than 3 tiles (Chebyshev) from the core centre c, beside walkable
// ground that is not own.
bool tower_edge_site(const Game& game, std::size_t i, TilePos c);
// Whether a tower on tile i would part two of its open orthogonal neighbours: the
// only corridor out of a start, or the one tile joining two halves of a dungeon.
bool tower_cuts_ground(const Game& game, std::size_t i);

}  // namespace vt
