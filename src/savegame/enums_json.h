#pragma once
// The enumerations of the world record in JSON: `Side`, `CreatureKind`, `JobKind`,
// `GoalKind`, `TowerKind` and `TrapKind`, each stored by its variant name.
//
// A variant without a number is its name in a string ("Worker", "Rival2"); a variant
// with one is a one-key object ({"Attack":17}, {"Dig":2080}, {"Loot":2000}). Readers
// also take {"Worker":null} for a plain variant, and never a number in place of a
// name. Ids and tile indices in jobs are read as numbers only: whether they name a
// unit or lie on the map is checked after the whole world is read (validate.h).
//
// Every reader works on the reader's own input mode: byte input (save files) also
// checks that the name's bytes are UTF-8.
#include <array>
#include <optional>
#include <string_view>

#include "game/records.h"
#include "game/units.h"
#include "json/json.h"
#include "map/map.h"

namespace vt {

inline constexpr std::array<std::string_view, 4> TOWER_KIND_NAMES = {"Arrow", "Cannon", "Magic", "Rune"};
inline constexpr std::array<std::string_view, 10> TRAP_KIND_NAMES = {
    "Spikes", "Poison", "Fire", "Roller", "Alarm", "Mine", "Frost", "WoodDoor", "IronDoor", "MagicDoor",
};
inline constexpr std::array<std::string_view, 9> GOAL_KIND_NAMES = {
    "Shards", "Heart", "KillAll", "Loot", "Towers", "Survive", "Rivals", "Springs", "Freed",
};

std::optional<TowerKind> tower_kind_from_name(std::string_view name);
std::optional<TrapKind> trap_kind_from_name(std::string_view name);
std::optional<GoalKind> goal_kind_from_name(std::string_view name);
// Loot, Survive, Springs and Freed carry a number.
bool goal_has_number(GoalKind kind);

// ---- writers ------------------------------------------------------------------------
void write_side(json::Writer& w, Side side);
void write_optional_side(json::Writer& w, const std::optional<Side>& side);  // none is null
void write_creature_kind(json::Writer& w, CreatureKind kind);
void write_job_kind(json::Writer& w, const Job& job);
void write_goal(json::Writer& w, const Goal& goal);
void write_tower_kind(json::Writer& w, TowerKind kind);
void write_trap_kind(json::Writer& w, TrapKind kind);

// ---- readers ------------------------------------------------------------------------
// Each reads one value where the reader stands; on failure the reader holds the error.
bool read_creature_kind(json::Reader& r, CreatureKind& out);
// An id payload is a u32, a tile payload a u64 ("usize" in messages).
bool read_job_kind(json::Reader& r, Job& out);
bool read_goal(json::Reader& r, Goal& out);
bool read_tower_kind(json::Reader& r, TowerKind& out);
bool read_trap_kind(json::Reader& r, TrapKind& out);
// null is none; "None" is the side None.
bool read_optional_side(json::Reader& r, std::optional<Side>& out);

}  // namespace vt
