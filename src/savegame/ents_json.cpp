/*
 * Turns unit records into JSON and back, one unit or a whole list at a time. Reading first resets
 * the record, then binds each key to a member of it and lets the JSON reader fill the members
 * through those slots. Writing goes the other way with a key list of its own, spelled out by hand
 * in the same order. A new member therefore needs its key in the slots, in the writer and in
 * ENT_KEYS, or what is saved and what is loaded drift apart.
 */
#include "savegame/ents_json.h"

#include <cstdint>

#include "savegame/enums_json.h"
#include "savegame/values_json.h"

namespace vt {

namespace {

// These bind an element reader and its stored type into one constant, so that the slots below can
// take it as a template argument.
constexpr auto read_bed = read_optional_with<json::read_usize, std::uint64_t>;
constexpr auto read_waypoint = read_optional_with<read_tile_pos, TilePos>;

// The reader's slots, in key order. Fields without a `required` default to what the
// record holds when reading starts (see start_ent).
std::array<json::Field, ENT_KEY_COUNT> ent_fields(Ent& e) {
  // The slots write straight into `e`, so they are of use only while that record stays in place.
  // ent_field_index answers with a place in ENT_KEYS, which names the same slot here only while
  // both lists keep one order.
  return {{
      json::required("id", e.id),
      json::required<read_creature_kind>("kind", e.kind),
      json::required("hero", e.hero),
      json::required("x", e.x),
      json::required("y", e.y),
      json::required("hp", e.hp.unreported()),
      json::required("max_hp", e.max_hp.unreported()),
      json::required("level", e.level),
      json::required("xp", e.xp),
      json::required<read_job_kind>("job", e.job),
      json::required<read_tile_index_list>("path", e.path),
      json::required("timer", e.timer),
      json::required("cd", e.cd),
      json::required("think", e.think),
      json::required("repath", e.repath),
      json::required("carry", e.carry),
      json::defaulted("carry_res", e.carry_res),
      json::required("hunger", e.hunger),
      json::required("energy", e.energy),
      json::required("happy", e.happy),
      json::required<read_bed>("bed", e.bed),  // absent from an object: no bed
      json::required("alive", e.alive),
      json::required("held", e.held),
      json::required("anim", e.anim),
      json::required("flash", e.flash),
      json::required("face", e.face),
      json::defaulted("dir", e.dir),
      json::required("moving", e.moving),
      json::required("working", e.working),
      json::defaulted("slow", e.slow),
      json::defaulted("captive", e.captive),
      json::defaulted("carrier", e.carrier),
      json::defaulted("torture_t", e.torture_t),
      json::defaulted("skill_cd", e.skill_cd),
      json::defaulted<read_waypoint>("waypoint", e.waypoint),
      json::defaulted("boost", e.boost),
      json::defaulted("stun", e.stun),
      json::defaulted("haste", e.haste),
      json::defaulted("shield", e.shield),
      json::defaulted("invis", e.invis),
      json::defaulted("plague", e.plague),
      json::defaulted("name", e.name),
      json::defaulted("kills", e.kills),
      json::defaulted("bane", e.bane),
      json::defaulted("ab_cd", e.ab_cd),
      json::defaulted("mood_t", e.mood_t),
      json::required("guard", e.guard),
      json::defaulted("home", e.home),
      json::defaulted<read_tile_pos_list>("patrol", e.patrol),
      json::defaulted<json::read_usize>("patrol_k", e.patrol_k),
      json::defaulted("settled", e.settled),
      json::defaulted("pay_due", e.pay_due),
      json::defaulted("pay_t", e.pay_t),
      json::defaulted("side", e.side),
      json::defaulted("target", e.target),
      json::defaulted("chained", e.chained),
      json::defaulted("boss", e.boss),
      json::defaulted("gear", e.gear),
  }};
}

// A stored unit's absent keys are zero, false, none or empty, but `settled` is true.
// The record's own starting values differ only in the heading.
void start_ent(Ent& e) {
  // Clears a record that is used again; otherwise an absent name or patrol would keep the earlier
  // unit's. An object without "settled" thus reads as true, and one without "dir" as 0. A new
  // defaulted member whose starting value is not what an absent key means needs a line here too.
  e = Ent{};
  e.dir = 0.0f;
}

}  // namespace

std::optional<std::size_t> ent_field_index(std::string_view key) {
  const std::size_t i = json::find_name(ENT_KEYS, key);
  // The search gives the number of keys when nothing matches, one past the last valid index.
  if (i == ENT_KEY_COUNT) return std::nullopt;
  return i;
}

// The record is reset before any input is read, so `out` loses its old contents even when reading
// fails.
bool read_ent_object(json::Reader& r, Ent& out) {
  start_ent(out);
  const auto fields = ent_fields(out);
  return json::read_record_object(r, fields);
}

// Shares its slots and defaults with read_ent_object, so a change to either helper reaches both.
bool read_ent(json::Reader& r, Ent& out) {
  start_ent(out);
  const auto fields = ent_fields(out);
  return json::read_record(r, "Ent", fields);
}

bool read_ents(json::Reader& r, std::vector<Ent>& out) { return read_list_with<read_ent>(r, out); }

// Every key is written whatever its value, so a unit saved here does not lean on the reader's
// defaults.
void write_ent(json::Writer& w, const Ent& e) {
  w.begin_object();
  w.field("id", e.id);
  w.key("kind");
  write_creature_kind(w, e.kind);
  w.field("hero", e.hero);
  w.field("x", e.x);
  w.field("y", e.y);
  w.field("hp", e.hp.value());
  w.field("max_hp", e.max_hp.value());
  w.field("level", e.level);
  w.field("xp", e.xp);
  w.key("job");
  write_job_kind(w, e.job);
  w.field("path", e.path);
  w.field("timer", e.timer);
  w.field("cd", e.cd);
  w.field("think", e.think);
  w.field("repath", e.repath);
  w.field("carry", e.carry);
  w.field("carry_res", e.carry_res);
  w.field("hunger", e.hunger);
  w.field("energy", e.energy);
  w.field("happy", e.happy);
  w.field("bed", e.bed);
  w.field("alive", e.alive);
  w.field("held", e.held);
  w.field("anim", e.anim);
  w.field("flash", e.flash);
  w.field("face", e.face);
  w.field("dir", e.dir);
  w.field("moving", e.moving);
  w.field("working", e.working);
  w.field("slow", e.slow);
  w.field("captive", e.captive);
  w.field("carrier", e.carrier);
  w.field("torture_t", e.torture_t);
  w.field("skill_cd", e.skill_cd);
  // The key is already out, so the call after it has to give a value even for a unit without a
  // waypoint.
  w.key("waypoint");
  write_optional_tile_pos(w, e.waypoint);
  w.field("boost", e.boost);
  w.field("stun", e.stun);
  w.field("haste", e.haste);
  w.field("shield", e.shield);
  w.field("invis", e.invis);
  w.field("plague", e.plague);
  w.field("name", e.name);
  w.field("kills", e.kills);
  w.field("bane", e.bane);
  w.field("ab_cd", e.ab_cd);
  w.field("mood_t", e.mood_t);
  w.field("guard", e.guard);
  w.field("home", e.home);
  w.key("patrol");
  write_tile_pos_list(w, e.patrol);
  w.field("patrol_k", e.patrol_k);
  w.field("settled", e.settled);
  w.field("pay_due", e.pay_due);
  w.field("pay_t", e.pay_t);
  w.field("side", e.side);
  w.field("target", e.target);
  w.field("chained", e.chained);
  w.field("boss", e.boss);
  w.field("gear", e.gear);
  w.end_object();
}

// No units give an empty array.
void write_ents(json::Writer& w, std::span<const Ent> units) {
  w.begin_array();
  for (const Ent& e : units) write_ent(w, e);
  w.end_array();
}

}  // namespace vt
