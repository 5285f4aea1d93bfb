#pragma once
// The table of bounds: every list and text a save holds, with the most it may hold and
// where that bound comes from. The Load refuses a world past any row (bounds_refusal),
// the save's room rule counts what play can still add up to the rows (save_room.h), and
// the tools and the editor read the same rows.
//
// A bound comes from a rule of play (the game stops there, or drops the oldest), from
// the map (one entry a tile at most: a row with `per_tile` is also held to the map's
// tiles), from what the map generator or the editor place, or from the record's own
// shape (a count per room kind, per tool). Each row also states the longest entry the
// game writes for the list, comma included, so that the table prices a list at its
// bound. The rows hold the names the rules keep their bounds under.
//
// The second table, DOC_BOUNDS (doc_bounds.h, included here), does the same for the
// records read from outside that are no saves: a campaign document with its missions,
// and a mission's zones and block scripts wherever they come from (a document, a scripts
// file, a save's running scripts). Its readers refuse a record past any row
// (doc_bounds_refusals), and the editor stops adding at the rows' bounds.
//
// The third, STORE_BOUNDS (store_bounds.h, included here), does the same for the player's
// stores: the profile, the story campaign's progress and the co-op progress.
//
// A list member added to a saved record without a row here fails the saved-members test
// (tests/savegame/saved_members_test.cpp), which asks this table for every list it walks;
// one added to a document or a script record fails the document-members test
// (tests/savegame/doc_bounds_test.cpp), which walks every list and text a document's
// writer gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"  // MISSION_GOALS_MAX
#include "economy/bridges.h"        // BRIDGE_WORK_MAX
#include "economy/orders.h"         // MAX_MARKS
#include "economy/research.h"       // TOOL_COUNT
#include "economy/rogues.h"         // MAX_SNARES
#include "economy/spells.h"         // REVEAL_MAX
#include "economy/traps.h"          // TRAP_MAX, ROLLER_HIT_MAX
#include "game/build.h"             // WALL_PLAN_MAX
#include "game/fallen.h"            // MAX_MEMORIALS, HALL_MAX, GRAVE_MAX
#include "game/hand.h"              // HAND_CAPACITY
#include "game/torches.h"           // TORCH_MAX
#include "game/towers.h"            // TOWER_MAX
#include "game/units.h"             // WORLD_UNIT_MAX, UNIT_PATH_MAX
#include "game/world.h"
#include "savegame/doc_bounds.h"    // the rows of documents and scripts
#include "savegame/save_sizes.h"    // the longest entries
#include "savegame/store_bounds.h"  // the rows of the player's stores
#include "script/blocks/check.h"    // SCRIPT_NAME_MAX
#include "script/state.h"           // the scripts' memory bounds
#include "script/statements.h"      // SCRIPT_TEXT_MAX

namespace vt {

struct SaveBound {
  std::string_view list;    // the key path in the save ("ents.path": each unit's path)
  std::size_t max;          // entries (bytes for a text) at most, on the largest map
  bool per_tile;            // and no more than the map has tiles
  BoundFrom from;
  bool grows;               // play adds entries after the world starts
  std::size_t entry_bytes;  // the longest entry the game writes, its comma included
  std::size_t (*held)(const Game&);  // the longest such list the world holds now
};

namespace bounds_detail {
// The longest of one list member over a list of records.
template <class R, class L>
std::size_t longest(const std::vector<R>& records, L R::*member) {
  std::size_t n = 0;
  for (const R& r : records) n = std::max(n, (r.*member).size());
  return n;
}
template <class L>
std::size_t script_list(const Game& g, L ScriptState::*member) {
  return g.script ? ((*g.script).*member).size() : 0;
}
std::size_t longest_frames(const Game& g);
std::size_t longest_frame_path(const Game& g);
std::size_t longest_event_spell(const Game& g);
std::size_t longest_unit_memory(const Game& g, bool lines);
}  // namespace bounds_detail

// The dwarf caves of a generated map, at most one per 256 tiles.
inline constexpr std::size_t DWARF_CAVE_MAX = MAX_MAP_TILES / 256;
// The fixed places: portals and treasure caves the generator and the editor set.
inline constexpr std::size_t MAP_PLACES_MAX = 64;
// Master states: the sides a world plays (0 to 5), the current one not parked; and
// the rival masters among them.
inline constexpr std::size_t SIDES_MAX = 6;
// The counters of a match (STAT_COUNT) and its samples, thinned at 720 (game/step.cpp).
inline constexpr std::size_t STAT_SAMPLE_MAX = 720;
// A fort's patrol route: its four corners (mapgen/fortress.cpp).
inline constexpr std::size_t UNIT_PATROL_MAX = 4;
// The gear kinds a forge stocks.
inline constexpr std::size_t GEAR_KINDS = 3;
// Where waves came in and will come in: four remembered, two planned.
inline constexpr std::size_t ENTRY_HISTORY_MAX = 6, PLANNED_ENTRIES_MAX = 2;

// The rows, in the save's key order. `grows`: play adds to the list after the world
// starts (the save's room counts it at its bound); the others hold what the start put
// there, or are counted with their units and triggers (save_room.h).
inline constexpr SaveBound SAVE_BOUNDS[] = {
    // --- the world record ---
    {"ents", WORLD_UNIT_MAX, false, BoundFrom::Play, false, UNIT_SAVE_BYTES_MAX, [](const Game& g) { return g.ents.size(); }},
    {"ents.path", UNIT_PATH_MAX, true, BoundFrom::Play, false, PATH_TILE_BYTES,
     [](const Game& g) { return bounds_detail::longest(g.ents, &Ent::path); }},
    {"ents.patrol", UNIT_PATROL_MAX, false, BoundFrom::Map, false, 24,
     [](const Game& g) { return bounds_detail::longest(g.ents, &Ent::patrol); }},
    {"hand", HAND_CAPACITY, false, BoundFrom::Play, true, 11, [](const Game& g) { return g.hand.size(); }},
    {"gear_stock", GEAR_KINDS, false, BoundFrom::Record, true, 6, [](const Game& g) { return g.gear_stock.size(); }},
    {"room_level", ROOM_KIND_COUNT, false, BoundFrom::Record, true, 4, [](const Game& g) { return g.room_level.size(); }},
    {"torches", TORCH_MAX, true, BoundFrom::Play, true, 40, [](const Game& g) { return g.torches.size(); }},
    {"towers", TOWER_MAX, true, BoundFrom::Play, true, 200, [](const Game& g) { return g.towers.size(); }},
    {"entry_history", ENTRY_HISTORY_MAX, false, BoundFrom::Play, true, 24,
     [](const Game& g) { return g.entry_history.size(); }},
    {"planned_entries", PLANNED_ENTRIES_MAX, false, BoundFrom::Play, true, 24,
     [](const Game& g) { return g.planned_entries.size(); }},
    {"objective", SCRIPT_TEXT_MAX, false, BoundFrom::Play, true, 6,
     [](const Game& g) { return g.objective ? g.objective->size() : 0; }},
    {"rivals", SIDES_MAX, false, BoundFrom::Map, true, 500, [](const Game& g) { return g.rivals.size(); }},
    {"traps", TRAP_MAX, true, BoundFrom::Play, true, 300, [](const Game& g) { return g.traps.size(); }},
    {"rollers", TRAP_MAX, false, BoundFrom::Play, true, 130, [](const Game& g) { return g.rollers.size(); }},
    {"rollers.hit", ROLLER_HIT_MAX, false, BoundFrom::Play, false, 11,
     [](const Game& g) { return bounds_detail::longest(g.rollers, &Roller::hit); }},
    {"clouds", TRAP_MAX, false, BoundFrom::Play, true, 70, [](const Game& g) { return g.clouds.size(); }},
    {"known", TOOL_COUNT, false, BoundFrom::Record, true, 6, [](const Game& g) { return g.known.size(); }},
    {"researchable", TOOL_COUNT, false, BoundFrom::Record, true, 6, [](const Game& g) { return g.researchable.size(); }},
    {"reveals", REVEAL_MAX, false, BoundFrom::Play, true, 50, [](const Game& g) { return g.reveals.size(); }},
    {"graves", GRAVE_MAX, true, BoundFrom::Play, true, 50, [](const Game& g) { return g.graves.size(); }},
    {"dwarf_caves", DWARF_CAVE_MAX, false, BoundFrom::Map, false, 40, [](const Game& g) { return g.dwarf_caves.size(); }},
    {"bridgework.burning", BRIDGE_WORK_MAX, true, BoundFrom::Play, true, 25,
     [](const Game& g) { return g.bridgework.burning.size(); }},
    {"bridgework.wear", BRIDGE_WORK_MAX, true, BoundFrom::Play, true, 25,
     [](const Game& g) { return g.bridgework.wear.size(); }},
    {"bridgework.cooled", BRIDGE_WORK_MAX, true, BoundFrom::Play, true, 25,
     [](const Game& g) { return g.bridgework.cooled.size(); }},
    {"memorials", MAX_MEMORIALS, false, BoundFrom::Play, true, 80, [](const Game& g) { return g.memorials.size(); }},
    {"hall", HALL_MAX, false, BoundFrom::Play, true, 150, [](const Game& g) { return g.hall.size(); }},
    {"snares", MAX_SNARES, true, BoundFrom::Play, true, 6, [](const Game& g) { return g.snares.size(); }},
    {"guard_marks", MAX_MARKS, false, BoundFrom::Play, true, 11, [](const Game& g) { return g.guard_marks.size(); }},
    {"attack_marks", MAX_MARKS, false, BoundFrom::Play, true, 11, [](const Game& g) { return g.attack_marks.size(); }},
    {"stats.c", STAT_COUNT, false, BoundFrom::Record, true, 16, [](const Game& g) { return g.stats.c.size(); }},
    {"stats.samples", STAT_SAMPLE_MAX, false, BoundFrom::Play, true, 60,
     [](const Game& g) { return g.stats.samples.size(); }},
    {"wall_plans", WALL_PLAN_MAX, false, BoundFrom::Play, true, 12, [](const Game& g) { return g.wall_plans.size(); }},
    // Trees and mushrooms regrowing where they were cut, and growing: one entry a tile.
    {"woodwork.regrow", MAX_MAP_TILES, true, BoundFrom::Map, true, 25,
     [](const Game& g) { return g.woodwork.regrow.size(); }},
    {"woodwork.growing", MAX_MAP_TILES, true, BoundFrom::Map, true, 6,
     [](const Game& g) { return g.woodwork.growing.size(); }},
    // The parked sides: each master state whole, its lists at their bounds (below).
    {"masters", SIDES_MAX, false, BoundFrom::Record, true, 1500, [](const Game& g) { return g.masters.size(); }},
    {"masters.hand", HAND_CAPACITY, false, BoundFrom::Play, false, 11,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::hand); }},
    // A parked side's gold of one step before it is laid on its Treasury tiles: what its
    // units paid in, one payment each.
    {"masters.incoming", WORLD_UNIT_MAX, false, BoundFrom::Play, false, 40,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::incoming); }},
    {"masters.room_level", ROOM_KIND_COUNT, false, BoundFrom::Record, false, 4,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::room_level); }},
    {"masters.gear_stock", GEAR_KINDS, false, BoundFrom::Record, false, 6,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::gear_stock); }},
    {"masters.guard_marks", MAX_MARKS, false, BoundFrom::Play, false, 11,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::guard_marks); }},
    {"masters.attack_marks", MAX_MARKS, false, BoundFrom::Play, false, 11,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::attack_marks); }},
    {"masters.known", TOOL_COUNT, false, BoundFrom::Record, false, 6,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::known); }},
    {"masters.researchable", TOOL_COUNT, false, BoundFrom::Record, false, 6,
     [](const Game& g) { return bounds_detail::longest(g.masters, &MasterState::researchable); }},
    {"mission.goals", MISSION_GOALS_MAX, false, BoundFrom::Record, false, 24,
     [](const Game& g) { return g.mission ? g.mission->goals.size() : 0; }},
    {"mission.tools", TOOL_COUNT, false, BoundFrom::Record, false, 6,
     [](const Game& g) { return g.mission ? g.mission->tools.size() : 0; }},
    // --- the map: its tiles and flags packed (map/codec.h), at most 34 and 1 byte a tile ---
    {"map.t", MAX_MAP_TILES, true, BoundFrom::Map, false, TILE_PACKED_BYTES_MAX,
     [](const Game& g) { return g.map.t.size(); }},
    {"map.portals", MAP_PLACES_MAX, false, BoundFrom::Map, false, 24, [](const Game& g) { return g.map.portals.size(); }},
    {"map.treasures", MAP_PLACES_MAX, false, BoundFrom::Map, false, 24,
     [](const Game& g) { return g.map.treasures.size(); }},
    {"map.explored", MAX_MAP_TILES, true, BoundFrom::Map, false, 1, [](const Game& g) { return g.map.explored.size(); }},
    {"map.sky", MAX_MAP_TILES, true, BoundFrom::Map, false, 1, [](const Game& g) { return g.map.sky.size(); }},
    {"map.upgrades", SIDES_MAX * ROOM_KIND_COUNT, false, BoundFrom::Record, true, 14,
     [](const Game& g) { return g.map.upgrades.size(); }},
    // --- the scripts' running state: their scripts and zones are a document's mission,
    // held to its rules (script_refusals); per trigger, per unit and per thread lists are
    // counted with the scripts (save_room.h) ---
    {"script.zones", ZONE_MAX, false, BoundFrom::Record, false, 0,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::zones); }},
    // Only the names its statements set (validate_script_state), each once.
    {"script.vars", SCRIPT_TRIGGER_MAX, false, BoundFrom::Record, false, 0,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::vars); }},
    {"script.enabled", SCRIPT_TRIGGER_MAX, false, BoundFrom::Record, false, 6,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::enabled); }},
    {"script.done", SCRIPT_TRIGGER_MAX, false, BoundFrom::Record, false, 6,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::done); }},
    {"script.inside", SCRIPT_TRIGGER_MAX, false, BoundFrom::Record, false, 3,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::inside); }},
    {"script.inside[]", WORLD_UNIT_MAX, false, BoundFrom::Play, false, ZONE_MEMORY_BYTES_MAX,
     [](const Game& g) { return bounds_detail::longest_unit_memory(g, false); }},
    {"script.sides", SCRIPT_TRIGGER_MAX, false, BoundFrom::Record, false, 3,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::sides); }},
    {"script.sides[]", WORLD_UNIT_MAX, false, BoundFrom::Play, false, LINE_MEMORY_BYTES_MAX,
     [](const Game& g) { return bounds_detail::longest_unit_memory(g, true); }},
    {"script.last", SCRIPT_TRIGGER_MAX, false, BoundFrom::Record, false, 26,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::last); }},
    {"script.alive", WORLD_UNIT_MAX, false, BoundFrom::Play, false, SEEN_BYTES_MAX,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::alive); }},
    {"script.towers", TOWER_MAX, true, BoundFrom::Play, true, 20,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::towers); }},
    {"script.rooms", ROOM_KIND_COUNT, false, BoundFrom::Record, true, 21,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::rooms); }},
    {"script.events", SCRIPT_EVENT_MAX, false, BoundFrom::Play, true, 40 + SCRIPT_NAME_MAX,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::events); }},
    {"script.events.spell", SCRIPT_NAME_MAX, false, BoundFrom::Record, false, 1, &bounds_detail::longest_event_spell},
    {"script.names", WORLD_UNIT_MAX, false, BoundFrom::Play, false, LABEL_BYTES_MAX,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::names); }},
    {"script.log", SCRIPT_LOG_MAX, false, BoundFrom::Play, true, 30 + SCRIPT_NAME_MAX,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::log); }},
    {"script.error", SCRIPT_TEXT_MAX, false, BoundFrom::Play, true, 6,
     [](const Game& g) { return g.script && g.script->error ? g.script->error->size() : 0; }},
    {"script.threads", SCRIPT_THREAD_MAX, false, BoundFrom::Play, false, THREAD_BYTES_MAX,
     [](const Game& g) { return bounds_detail::script_list(g, &ScriptState::threads); }},
    {"script.threads.frames", SCRIPT_FRAME_MAX, false, BoundFrom::Record, false, FRAME_BYTES_MAX,
     &bounds_detail::longest_frames},
    {"script.threads.frames.lp", 2 * SCRIPT_FRAME_MAX, false, BoundFrom::Record, false, 21,
     &bounds_detail::longest_frame_path},
};

// The row of a list, by its key path.
const SaveBound* save_bound(std::string_view list);

// The most a list may hold in this world: its row's bound, held to the map's tiles
// where the row says so.
std::size_t bound_in(const SaveBound& row, const Game& game);

// Which rows a check walks: the world's own lists, or those of its scripts' running
// state ("script.*"), which the Load checks with the scripts (validate_saved_scripts)
// so that their reason names the scripts.
enum class BoundsOf : std::uint8_t { All, World, Scripts };

// The first list of the world past its bound, as a short reason naming the list, what
// it holds and its bound ("towers: 300, more than 256"); none when every list is within.
std::optional<std::string> bounds_refusal(const Game& game, BoundsOf of = BoundsOf::All);

}  // namespace vt
