#pragma once
// A master that has stopped growing changes course. Each master keeps a short record
// of its progress in its `Rival` record (its own tiles and room tiles when it last
// grew, and when that was; its ground alone too); the record is world state and is
// saved with it. A master that stands and has not grown by GROWTH_STEP tiles or room
// tiles for STUCK_SECONDS is stuck, whatever ground it lost meanwhile (ground counts
// only while it has a creature or the gold for its plan's next room), and the think
// step then turns to what holds it: it claims the open floor beside its ground first,
// in turns with digging, and digs a wider square whatever its gold, felling its trees
// and mushrooms too; gold it cannot spend goes into rooms beyond its plan; without
// income its Workers are sent to the nearest ore however far, across water and lava
// on bridges it lays and through ground beasts or guards hold, which its army clears
// first. The same ways bring a master without a portal to one, and its Workers cut off
// back home. A master whose ground alone stands still digs a wider square too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "map/path.h"

namespace vt {

struct Game;
struct Rival;
namespace ai {
struct View;
}

// Growth that counts: this many more own tiles, or room tiles, than at the last growth.
inline constexpr std::uint32_t GROWTH_STEP = 20;
// A master that has not grown for this long is stuck.
inline constexpr float STUCK_SECONDS = 180.0f;
// The mana the think step keeps for summoning one Worker: its spells never spend it,
// so a master that loses every Worker summons the next at once.
inline constexpr float WORKER_RESERVE = 80.0f;

// Notes the current side's progress in `rival` at this think (game time now): a
// master that grew starts its count afresh; one that lost a twentieth of its ground
// counts its growth from where its ground now stands, but its clock runs on. True
// when it is stuck.
bool note_progress(Game& game, Rival& rival);
// Notes the current side's ground alone in `rival` at this think: true when its own
// tiles have not grown by GROWTH_STEP for STUCK_SECONDS (ground lost is counted from
// where it now stands, the clock running on, as in `note_progress`). A master whose
// rooms grow is not stuck, though its ground may stand still: rich, with only ore left
// in a square at the table's limit, a master built rooms on the ground it had and held
// the same 1,114 tiles for six minutes, until a raid took a few of them and its army.
bool note_ground(Game& game, Rival& rival);
// Widens the master's dig square by two tiles, until it spans the map.
void widen_dig_square(const Game& game, Rival& rival);
// Whether more ground is growth for the current side. It is not for a master with no
// creature and short of the gold for the next room of its plan: what it lacks is
// income. Claiming the sky's grass on and on, a master with no ore it could dig to
// stood at the same gold with no creature for twenty minutes, never stuck, and so
// never sent its Workers farther for ore.
bool ground_counts(const Game& game);
// Whether the master was stuck at its last note: STUCK_SECONDS without growth.
bool stuck_at_last_note(const Game& game, const Rival& rival);
// Whether a master stuck at its last note takes its turn at claiming first: in the first
// STUCK_SECONDS of being stuck and every other such span after, digging in the spans
// between. Claiming that brought no growth in its span is not what holds the master: at
// war, a foe's Workers take its edge as fast as its own win it back, and a master that
// claimed first for ten minutes lifted the marks of its ore at every think and stood at
// no gold while its unpaid creatures left.
bool claiming_turn(const Game& game, const Rival& rival);

// Whether the current side has ore marked that its Workers can walk to from `from`
// (the door), keeping off the ground foes hunt as they do: income under way. Marks
// beyond a raid bring nothing: a poor master whose Workers could reach its thirteen
// ore marks only through the foes standing between wandered for three minutes at no
// gold, its course waiting on ore it had marked.
bool ore_in_reach(const Game& game, std::size_t from);
// Gold to spare: `GOLD_TO_SPARE` beyond the wage reserve (view.h).
bool has_gold_to_spare(const Game& game);
// The stuck master's rooms beyond its plan: Lairs and Farms from gold to spare, short
// of it from the gold past one round of its wages. They are built while it claims
// ground or digs a pocket first too: building asks no Worker.
void course_rooms(ai::View& v);

// The stuck master's course: a wider dig square whatever its gold, rooms when it has
// gold to spare (short of it, with the gold past its wages), a way to ore when it has
// none.
void change_course(ai::View& v, std::size_t door);

// The cheapest way from `start` to the nearest tile passing `goal` that the current
// side's Workers can open: earth and ore to dig, trees to fell, water and lava to
// bridge, open ground to walk; never through another master's ground or marks.
// Ground foes guard (the view's `guarded`) costs much more and is crossed only when `fight`.
// With `claim` the way keeps to ground the Workers can claim once opened, so that
// the own ground reaches its end (a grove is walked, never claimed).
std::optional<Path> find_way(const ai::View& v, std::size_t start, bool claim, bool fight, TileTest goal);
// Works on a way found by `find_way`: marks its ground to dig and fell, bridges its
// liquid tiles beside the own ground as far as gold and wood pay, and, where foes
// guard it, plants the rally flag on the nearest of them for the army, when the army
// can walk there from `start` (the tile the way was sought from). False when the way
// waits: for the gold or wood of its next bridge, or for an army to clear it, or for a
// guard the army cannot walk to to move (`seek_way` then takes a way off guarded ground).
bool work_way(ai::View& v, std::size_t start, std::span<const std::size_t> path);
// Seeks the cheapest way from the door tile `door` to the nearest tile passing `goal`
// and works on it; the army clears guards on it when `army`. A crossing the wood
// cannot bridge is gone round on dry ground, and where no dry way leads the wood
// nearest the own ground is felled first; a crossing at the own bank that the gold
// cannot pay raises the gold first (`raise_gold`).
// A way sought with `keep_off` never steps onto the ground it holds.
void seek_way(ai::View& v, std::size_t door, bool army, TileTest goal, KeepOff keep_off = {});

}  // namespace vt
