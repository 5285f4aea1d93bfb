#pragma once
// Sides and side states. Exactly one side is current: its economy lives in the
// world record's own fields; every other master's economy is parked as a
// MasterState in `masters`. Rules that act for another side swap it in first and
// swap the previous side back before they return.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/records.h"
#include "map/map.h"

namespace vt {

struct Game;

inline constexpr std::uint8_t SIDE_PLAYER = 0;
inline constexpr std::uint8_t SIDE_HEROES = 1;
inline constexpr std::uint8_t SIDE_WILD = 6;  // dwarves of the colonies and wild beasts
inline constexpr std::uint8_t NO_SOUND = 255;

// The side swapped into the world record on this thread; written by load_side, and put
// back by restore_current_side when a world being read or built is refused.
std::uint8_t current_side();
void restore_current_side(std::uint8_t side);

// Team code (tile owner) of a side without an explicit owner: side + 1 below 5, else None.
std::uint8_t default_team(std::uint8_t side);

void load_side(Game& game, MasterState state);
MasterState store_side(Game& game);
// Makes `side` current when it is parked; nothing happens for a side that does not exist.
void swap_in_side(Game& game, std::uint8_t side);
bool side_exists(const Game& game, std::uint8_t side);
// Whether the rivals' think step plays the side (a living rival master's, or a side the
// world lists in `think_sides`): its Workers, unlike a player's, have no eyes but their own.
bool rival_plays(const Game& game, std::uint8_t side);
void add_side(Game& game, std::uint8_t side, std::int32_t core_x, std::int32_t core_y);
// The current side and every parked side, ascending.
std::vector<std::uint8_t> all_sides(const Game& game);

// The alliance code of a side: the first `teams` pair that names it, else side + 10.
int team_code(const Game& game, std::uint8_t side);
bool are_allies(const Game& game, std::uint8_t a, std::uint8_t b);
std::vector<std::uint8_t> gold_send_targets(const Game& game);

// Posts into the local player's log whatever side is current; sound NO_SOUND for none.
void post_local_message(Game& game, const std::string& key, std::vector<std::string> args, std::uint8_t sound);

// Where a co-op master of side 2, 3 or 4 starts on a w x h map (its core's top-left
// tile) when the ground there is clear: side 2 in the north-east, 3 in the
// south-east, 4 in the south-west. Side 0 starts at the map's own core.
TilePos coop_start(std::uint8_t side, std::uint64_t w, std::uint64_t h);

// Turns a world into a co-op match of human masters: every listed master side (0,
// 2, 3, 4) gets its start, portal, economy and four Workers; the local side becomes
// current. A start whose ground is not clear (foes near it, ground of others) moves
// to the nearest clear ground (`clear_start_near`). False, with the world
// unchanged, for lists it cannot serve.
bool setup_coop_sides(Game& game, const std::vector<std::uint8_t>& sides, std::uint8_t local);

void set_human_sides(Game& game, const std::vector<std::uint8_t>& sides, std::uint8_t mode);

// A freshly built mission world made a match of allied masters: every side of
// `sides` seated by `setup_coop_sides`, the world's mode set and the remote sides
// given the hearts the rival logic plays them by (`set_human_sides`). False for
// lists `setup_coop_sides` refuses; the world is then not to be played.
bool seat_allied_masters(Game& world, const std::vector<std::uint8_t>& sides,
                         const std::vector<std::uint8_t>& remote_sides, std::uint8_t local, std::uint8_t mode);

float portal_interval_factor(const Game& game);

// The goal test of the end-of-match checks: mana springs count for any side still
// in the match; every other goal is tested for the current side.
bool goal_met_any_side(const Game& game, GoalKind kind, std::uint32_t n);

// The treasury-capped gold credit: adds up to the side's treasury room, records the
// income for the treasury placement and counts the gold statistic. Returns the
// amount credited.
float credit_gold(Game& game, float amount, std::uint8_t source, std::optional<std::uint64_t> tile);
inline float add_gold(Game& game, float amount) { return credit_gold(game, amount, 0, std::nullopt); }

}  // namespace vt
