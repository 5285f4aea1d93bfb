#pragma once
// Combat: one step of a unit fighting another unit or a tower, and the strength
// measures that armies are compared with.
//
// A fight is a run of single steps, one per tick: the attacker chases while its
// target is out of reach and strikes when its cooldown allows. Callers keep calling
// while the step answers true and drop the job when it answers false. The only
// gameplay draws are the blow's damage roll and the chances of splash and of the
// blow abilities, each made in a fixed order.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <utility>

#include "game/units.h"
#include "map/map.h"

namespace vt {

struct Game;
struct ScriptLine;
struct Ent;


// The Warlord talent level of a master side (0, 2, 3, 4) with an economy; 0 otherwise.
std::uint8_t warlord_level(const Game& game, std::uint8_t side);

// Whether a kind shoots from afar (range 1.5 or more) and so needs a clear line.
bool is_ranged_kind(CreatureKind kind);

// One combat step of the unit at `unit` against the living, not held unit `target`.
// False when there is no such target, it is more than 12 tiles away, or no path
// leads to it.
bool attack_step(Game& game, std::size_t unit, std::uint32_t target, float dt);

// One combat step against the tower with this id. False when it is gone or no path
// leads next to it.
bool attack_tower(Game& game, std::size_t unit, std::uint32_t tower, float dt);

// Number and strength of the living, not captive units whose hero flag is `hero`,
// from their kinds' base values and levels (the demo battle balances armies by it).
std::pair<std::size_t, float> group_strength(std::span<const Ent> units, bool hero);

// max_hp x level factor x damage x gear factor / attack interval.
float unit_strength(const Ent& unit);
// The strongest-first order: true when `a` is stronger than `b`. Sort stably to keep
// list order among equals, or add a tie-break of your own.
bool unit_stronger(const Ent& a, const Ent& b);

// The towers' line test from a point to the centre of a target tile. A Core does not
// block it; another Tower does.
bool tower_line_clear(std::span<const Tile> tiles, float x, float y, std::size_t target);

// The run-script verb "hero KIND X Y [LEVEL]": a hero of the kind stands there.
std::expected<void, std::string> parse_hero_verb(std::span<const std::string> words, ScriptLine& line);

}  // namespace vt
