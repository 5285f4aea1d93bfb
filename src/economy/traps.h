#pragma once
// Traps and doors: ordering them, the workshop that crates them, the per-step upkeep
// and the armed traps firing at intruders. Every trap serves one master (`side`):
// only that master's economy step ages, fires and drops it, so each trap, cloud and
// roller moves once per tick however many masters live.
#include <array>
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/records.h"
#include "map/path.h"
#include "map/search.h"

namespace vt {
struct Game;
struct ScriptLine;
struct Ent;

// The most traps and doors a world holds, ordered, crated, carried or armed, one a tile
// at most: each is looked at every step. Ordering stops here.
inline constexpr std::size_t TRAP_MAX = 1024;

// The units a roller strikes: a boulder that has struck this many stops. The rollers and
// clouds in the air come from armed traps, no more at once than traps.
inline constexpr std::size_t ROLLER_HIT_MAX = 64;

// Forge work to make one trap, by TrapKind.
inline constexpr std::array<float, 10> TRAP_WORK = {40, 60, 75, 80, 25, 70, 60, 35, 70, 110};
// Hit points of a new WoodDoor, IronDoor and MagicDoor; every other kind starts at 150.
inline constexpr std::array<float, 3> DOOR_HP = {400.0f, 1100.0f, 1600.0f};
// Language-key stems (trap.<stem>, tool.<stem>.*) by TrapKind.
inline constexpr std::array<std::string_view, 10> TRAP_STEMS = {
    "spikes", "poison", "fire", "roller", "alarm", "mine", "frost", "door_wood", "door_iron", "door_magic"};

float trap_start_hp(TrapKind kind);
// "@trap.<stem>": the kind's name as a translated message argument.
std::string trap_name_arg(TrapKind kind);

// The Trap command: orders a trap or door on own empty Floor, or locks and unlocks an
// armed door already standing there.
void place_trap(Game& game, TrapKind kind, std::int32_t x, std::int32_t y);

// Puts this step's forge work into the current side's first ordered trap; a finished
// one becomes a crate on one of the side's Forge tiles.
void workshop_step(Game& game, float work);

// The current side's traps: unarmed ones whose site was lost go, timers advance,
// then the armed ones act (update_traps).
void trap_upkeep(Game& game);

// The current side's poison clouds, rollers and armed traps act on intruders.
void update_traps(Game& game);

// Heroes and units of sides not allied with the current side that are free to be hurt.
bool is_intruder(const Game& game, const Ent& unit);

// Indices of the intruders strictly within the radius of (x, y), in unit order.
std::vector<std::size_t> units_in_trap_reach(const Game& game, float x, float y, float radius);

// 45 damage to each listed unit; shields do not help.
void spike_strike(Game& game, std::span<const std::size_t> units);

// Selling a tile: the first trap on it goes, without refund; an armed door leaves Floor.
void remove_traps_at(Game& game, std::size_t tile);

// The crate nearest to walk to (lowest path cost, earlier trap on a tie) among the
// current side's crated traps that nobody fetches yet, by a way that keeps off `keep_off`.
struct CrateRoute {
  std::uint32_t trap = 0;
  Path path;
  std::uint32_t cost = 0;
};
std::optional<CrateRoute> find_trap_to_install(const Game& game, std::size_t from, KeepOff keep_off = {});

// Whether the current side's forge has work: a trap waiting to be made, or the best
// gear the side knows missing from the armory while a creature still lacks it.
bool has_forge_work(const Game& game);
// The run-script verb "trap KIND X Y": the Trap command there.
std::expected<void, std::string> parse_trap_verb(std::span<const std::string> words, ScriptLine& line);
}  // namespace vt
