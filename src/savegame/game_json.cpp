/*
 * Stores a whole world as one JSON record and rebuilds it. A read goes through fixed stages: the
 * record is reset to its stored defaults, a table of slots fills the keyed fields, and
 * start_read_game sets those that have no key. The result is still raw: validate_game must accept
 * it before ready_read_game derives the rest, and game_from_json runs the full chain. The writer
 * names the same keys in the same order as the slot table, so a new key belongs in GAME_KEYS,
 * game_fields and write_game alike.
 */
#include "savegame/game_json.h"

#include "game/prisoners.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/units.h"
#include "map/fog.h"
#include "savegame/ents_json.h"
#include "savegame/enums_json.h"
#include "savegame/map_json.h"
#include "savegame/records_json.h"
#include "savegame/validate.h"
#include "savegame/values_json.h"

namespace vt {

namespace {

using json::defaulted;
using json::required;

// A plan is a pair, tile first: [130,1] is tile 130 for side 1. The tile goes through a 64-bit
// local because read_usize fills that type, and it reaches the plan only after both parts were
// read.
bool read_wall_plan(json::Reader& r, WallPlan& p) {
  std::uint64_t tile = 0;
  if (!read_tuple_of(r, "a tuple of size 2", [&](json::Reader& rr) { return json::read_usize(rr, tile); },
                     [&](json::Reader& rr) { return json::read_json(rr, p.side); }))
    return false;
  p.tile = static_cast<std::size_t>(tile);
  return true;
}

// The mission scripts' state: null when the world runs no scripts.
bool read_script_field(json::Reader& r, std::optional<ScriptState>& out) {
  if (r.peek() == 'n') {
    out.reset();
    return r.read_null("");
  }
  // The state must exist before it can be filled in place. If the read then fails, a partly filled
  // state stays behind, and the failure is passed up to the caller.
  out.emplace();
  return read_script_state(r, *out);
}

bool read_altar_last(json::Reader& r, std::optional<CreatureKind>& out) {
  return read_optional_with<read_creature_kind, CreatureKind>(r, out);
}

bool read_tile_index(json::Reader& r, std::optional<std::uint64_t>& out) {
  return read_optional_with<json::read_usize, std::uint64_t>(r, out);
}

// The reader's slots in key order; fields without `required` keep the zero values
// that start_keyed_fields gave them.
std::array<json::Field, GAME_KEY_COUNT> game_fields(Game& g) {
  // Each slot refers to a member of `g`, so the table may be used only while that record stays
  // where it is. The order must be that of GAME_KEYS, since a positional array has nothing else to
  // tell its values apart. A reader named in angle brackets replaces the one chosen by the
  // member's type.
  return {{
      required<read_map>("map", g.map),
      required<read_ents>("ents", g.ents),
      required("next_id", g.next_id),
      required("rng", g.rng),
      required("gold", g.gold),
      required("mana", g.mana),
      required("core_hp", g.core_hp),
      required("time", g.time),
      required("wave", g.wave),
      required("wave_timer", g.wave_timer),
      required("warned", g.warned),
      required("portal_timer", g.portal_timer),
      required("payday", g.payday),
      required("state", g.state),
      required("paused", g.paused),
      required("hand", g.hand),
      defaulted("gear_stock", g.gear_stock),
      defaulted("gear_work", g.gear_work),
      defaulted("room_level", g.room_level),
      required("gate_hp", g.gate_hp),
      required("gate_hit_t", g.gate_hit_t),
      required("gate_stage", g.gate_stage),
      required<read_tile_index>("flag", g.flag),  // absent from an object: no flag
      required("last_wave_value", g.last_wave_value),
      required<read_torches>("torches", g.torches),
      defaulted<read_towers>("towers", g.towers),
      defaulted("punch_ready", g.punch_ready),
      defaulted<read_tile_pos_list>("entry_history", g.entry_history),
      defaulted<read_tile_pos_list>("planned_entries", g.planned_entries),
      defaulted("reserve", g.reserve),
      defaulted("training_bill", g.training_bill),
      defaulted("payday_warned", g.payday_warned),
      defaulted("loot", g.loot),
      defaulted("shards_taken", g.shards_taken),
      defaulted("towers_razed", g.towers_razed),
      defaulted<read_mission_state>("mission", g.mission),
      defaulted<read_script_field>("script", g.script),
      defaulted("objective", g.objective),
      defaulted<read_rivals>("rivals", g.rivals),
      defaulted("gate_on", g.gate_on),
      defaulted<read_traps>("traps", g.traps),
      defaulted<read_rollers>("rollers", g.rollers),
      defaulted<read_clouds>("clouds", g.clouds),
      defaulted<read_bool_list>("known", g.known),
      defaulted<read_bool_list>("researchable", g.researchable),
      defaulted("research", g.research),
      defaulted("reveals", g.reveals),
      defaulted<read_graves>("graves", g.graves),
      defaulted<read_altar_last>("altar_last", g.altar_last),
      defaulted<read_dwarf_caves>("dwarf_caves", g.dwarf_caves),
      defaulted<read_bridgework>("bridgework", g.bridgework),
      defaulted<read_weather>("weather", g.weather),
      defaulted<read_memorials>("memorials", g.memorials),
      defaulted<read_fallen_list>("hall", g.hall),
      defaulted<read_trading>("trading", g.trading),
      defaulted<read_events>("happenings", g.happenings),
      defaulted<read_tile_index_list>("snares", g.snares),
      defaulted<read_talents>("talents", g.talents),
      defaulted<read_tile_index_list>("guard_marks", g.guard_marks),
      defaulted<read_tile_index_list>("attack_marks", g.attack_marks),
      defaulted("marks_t", g.marks_t),
      defaulted<read_game_stats>("stats", g.stats),
      defaulted<read_list_with<read_wall_plan, WallPlan>>("wall_plans", g.wall_plans),
      defaulted("wood", g.wood),
      defaulted<read_woodwork>("woodwork", g.woodwork),
      defaulted("dwarf_t", g.dwarf_t),
      defaulted("rune_free", g.rune_free),
      defaulted("rune_final", g.rune_final),
      defaulted("rune_next", g.rune_next),
      defaulted("freed", g.freed),
      defaulted<read_master_states>("masters", g.masters),
      defaulted("fog_t", g.fog_t),
      defaulted("forge_work", g.forge_work),
      defaulted("tick", g.tick),
      defaulted("route_allowance", g.route_allowance),
      defaulted("route_turn", g.route_turn),
  }};
}

// A fresh record whose keyed fields with defaults hold their stored defaults (zero,
// empty, none; `gate_on` true, `route_allowance` full) rather than a new game's values.
void start_keyed_fields(Game& g) {
  // Game{} brings a new game's values, and an absent key leaves its field untouched. Wood and
  // `dwarf_t` are therefore set to zero by hand; any further defaulted key whose new-game value
  // differs from its stored default needs a line here too.
  g = Game{};
  g.wood = 0.0f;
  g.dwarf_t = 0.0f;
}


}  // namespace

std::size_t game_field_index(std::string_view key) { return json::find_name(GAME_KEYS, key); }

// Has to run after the keyed fields are filled, because `fog_t` is judged by the value just read;
// before the read it would only see the default. The range test is a negated one so that NaN, for
// which both comparisons are false, also ends up as 0.
void start_read_game(Game& g) {
  g.effects.clear();
  g.messages.clear();
  g.sounds.clear();
  g.particles.clear();
  g.debris.clear();
  g.popups.clear();
  g.pending.clear();
  g.incoming.clear();
  g.danger.clear();
  g.hunted.clear();
  g.counts.fill(0);
  g.springs = 0;
  g.side = 0;
  g.team = 1;
  g.local_side = 0;
  g.remote_sides.clear();
  g.teams.clear();
  g.out_sides.clear();
  g.all_allied = false;
  g.lockstep = LOCKSTEP_LOCAL;
  g.turn = 0;
  g.check_turn = 0;
  g.accumulator = 0.0f;
  g.command_seq = 0;
  g.fx_rng = 0x2545f491;
  // The vision clock's phase: saves from before it was kept read 0 (sight at once).
  if (!(g.fog_t >= 0.0f && g.fog_t <= VISION_INTERVAL)) g.fog_t = 0.0f;
  g.hint_times = fresh_hint_times();
  g.hints_on = false;
  g.popups_on = false;
  g.mode = 0;
  g.demo.reset();
}

// The reset comes first, as it would wipe anything already read. On failure the function returns
// before start_read_game, leaving `out` partly filled, so the caller should drop it.
bool read_game_object(json::Reader& r, Game& out) {
  start_keyed_fields(out);
  const auto fields = game_fields(out);
  if (!json::read_record_object(r, fields)) return false;
  start_read_game(out);
  return true;
}

// Takes both the object and the positional form. Despite its name it works on whatever input mode
// the reader was made with: game_from_json hands it a text reader.
bool read_game_bytes(json::Reader& r, Game& out) {
  start_keyed_fields(out);
  const auto fields = game_fields(out);
  if (!json::read_record(r, "Game", fields)) return false;
  start_read_game(out);
  return true;
}

// Writes the world as it stands, without checks or changes. Fields without a key are left out,
// since start_read_game or ready_read_game supplies them after a read.
void write_game(json::Writer& w, const Game& g) {
  w.begin_object();
  w.key("map");
  write_map(w, g.map);
  w.key("ents");
  write_ents(w, g.ents);
  w.field("next_id", g.next_id);
  w.field("rng", g.rng);
  w.field("gold", g.gold);
  w.field("mana", g.mana);
  w.field("core_hp", g.core_hp);
  w.field("time", g.time);
  w.field("wave", g.wave);
  w.field("wave_timer", g.wave_timer);
  w.field("warned", g.warned);
  w.field("portal_timer", g.portal_timer);
  w.field("payday", g.payday);
  w.field("state", g.state);
  w.field("paused", g.paused);
  w.field("hand", g.hand);
  // No key call comes before this one because the function writes its own key. The same holds for
  // write_room_level, write_script_state, write_hall and write_talents below; a key call in front
  // of them would put two keys in a row.
  write_gear_stock(w, g.gear_stock);
  w.field("gear_work", g.gear_work);
  write_room_level(w, g.room_level);
  w.field("gate_hp", g.gate_hp);
  w.field("gate_hit_t", g.gate_hit_t);
  w.field("gate_stage", g.gate_stage);
  w.field("flag", g.flag);
  w.field("last_wave_value", g.last_wave_value);
  w.key("torches");
  write_torches(w, g.torches);
  w.key("towers");
  write_towers(w, g.towers);
  w.field("punch_ready", g.punch_ready);
  w.key("entry_history");
  write_tile_pos_list(w, g.entry_history);
  w.key("planned_entries");
  write_tile_pos_list(w, g.planned_entries);
  w.field("reserve", g.reserve);
  w.field("training_bill", g.training_bill);
  w.field("payday_warned", g.payday_warned);
  w.field("loot", g.loot);
  w.field("shards_taken", g.shards_taken);
  w.field("towers_razed", g.towers_razed);
  w.key("mission");
  write_mission_state(w, g.mission);
  write_script_state(w, g.script);
  w.field("objective", g.objective);
  w.key("rivals");
  write_rivals(w, g.rivals);
  w.field("gate_on", g.gate_on);
  w.key("traps");
  write_traps(w, g.traps);
  w.key("rollers");
  write_rollers(w, g.rollers);
  w.key("clouds");
  write_clouds(w, g.clouds);
  w.field("known", g.known);
  w.field("researchable", g.researchable);
  w.field("research", g.research);
  w.field("reveals", g.reveals);
  w.key("graves");
  write_graves(w, g.graves);
  w.key("altar_last");
  if (g.altar_last) {
    write_creature_kind(w, *g.altar_last);
  } else {
    w.null_value();
  }
  w.key("dwarf_caves");
  write_dwarf_caves(w, g.dwarf_caves);
  w.key("bridgework");
  write_bridgework(w, g.bridgework);
  w.key("weather");
  write_weather(w, g.weather);
  w.key("memorials");
  write_memorials(w, g.memorials);
  write_hall(w, g.hall);
  w.key("trading");
  write_trading(w, g.trading);
  w.key("happenings");
  write_events(w, g.happenings);
  w.key("snares");
  write_tile_index_list(w, g.snares);
  write_talents(w, g.talents);
  w.key("guard_marks");
  write_tile_index_list(w, g.guard_marks);
  w.key("attack_marks");
  write_tile_index_list(w, g.attack_marks);
  w.field("marks_t", g.marks_t);
  w.key("stats");
  write_game_stats(w, g.stats);
  w.key("wall_plans");
  // Each plan becomes a pair in the order read_wall_plan expects, so two plans may give
  // [[130,1],[131,1]]. An empty list still gives [].
  w.begin_array();
  for (const WallPlan& p : g.wall_plans) {
    w.begin_array();
    w.uint_value(p.tile);
    w.uint_value(p.side);
    w.end_array();
  }
  w.end_array();
  w.field("wood", g.wood);
  w.key("woodwork");
  write_woodwork(w, g.woodwork);
  w.field("dwarf_t", g.dwarf_t);
  w.field("rune_free", g.rune_free);
  w.field("rune_final", g.rune_final);
  w.field("rune_next", g.rune_next);
  w.field("freed", g.freed);
  w.key("masters");
  w.begin_array();
  for (const MasterState& m : g.masters) write_master_state(w, m);
  w.end_array();
  w.field("fog_t", g.fog_t);
  w.field("forge_work", g.forge_work);
  w.field("tick", g.tick);
  w.field("route_allowance", g.route_allowance);
  w.field("route_turn", g.route_turn);
  w.end_object();
}

// Needs a world that validate_game has accepted, since trap tiles serve below as direct indices
// into the map. The steps build on each other: the map's size comes first, then the current side,
// then whatever is placed or counted by them.
void ready_read_game(Game& game) {
  apply_map_size(game.map);
  // The thread's current side may still be another master's from the running match:
  // the read world's own side is current from here on, as in a new world, or its
  // creatures would count as a stranger's and the units it spawns go to that side.
  load_side(game, store_side(game));
  // Saves of old may hold a unit or a home at the far edge (x = w or y = h), which the
  // checks accept so that they load: it has no tile, so it is read onto the map by the
  // rule every move of a unit follows. A place on the map stays as it is.
  for (Ent& u : game.ents) {
    // Placing a unit at its own position applies the movement rule without moving it elsewhere. On
    // a map 64 tiles wide the columns are 0 to 63, so a unit at x = 64 is the case that changes.
    place_unit(u, game.map, u.x, u.y);
    if (u.home) u.home = home_on_ground(game.map, u.home->first, u.home->second);
  }
  // A trap still marked as unread takes its side from the ground: the `o` of its tile is looked up
  // as a team, and side 0 is used when no side answers to that team. Traps with a side of their
  // own keep it.
  for (Trap& t : game.traps)
    if (t.side == TRAP_SIDE_UNREAD) t.side = side_of_team(game, static_cast<std::uint8_t>(game.map.t[t.tile].o)).value_or(0);
  // The counts have no key and were zeroed by start_read_game. They are taken for the current
  // team, so load_side must have run before.
  recount_rooms(game);
  // Cleared first, so preparing the same world twice lists no side twice. With rivals on sides 1,
  // 2 and 3 of which only 2 has fallen, the list becomes [2].
  game.out_sides.clear();
  for (const Rival& rival : game.rivals)
    if (!rival.alive) game.out_sides.push_back(rival.side);
  // The loaded world shows its sight at once; it explores on its saved clock.
  if (game.fog_t > 0.0f) refresh_visible(game);
}

std::string game_to_json(const Game& game) {
  json::Writer w(false, 128);
  write_game(w, game);
  return w.take();
}

// Each stage guards the next. finish refuses text left over after the record, and validation comes
// before ready_read_game because that step changes the shared map size and relies on valid
// indices; every failure returns ahead of it.
std::optional<Game> game_from_json(std::string_view text) {
  json::Reader r(text, json::Input::Text);
  Game game;
  if (!read_game_bytes(r, game) || !r.finish()) return std::nullopt;
  if (!validate_game(game)) return std::nullopt;
  ready_read_game(game);
  return game;
}

}  // namespace vt
