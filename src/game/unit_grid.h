#pragma once
// Units by place and by id for the span of one unit update, so that a rule run for
// every unit (a Fairy's heal, a spreading poison, a blow's target) reads the few units
// near it rather than walking the whole list: with the world full that walk, done by
// every unit, cost more than the rest of the step together.
//
// The answers are those of the plain walk, unit for unit and in list order: the grid
// only leaves out units that cannot pass the caller's own distance test (or its test
// of side or health), and the caller still applies that test to the rest. Units move
// during the update only through `place_unit` and the eviction of a swept tile, which
// refile the unit here, change sides only where unit_changed_side is called, and
// change health only through HitPoints; units appended during the update are always
// offered. Outside an update (towers,
// spells, scripts, tests calling a rule alone) every unit is offered, as before.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vt {

struct Ent;
struct Game;

// Files every unit of `game` for as long as it lives; the unit update holds one. A
// second one made while one is open (a nested update) leaves the first in place.
class UnitGridScope {
 public:
  explicit UnitGridScope(Game& game);
  ~UnitGridScope();
  UnitGridScope(const UnitGridScope&) = delete;
  UnitGridScope& operator=(const UnitGridScope&) = delete;

 private:
  bool opened_ = false;
};

// The slots of the units that may lie within `reach` of (x, y), ascending: every unit
// whose distance from the point is below `reach` is among them (others may be too).
// Without an open grid for `game`, every slot.
void units_near(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots);
// The same slots in no set order, for a rule whose effect on each unit stands apart
// from the others' (a heal of every hurt hero about a Fairy): it saves the sort.
void units_near_any_order(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots);

// The same of the hurt units only, for a heal: every unit whose distance from the
// point is below `reach` and that has fewer hit points than its most (or a most that
// is no positive number) is among them, ascending. A crowd at full health costs a
// healer nothing to read; the grid hears of every change of health through HitPoints.
void hurt_units_near(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots);
// The same in no set order, for a heal of every hurt unit about the healer.
void hurt_units_near_any_order(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots);

// The slots of the units that may lie within `reach` of (x, y) and fight for another
// side than `side` (heroes for SIDE_HEROES, whatever their side), ascending, for a
// search for foes: every such unit whose distance is below `reach` is among them.
void units_near_not_of(const Game& game, float x, float y, float reach, std::uint8_t side,
                       std::vector<std::size_t>& slots);
// The same in no set order.
void units_near_not_of_any_order(const Game& game, float x, float y, float reach, std::uint8_t side,
                                 std::vector<std::size_t>& slots);

// The first slot, in list order, of a unit with this id that is alive and not held.
std::optional<std::size_t> living_slot(const Game& game, std::uint32_t id);

// Tells the open grid that `unit` stands somewhere new (no-op for a unit not in the
// list, or with no grid open).
void unit_moved(const Ent& unit);
// Tells the open grid that `unit` fights for another side now (its `side` or `hero`
// changed: a beast tamed, a hero converted or broken in a chamber). Every rule that
// turns a unit of the list to another side calls it, as every move calls place_unit.
void unit_changed_side(const Ent& unit);

}  // namespace vt
