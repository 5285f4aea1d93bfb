#pragma once
// The behaviour of every creature that serves a master. One step, in order: siege
// engines act alone; needs grow; a Priestess heals; every 0.4 to 0.7 s a decision
// claims a bed, sends the badly wounded to rest and picks fights with units and
// knights' towers in sight; new arrivals register and make their beds; wages are
// fetched; personality and abilities have their say; then the current job steps on.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "game/units.h"

namespace vt {
struct Game;
struct ScriptLine;

// One step of the creature at `unit`, its side swapped in, with its action step dt.
void creature_ai(Game& game, std::size_t unit, float dt);

// How far a creature looks for enemies, by kind and job.
float sight_radius(const Ent& unit);

// A creature of the current side arrives at (x, y) unsettled: it registers for 2 s
// and then makes its bed. Returns its id.
std::uint32_t arrive_creature(Game& game, CreatureKind kind, float x, float y);

// Script verb "arrive KIND X Y": the creature arrives for the local side on tile (X, Y).
std::expected<void, std::string> parse_arrive_verb(std::span<const std::string> words, ScriptLine& line);
}  // namespace vt
