#pragma once
// The unit record `Ent` in JSON: 58 keys, written in the order of ENT_KEYS, every key
// always (none as null). A reader takes an object (keys in any order, unknown keys
// skipped) or a positional array of the values in key order.
//
// Of the keys, 27 are required; the others default to zero, false, null or empty,
// except `settled`, which defaults to true, and `dir`, which reads as 0.0 when absent
// (a new unit starts at π/2, a stored one without a heading faces 0). In the
// positional form `bed` is required as well, so the shortest array holds the first 47
// values. The drawn position `spawn_pos` is never stored; a read unit has (0, 0).
//
// Tile indices (`path`, `bed`, the job's tile) and positions (`waypoint`, `patrol`)
// are read as numbers; validate_units (validate.h) checks them against the map once
// the whole world is read.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/units.h"
#include "json/json.h"

namespace vt {

inline constexpr std::size_t ENT_KEY_COUNT = 58;
inline constexpr std::array<std::string_view, ENT_KEY_COUNT> ENT_KEYS = {
    "id", "kind", "hero", "x", "y", "hp", "max_hp", "level", "xp", "job",  // 0
    "path", "timer", "cd", "think", "repath", "carry", "carry_res", "hunger", "energy", "happy",  // 10
    "bed", "alive", "held", "anim", "flash", "face", "dir", "moving", "working", "slow",  // 20
    "captive", "carrier", "torture_t", "skill_cd", "waypoint", "boost", "stun", "haste", "shield", "invis",  // 30
    "plague", "name", "kills", "bane", "ab_cd", "mood_t", "guard", "home", "patrol", "patrol_k",  // 40
    "settled", "pay_due", "pay_t", "side", "target", "chained", "boss", "gear",  // 50
};

// The field number of a key (0 for "id" to 57 for "gear"); none for any other text.
std::optional<std::size_t> ent_field_index(std::string_view key);

// One unit as an object whose opening brace the caller has taken.
bool read_ent_object(json::Reader& r, Ent& out);
// One unit: an object or a positional array.
bool read_ent(json::Reader& r, Ent& out);
// The `ents` list; the first failing unit fails the list.
bool read_ents(json::Reader& r, std::vector<Ent>& out);

void write_ent(json::Writer& w, const Ent& unit);
// The array of units, in list order, dead ones included.
void write_ents(json::Writer& w, std::span<const Ent> units);

}  // namespace vt
