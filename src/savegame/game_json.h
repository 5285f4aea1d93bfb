#pragma once
// The world record `Game` in JSON: 76 keys in the order of GAME_KEYS, every key always
// written (none as null, empty lists as []), nested records by records_json.h, units
// by ents_json.h and the map by map_json.h.
//
// A reader takes an object (keys in any order, unknown keys skipped, the first missing
// required key in key order reported) or a positional array of 25 to 72 values. The 21
// required keys are `map` to `hand`, `gate_hp`, `gate_hit_t`, `gate_stage`,
// `last_wave_value` and `torches`; `flag` is required in the positional form only.
// Absent keys read as zero, false, none or empty, except `gate_on`, which is true, and
// `route_allowance`, which is full.
//
// The fields without a key (effects, messages, the hint clocks, the sides' seating,
// ...) take fixed starting values after every read: see start_read_game. Whatever the
// next tick reads of the world has a key, so that a loaded world plays on as the saved
// one would: the Forge's work of the last tick (`forge_work`, spent at the next) and
// the step counter (`tick`, whose every fifth step runs the mission scripts), and what
// the route searches may still take and whose turn it is (`route_allowance`,
// `route_turn`, game/route_budget.h). A save from before those keys reads them as 0,
// except the allowance, which is full.
// A read world is not yet ready for use: check it with validate_game and prepare it
// with ready_read_game (map size, room counts, the fallen rivals' sides).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/world.h"
#include "json/json.h"

namespace vt {

inline constexpr std::size_t GAME_KEY_COUNT = 76;
inline constexpr std::array<std::string_view, GAME_KEY_COUNT> GAME_KEYS = {
    "map", "ents", "next_id", "rng", "gold", "mana", "core_hp", "time", "wave", "wave_timer",  // 0
    "warned", "portal_timer", "payday", "state", "paused", "hand", "gear_stock", "gear_work",  // 10
    "room_level", "gate_hp", "gate_hit_t", "gate_stage", "flag", "last_wave_value", "torches",  // 18
    "towers", "punch_ready", "entry_history", "planned_entries", "reserve", "training_bill",  // 25
    "payday_warned", "loot", "shards_taken", "towers_razed", "mission", "script", "objective",  // 31
    "rivals", "gate_on", "traps", "rollers", "clouds", "known", "researchable", "research",  // 38
    "reveals", "graves", "altar_last", "dwarf_caves", "bridgework", "weather", "memorials", "hall",  // 46
    "trading", "happenings", "snares", "talents", "guard_marks", "attack_marks", "marks_t", "stats",  // 54
    "wall_plans", "wood", "woodwork", "dwarf_t", "rune_free", "rune_final", "rune_next", "freed",  // 62
    "masters", "fog_t", "forge_work", "tick", "route_allowance", "route_turn",  // 70
};

// The field number of a key, 0 ("map") to 75 ("route_turn"), or 76 for any other text.
std::size_t game_field_index(std::string_view key);

// Appends the world record's object.
void write_game(json::Writer& w, const Game& game);

// One world record, object or positional array, where the reader stands. Strings are
// checked as UTF-8 when the reader takes byte input (save files).
bool read_game_bytes(json::Reader& r, Game& out);
// The object form after its opening brace, up to and with the closing one.
bool read_game_object(json::Reader& r, Game& out);

// Sets every field without a key to its value after a read.
void start_read_game(Game& game);

// Makes a read and checked world ready for use: MAP_SIZE from its map (a legacy
// single portal moves into an empty portal list), units and homes at the map's far
// edge held on its tiles (place_unit), the current team's room and spring
// counts, and the run-time list of sides out of the match (rivals whose heart fell),
// which no key stores.
void ready_read_game(Game& game);

// The compact text of a world (editor snapshots, fixed maps of campaign documents).
std::string game_to_json(const Game& game);
// A world from such a text, checked and ready for use (MAP_SIZE set to its map), or
// none for anything that is not one whole valid world record; MAP_SIZE is then left
// as it was.
std::optional<Game> game_from_json(std::string_view text);

}  // namespace vt
