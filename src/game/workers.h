#pragma once
// Workers: the master's hands. Once per tick each living Worker walks its path or
// works its job; an idle one picks the next job in a fixed order of priority
// (deliver a full load, carry a prisoner, claim, dig, deliver, install crates,
// repair towers, raise planned walls, mend bridges, claim, reinforce, help, wander).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "map/map.h"
#include "map/path.h"

namespace vt {

struct Game;
struct Ent;
struct Tower;

// One tick of the Worker at `unit` in `ents`, with its side swapped in. For a side
// the think step plays (a master, the partner, the tools' AI player), a job whose way
// ahead comes to cross ground where foes roam (see `way_keeps_off`) is dropped first,
// unless it carries a hero or a trap crate, and a Worker that foes come upon walks
// off their ground to the nearest ground clear of them and chooses its next job
// there. A player's Workers take and keep their jobs in the fixed order: the player
// sees the foes and moves them.
void worker_ai(Game& game, std::size_t unit, float dt);

// The ground the Worker's ways to a job keep off: for a side the think step plays
// (`rival_plays`), where foes of its side roam in this tick's mask
// (`hunted_ground_of`); nothing for a player's side. Sent through a raid, a master's
// Worker after Worker died on the way to the same dig mark, with nobody watching. One
// that already stands on such ground is not held back, as every way out starts there
// (it walks off it first, where it can).
KeepOff way_keeps_off(const Game& game, std::size_t unit);

// The walking path to the nearest tile where the load can be delivered, keeping off
// guarded ground; takes it with job Deliver. False (and nothing changed) when there
// is none.
bool seek_treasury(Game& game, std::size_t unit);
// A short random walk on own ground, then job Wander for 1 to 3 seconds. A spot
// whose way steps onto `keep_off` is passed over like one out of reach.
void wander_near(Game& game, std::size_t unit, std::int32_t radius, KeepOff keep_off = {});
// Garrison and patrolling heroes within 13 tiles of a point turn on a unit.
void alarm_heroes(Game& game, float x, float y, std::uint32_t target);

// Living Workers standing by to help at a tile (job Help of the tile, no path left,
// within 1.6 tiles of its centre on both axes).
std::size_t count_assisting(std::span<const Ent> units, std::size_t tile);
// The work-rate factor of the helpers at a tile: 1 + 0.25 x min(helpers, 4).
float help_bonus(std::span<const Ent> units, std::size_t tile);
inline float assist_factor(std::span<const Ent> units, std::size_t tile) { return help_bonus(units, tile); }
// The same of the world's units, reading only those near the tile during the unit
// update (every working Worker asks it every step).
std::size_t count_assisting(const Game& game, std::size_t tile);
inline float assist_factor(const Game& game, std::size_t tile) {
  return 1.0f + 0.25f * static_cast<float>(std::min<std::size_t>(count_assisting(game, tile), 4));
}

// The living Workers that are no heroes, and how many of them claim, in one walk of
// the list.
std::pair<std::size_t, std::size_t> count_workers_and_claiming(std::span<const Ent> units);
bool has_dig_ability(const Ent& unit);
bool is_orth_adjacent(std::size_t a, std::size_t b);
// The first masters' tower within one tile of `tile` that lacks hit points.
std::optional<std::uint32_t> damaged_tower_near(std::span<const Tower> towers, std::size_t tile);
// The first Earth wall beside an own tile (N, E, S, W) that is neither reinforced
// nor marked for digging and is free or reserved by `mark`.
std::optional<std::size_t> wall_to_reinforce(const Game& game, std::size_t tile, std::uint32_t mark);

}  // namespace vt
