#pragma once
// What an idle creature does next. Its needs come first, in a fixed order: leave
// when unhappy, sleep when tired, eat when hungry, gather at the rally flag, rest
// when wounded; then a room activity (heal the core, pray, torment a prisoner,
// guard, spar, forge, study, train) or a stroll. Every random draw is taken from
// the gameplay generator only when its step is reached and its room exists.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "map/map.h"
#include "map/search.h"

namespace vt {
struct Game;
struct Ent;

// Whether the current side owns a tile of this room kind (its room count). The room
// searches ask first: a search for a room the side lacks would cross all the ground
// it can reach to find nothing.
bool side_has_room(const Game& game, TileKind kind);

// Rest kind of a creature: an Aerie for flyers, a Lair for everybody else.
TileKind bed_kind(const Ent& unit);

// Sets the next job (with path, timer and reserved tile) of the idle creature at `unit`.
void choose_creature_job(Game& game, std::size_t unit);
// The path to the nearest reachable tile of the kind owned by the current team that
// is free or reserved by `mark`, holding at least one meal when `need_food` is set.
std::optional<Path> find_room_tile(const Game& game, const Ent& unit, TileKind kind, std::uint32_t mark,
                                   bool need_food);
// A short flight to a random spot (up to 8 tries within 14 tiles), then job Wander.
void fly_about(Game& game, std::size_t unit);
// The prisoners that somebody torments (the argument of every Torment job), in unit order.
std::vector<std::uint32_t> tormented_ids(std::span<const Ent> units);
}  // namespace vt
