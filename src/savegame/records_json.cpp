/*
 * Turns the small records of the game world into JSON text and back. A record reader resets its
 * target to default values, then hands json::read_record a table that ties each key to a
 * destination and, where needed, a special reader; list and optional readers wrap these through
 * templates. The writers go the other way, mostly through write_list with one function per
 * element. The key order of a writer and of its reader's table must agree, because a record may
 * also arrive as a plain array of values with no keys. Nothing is kept between calls besides what
 * the passed reader, writer and records hold.
 */
#include "savegame/records_json.h"

#include <string>

#include "savegame/enums_json.h"
#include "savegame/values_json.h"

namespace vt {

namespace {

using json::defaulted;
using json::required;

// Binds a destination to the json::read_json overload for its type, giving one slot of a
// read_tuple_of call. The closure holds v by reference, so it must not outlive the record; here
// each one lives only for the call it is passed to.
template <class T>
auto reads(T& v) {
  return [&v](json::Reader& r) { return json::read_json(r, v); };
}
// The same binding for 64-bit numbers that go through json::read_usize rather than the read_json
// overload, as the tile of a pair does.
auto reads_usize(std::uint64_t& v) {
  return [&v](json::Reader& r) { return json::read_usize(r, v); };
}

bool read_tile_amount(json::Reader& r, std::pair<std::uint64_t, float>& p) {
  return read_tuple_of(r, "a tuple of size 2", reads_usize(p.first), reads(p.second));
}

// The order unit, offer, left is the one write_trading puts out; swapping two slots would still
// parse for many saves but mix up the values.
bool read_trader_visit(json::Reader& r, TraderVisit& v) {
  return read_tuple_of(r, "a tuple of size 3", reads(v.unit), reads(v.offer), reads(v.left));
}
// Names the instantiated template so that read_trading can pass it as a template argument; it
// reads either null or one visit tuple.
constexpr auto read_here = read_optional_with<read_trader_visit, TraderVisit>;

// Reads [source, amount, tile], where the third slot must be there but may be null: [2, 15.0,
// null] is an income without a tile.
bool read_income(json::Reader& r, Income& in) {
  return read_tuple_of(r, "a tuple of size 3", reads(in.source), reads(in.amount), [&](json::Reader& rr) {
    // The tile is an optional number, so it needs the optional reader around read_usize, and this
    // lambda supplies the destination that reads_usize cannot take.
    return read_optional_with<json::read_usize, std::uint64_t>(rr, in.tile);
  });
}

// The four slots follow the order in which write_game_stats writes a sample: time, gold,
// creatures, strength.
bool read_stat_sample(json::Reader& r, StatSample& s) {
  return read_tuple_of(r, "a tuple of size 4", reads(s.time), reads(s.gold), reads(s.creatures), reads(s.strength));
}

// The stage is stored as its bare number, so renumbering TrapStage would change the meaning of
// traps in existing saves. When the number cannot be read, out keeps its earlier value.
bool read_trap_stage(json::Reader& r, TrapStage& out) {
  std::uint8_t v = 0;
  if (!json::read_json(r, v)) return false;
  out = static_cast<TrapStage>(v);  // 0 to 3 is checked by validate_game
  return true;
}

// The save holds the owner as a side, while the record holds it as a plain number, so the value is
// read as an optional Side first and then converted. A failed read returns before out is touched.
bool read_owner(json::Reader& r, std::optional<std::uint8_t>& out) {
  std::optional<Side> side;
  if (!read_optional_side(r, side)) return false;
  // Clears an earlier owner, because the next line assigns only when a side was read and null must
  // end up as no owner.
  out.reset();
  if (side) out = static_cast<std::uint8_t>(*side);
  return true;
}

// Takes exactly as many numbers as RoomCounts has slots. The messages spell out 14 as text, so a
// change to the size of RoomCounts has to be carried into them by hand.
bool read_counts(json::Reader& r, RoomCounts& out) {
  if (!r.begin_array("an array of length 14")) return false;
  bool first = true;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // array_next returns false both for broken input and for an array that ends too soon. The
    // failed() test keeps the first error in the one case; in the other, an array of five numbers
    // stops at i = 5 and reports "invalid length 5".
    if (!r.array_next(first)) {
      if (r.failed()) return false;
      return r.fail_here("invalid length " + std::to_string(i) + ", expected an array of length 14");
    }
    if (!json::read_usize(r, out[i])) return r.fail_close(']');
  }
  // The loop stops after filling the last slot without asking what follows, so the end of the
  // array is still to be taken here. read_bool_list needs no such call, since its loop runs until
  // array_next says stop.
  return r.array_end();
}

bool read_torch(json::Reader& r, Torch& t) {
  // A defaulted key that is absent leaves its field as it stands, so the reset decides what
  // "stand" becomes when it is not in the save. Without it a reused record would keep its old
  // value; the other record readers reset for the same reason.
  t = Torch{};
  return json::read_record(r, "Torch", {required<json::read_usize>("wall", t.wall),
                                        required<json::read_usize>("dir", t.dir), defaulted("stand", t.stand)});
}

// All keys but "hero" and "rune_final" must be present; a tower stored without those two takes
// them from Tower{}.
bool read_tower(json::Reader& r, Tower& t) {
  t = Tower{};
  return json::read_record(r, "Tower",
                           {required("id", t.id), required<read_tower_kind>("kind", t.kind),
                            required<json::read_usize>("tile", t.tile), required("level", t.level),
                            required("hp", t.hp), required("cd", t.cd), required("aim", t.aim),
                            required("flash", t.flash), defaulted("hero", t.hero),
                            defaulted("rune_final", t.rune_final)});
}

bool read_memorial(json::Reader& r, Memorial& m) {
  m = Memorial{};
  return json::read_record(r, "Memorial",
                           {required<json::read_usize>("tile", m.tile), required<read_creature_kind>("kind", m.kind),
                            required("name", m.name), required("level", m.level)});
}

bool read_fallen(json::Reader& r, Fallen& f) {
  f = Fallen{};
  return json::read_record(r, "Fallen",
                           {required<read_creature_kind>("kind", f.kind), required("name", f.name),
                            required("level", f.level), required("kills", f.kills), required("bane", f.bane),
                            required("time", f.time), defaulted("when", f.when)});
}

// "heroes_due" has to stay a defaulted key, because write_mission_state leaves it out whenever it
// is false. Making it required would reject most forms that the writer itself produces.
bool read_mission(json::Reader& r, MissionState& m) {
  m = MissionState{};
  return json::read_record(r, "MissionState",
                           {required<json::read_usize>("index", m.index), required<read_goals>("goals", m.goals),
                            required<read_bool_list>("tools", m.tools), required("waves", m.waves),
                            required("wave_limit", m.wave_limit), required("gate_defenders", m.gate_defenders),
                            required("heart", m.heart), required("time_limit", m.time_limit),
                            required("shards", m.shards), defaulted("heroes_due", m.heroes_due)});
}

bool read_event_timer(json::Reader& r, Events& e) {
  e = Events{};
  return json::read_record(r, "Events", {required("t", e.t)});
}

bool read_rival(json::Reader& r, Rival& v) {
  v = Rival{};
  v.gift_t = 0.0f;  // a stored rival without its timers has them at 0, not at a new rival's values
  v.think_t = 0.0f;
  // The first ten keys, up to "power", must be present. The twelve after them may be missing: the
  // two timers then stay at the zeros set above, and the others keep the values from Rival{}.
  return json::read_record(
      r, "Rival",
      {required("side", v.side), required<read_tile_pos>("core", v.core), required("hp", v.hp),
       required("alive", v.alive), required("radius", v.radius), required("grow_t", v.grow_t),
       required("spawn_t", v.spawn_t), required("attack_t", v.attack_t), required("difficulty", v.difficulty),
       required("power", v.power), defaulted("gift_t", v.gift_t), defaulted("think_t", v.think_t),
       defaulted("attacking", v.attacking), defaulted("army0", v.army0), defaulted("focus", v.focus),
       defaulted("defending", v.defending), defaulted("grown_tiles", v.grown_tiles),
       defaulted("grown_rooms", v.grown_rooms), defaulted("grown_t", v.grown_t),
       defaulted("attack_since", v.attack_since), defaulted("ground_tiles", v.ground_tiles),
       defaulted("ground_t", v.ground_t)});
}

bool read_trap(json::Reader& r, Trap& t) {
  // Starts the side at a marker instead of a real side number, so that a trap stored without
  // "side" can be told from one stored with side 0. The remaining members get their own defaults.
  t = Trap{.side = TRAP_SIDE_UNREAD};
  return json::read_record(
      r, "Trap",
      {required("id", t.id), required<read_trap_kind>("kind", t.kind), required<json::read_usize>("tile", t.tile),
       required<read_trap_stage>("stage", t.stage), required<json::read_usize>("crate_tile", t.crate_tile),
       required("progress", t.progress), required("cd", t.cd), required("hp", t.hp), required("locked", t.locked),
       required("carrier", t.carrier), required("fired", t.fired), required("aim", t.aim),
       defaulted("revealed", t.revealed), defaulted("sprung", t.sprung), defaulted("side", t.side)});
}

bool read_roller(json::Reader& r, Roller& v) {
  v = Roller{};
  return json::read_record(r, "Roller", {required("x", v.x), required("y", v.y), required("dx", v.dx),
                                         required("dy", v.dy), required("t", v.t), required("hit", v.hit),
                                         defaulted("side", v.side)});
}

bool read_cloud(json::Reader& r, Cloud& c) {
  c = Cloud{};
  return json::read_record(r, "Cloud",
                           {required("x", c.x), required("y", c.y), required("t", c.t), defaulted("side", c.side)});
}

bool read_grave(json::Reader& r, Grave& g) {
  g = Grave{};
  return json::read_record(r, "Grave",
                           {required<json::read_usize>("tile", g.tile), required("t", g.t), required("tried", g.tried)});
}

bool read_dwarf_cave(json::Reader& r, DwarfCave& d) {
  d = DwarfCave{};
  return json::read_record(r, "DwarfCave", {required<read_tile_pos>("at", d.at), required("base", d.base)});
}

// json::find_name signals a miss by returning the size of the list, which would pass for a field
// number one past the end; here it becomes an empty optional. "tile" gives 2 in TRAP_KEYS and
// nothing in WEATHER_KEYS.
std::optional<std::size_t> key_index(json::Names keys, std::string_view key) {
  const std::size_t i = json::find_name(keys, key);
  if (i == keys.size()) return std::nullopt;
  return i;
}

// Writes the elements in list order, and an empty list as []. write_one must put out exactly one
// JSON value per call. T is deduced from a span only, so a caller that holds a vector has to
// convert it to a span first.
template <class T, class F>
void write_list(json::Writer& w, std::span<const T> list, F write_one) {
  w.begin_array();
  for (const T& v : list) write_one(w, v);
  w.end_array();
}

// Counterpart of read_tile_amount: the tile first, then the amount, without keys.
void write_tile_amount(json::Writer& w, const std::pair<std::uint64_t, float>& p) {
  w.begin_array();
  w.uint_value(p.first);
  w.f32_value(p.second);
  w.end_array();
}


}  // namespace

std::optional<std::size_t> rival_key_index(std::string_view key) { return key_index(RIVAL_KEYS, key); }
std::optional<std::size_t> trap_key_index(std::string_view key) { return key_index(TRAP_KEYS, key); }
std::optional<std::size_t> weather_key_index(std::string_view key) { return key_index(WEATHER_KEYS, key); }
// The result is a position in MASTER_KEYS, so "flag" gives 10. Inserting a key shifts the number
// of every key behind it, and code that switches on these numbers must follow.
std::optional<std::size_t> master_key_index(std::string_view key) { return key_index(MASTER_KEYS, key); }

// ---- readers ----------------------------------------------------------------------------

bool read_bool_list(json::Reader& r, std::vector<bool>& out) {
  // The list is cleared only after an array has been opened, so a value of another kind leaves out
  // unchanged. A failure further on leaves the elements read so far.
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  bool first = true;
  while (r.array_next(first)) {
    // Read through a local, because std::vector<bool> packs its elements and cannot hand out a
    // bool reference to one.
    bool b = false;
    if (!r.read_bool(b)) return r.fail_close(']');
    out.push_back(b);
  }
  // The loop also ends when array_next meets broken input, so the reader's state decides between a
  // finished list and an error.
  return !r.failed();
}

// Expects a list of pairs such as [[412, 3.5], [97, 0.25]]; an empty array is a valid list.
bool read_tile_amounts(json::Reader& r, std::vector<std::pair<std::uint64_t, float>>& out) {
  return read_list_with<read_tile_amount>(r, out);
}

bool read_torches(json::Reader& r, std::vector<Torch>& out) { return read_list_with<read_torch>(r, out); }
bool read_towers(json::Reader& r, std::vector<Tower>& out) { return read_list_with<read_tower>(r, out); }
bool read_memorials(json::Reader& r, std::vector<Memorial>& out) { return read_list_with<read_memorial>(r, out); }
bool read_fallen_list(json::Reader& r, std::vector<Fallen>& out) { return read_list_with<read_fallen>(r, out); }
bool read_goals(json::Reader& r, std::vector<Goal>& out) { return read_list_with<read_goal>(r, out); }
// The optional wrapper deals with null, so read_mission handles only a mission that is there.
bool read_mission_state(json::Reader& r, std::optional<MissionState>& out) {
  return read_optional_with<read_mission, MissionState>(r, out);
}
bool read_events(json::Reader& r, std::optional<Events>& out) {
  return read_optional_with<read_event_timer, Events>(r, out);
}
bool read_rivals(json::Reader& r, std::vector<Rival>& out) { return read_list_with<read_rival>(r, out); }
bool read_traps(json::Reader& r, std::vector<Trap>& out) { return read_list_with<read_trap>(r, out); }
bool read_rollers(json::Reader& r, std::vector<Roller>& out) { return read_list_with<read_roller>(r, out); }
bool read_clouds(json::Reader& r, std::vector<Cloud>& out) { return read_list_with<read_cloud>(r, out); }
bool read_graves(json::Reader& r, std::vector<Grave>& out) { return read_list_with<read_grave>(r, out); }
bool read_dwarf_caves(json::Reader& r, std::vector<DwarfCave>& out) { return read_list_with<read_dwarf_cave>(r, out); }

// "burning" and "wear" must be present even when they are empty, which write_bridgework ensures by
// writing []. "cooled" and "watch_t" may be missing and then keep the values from BridgeWork{}.
bool read_bridgework(json::Reader& r, BridgeWork& b) {
  b = BridgeWork{};
  return json::read_record(r, "BridgeWork",
                           {required<read_tile_amounts>("burning", b.burning),
                            required<read_tile_amounts>("wear", b.wear),
                            defaulted<read_tile_amounts>("cooled", b.cooled), defaulted("watch_t", b.watch_t)});
}

bool read_weather(json::Reader& r, Weather& x) {
  x = Weather{};
  return json::read_record(r, "Weather", {required("kind", x.kind), required("shown", x.shown),
                                          required("level", x.level), required("left", x.left),
                                          required("strike_t", x.strike_t), required("flash", x.flash)});
}

// "here" is required although it may hold null: a record without a visit must still carry the key,
// as write_trading does.
bool read_trading(json::Reader& r, Trading& t) {
  t = Trading{};
  return json::read_record(r, "Trading", {required("t", t.t), required<read_here>("here", t.here)});
}

// Every key is defaulted, so an empty object reads as fresh statistics.
bool read_game_stats(json::Reader& r, GameStats& s) {
  s = GameStats{};
  return json::read_record(r, "GameStats",
                           {defaulted("c", s.c), defaulted<read_list_with<read_stat_sample, StatSample>>("samples", s.samples),
                            defaulted("sample_t", s.sample_t)});
}

bool read_woodwork(json::Reader& r, WoodWork& x) {
  x = WoodWork{};
  return json::read_record(r, "WoodWork", {required<read_tile_amounts>("regrow", x.regrow),
                                           defaulted<read_tile_index_list>("growing", x.growing)});
}

// Both keys are required here, while read_master_state treats the whole "talents" key as
// defaulted: a master may lack talents, but talents that are present must be complete.
bool read_talents(json::Reader& r, Talents& t) {
  t = Talents{};
  return json::read_record(r, "Talents", {required("xp", t.xp), required("lv", t.lv)});
}

// Every key is defaulted, so any of them may be missing, and an empty object gives the same state
// as MasterState{}.
bool read_master_state(json::Reader& r, MasterState& m) {
  m = MasterState{};
  // The table is a named array, unlike in the other readers, so that its length can be compared
  // with MASTER_KEYS below. Its order is also the order of values when the record comes as a plain
  // array.
  const json::Field fields[] = {
      defaulted("side", m.side),
      defaulted<read_owner>("owner", m.owner),
      defaulted<read_tile_pos>("core", m.core),
      defaulted("core_hp", m.core_hp),
      defaulted("gold", m.gold),
      defaulted("wood", m.wood),
      defaulted("mana", m.mana),
      defaulted("payday", m.payday),
      defaulted("payday_warned", m.payday_warned),
      defaulted("hand", m.hand),
      defaulted<read_optional_with<json::read_usize, std::uint64_t>>("flag", m.flag),
      defaulted("reserve", m.reserve),
      defaulted<read_list_with<read_income, Income>>("incoming", m.incoming),
      defaulted("training_bill", m.training_bill),
      defaulted<read_counts>("counts", m.counts),
      defaulted("room_level", m.room_level),
      defaulted("gear_stock", m.gear_stock),
      defaulted("gear_work", m.gear_work),
      defaulted<read_tile_index_list>("guard_marks", m.guard_marks),
      defaulted<read_tile_index_list>("attack_marks", m.attack_marks),
      defaulted<json::read_usize>("springs", m.springs),
      defaulted<read_bool_list>("known", m.known),
      defaulted<read_bool_list>("researchable", m.researchable),
      defaulted("research", m.research),
      defaulted("forge_work", m.forge_work),
      defaulted("rune_free", m.rune_free),
      defaulted("rune_final", m.rune_final),
      defaulted("rune_next", m.rune_next),
      defaulted("portal_timer", m.portal_timer),
      defaulted("punch_ready", m.punch_ready),
      defaulted<read_talents>("talents", m.talents),
  };
  // Catches a field added to only one of the two lists, but compares lengths alone, not names or
  // order. A new field must take the same position in MASTER_KEYS, in this table and in
  // write_master_state.
  static_assert(std::size(fields) == MASTER_KEYS.size());
  return json::read_record(r, "MasterState", fields);
}

bool read_master_states(json::Reader& r, std::vector<MasterState>& out) {
  return read_list_with<read_master_state>(r, out);
}

// ---- writers ----------------------------------------------------------------------------

void write_tile_amounts(json::Writer& w, std::span<const std::pair<std::uint64_t, float>> list) {
  write_list(w, list, write_tile_amount);
}

// "stand" is written for every torch, though read_torch would accept a torch without it.
void write_torches(json::Writer& w, std::span<const Torch> list) {
  write_list(w, list, [](json::Writer& o, const Torch& t) {
    o.begin_object();
    o.field("wall", t.wall);
    o.field("dir", t.dir);
    o.field("stand", t.stand);
    o.end_object();
  });
}

void write_towers(json::Writer& w, std::span<const Tower> list) {
  write_list(w, list, [](json::Writer& o, const Tower& t) {
    o.begin_object();
    o.field("id", t.id);
    // key() and the value writer after it together form one member, so no other write may come
    // between them. This form serves types that have their own writer, such as the kinds and tile
    // positions.
    o.key("kind");
    write_tower_kind(o, t.kind);
    o.field("tile", t.tile);
    o.field("level", t.level);
    o.field("hp", t.hp);
    o.field("cd", t.cd);
    o.field("aim", t.aim);
    o.field("flash", t.flash);
    o.field("hero", t.hero);
    o.field("rune_final", t.rune_final);
    o.end_object();
  });
}

void write_memorials(json::Writer& w, std::span<const Memorial> list) {
  write_list(w, list, [](json::Writer& o, const Memorial& m) {
    o.begin_object();
    o.field("tile", m.tile);
    o.key("kind");
    write_creature_kind(o, m.kind);
    o.field("name", m.name);
    o.field("level", m.level);
    o.end_object();
  });
}

// Writes one record rather than a list, so that write_hall can pass it to write_list as the
// element writer.
void write_fallen(json::Writer& w, const Fallen& f) {
  w.begin_object();
  w.key("kind");
  write_creature_kind(w, f.kind);
  w.field("name", f.name);
  w.field("level", f.level);
  w.field("kills", f.kills);
  w.field("bane", f.bane);
  w.field("time", f.time);
  w.field("when", f.when);
  w.end_object();
}

void write_mission_state(json::Writer& w, const std::optional<MissionState>& m) {
  // The caller has already placed the key, so a value must follow even without a mission;
  // read_mission_state turns the null back into none.
  if (!m) return w.null_value();
  w.begin_object();
  w.field("index", m->index);
  w.key("goals");
  // The explicit span is needed because write_list cannot deduce its element type from the vector.
  write_list(w, std::span<const Goal>(m->goals), write_goal);
  w.field("tools", m->tools);
  w.field("waves", m->waves);
  w.field("wave_limit", m->wave_limit);
  w.field("gate_defenders", m->gate_defenders);
  w.field("heart", m->heart);
  w.field("time_limit", m->time_limit);
  w.field("shards", m->shards);
  // Only while a mission waits for its first hero: every other record stays as
  // builds without the key write and read it.
  if (m->heroes_due) w.field("heroes_due", true);
  w.end_object();
}

void write_events(json::Writer& w, const std::optional<Events>& e) {
  if (!e) return w.null_value();
  w.begin_object();
  w.field("t", e->t);
  w.end_object();
}

// The keys come in the order of the table in read_rival. All 22 are written, the defaulted ones
// included, so a timer at 0 is stored as 0 rather than left out.
void write_rivals(json::Writer& w, std::span<const Rival> list) {
  write_list(w, list, [](json::Writer& o, const Rival& v) {
    o.begin_object();
    o.field("side", v.side);
    o.key("core");
    write_tile_pos(o, v.core);
    o.field("hp", v.hp);
    o.field("alive", v.alive);
    o.field("radius", v.radius);
    o.field("grow_t", v.grow_t);
    o.field("spawn_t", v.spawn_t);
    o.field("attack_t", v.attack_t);
    o.field("difficulty", v.difficulty);
    o.field("power", v.power);
    o.field("gift_t", v.gift_t);
    o.field("think_t", v.think_t);
    o.field("attacking", v.attacking);
    o.field("army0", v.army0);
    o.field("focus", v.focus);
    o.field("defending", v.defending);
    o.field("grown_tiles", v.grown_tiles);
    o.field("grown_rooms", v.grown_rooms);
    o.field("grown_t", v.grown_t);
    o.field("attack_since", v.attack_since);
    o.field("ground_tiles", v.ground_tiles);
    o.field("ground_t", v.ground_t);
    o.end_object();
  });
}

void write_traps(json::Writer& w, std::span<const Trap> list) {
  write_list(w, list, [](json::Writer& o, const Trap& t) {
    o.begin_object();
    o.field("id", t.id);
    o.key("kind");
    write_trap_kind(o, t.kind);
    o.field("tile", t.tile);
    // Cast to a number because read_trap_stage reads the stage back as a std::uint8_t.
    o.field("stage", static_cast<std::uint8_t>(t.stage));
    o.field("crate_tile", t.crate_tile);
    o.field("progress", t.progress);
    o.field("cd", t.cd);
    o.field("hp", t.hp);
    o.field("locked", t.locked);
    o.field("carrier", t.carrier);
    o.field("fired", t.fired);
    o.field("aim", t.aim);
    o.field("revealed", t.revealed);
    o.field("sprung", t.sprung);
    // Written whatever it holds: a trap still at TRAP_SIDE_UNREAD goes out as 255 and reads back
    // as that same marker.
    o.field("side", t.side);
    o.end_object();
  });
}

void write_rollers(json::Writer& w, std::span<const Roller> list) {
  write_list(w, list, [](json::Writer& o, const Roller& v) {
    o.begin_object();
    o.field("x", v.x);
    o.field("y", v.y);
    o.field("dx", v.dx);
    o.field("dy", v.dy);
    o.field("t", v.t);
    o.field("hit", v.hit);
    o.field("side", v.side);
    o.end_object();
  });
}

void write_clouds(json::Writer& w, std::span<const Cloud> list) {
  write_list(w, list, [](json::Writer& o, const Cloud& c) {
    o.begin_object();
    o.field("x", c.x);
    o.field("y", c.y);
    o.field("t", c.t);
    o.field("side", c.side);
    o.end_object();
  });
}

void write_graves(json::Writer& w, std::span<const Grave> list) {
  write_list(w, list, [](json::Writer& o, const Grave& g) {
    o.begin_object();
    o.field("tile", g.tile);
    o.field("t", g.t);
    o.field("tried", g.tried);
    o.end_object();
  });
}

void write_dwarf_caves(json::Writer& w, std::span<const DwarfCave> list) {
  write_list(w, list, [](json::Writer& o, const DwarfCave& d) {
    o.begin_object();
    o.key("at");
    write_tile_pos(o, d.at);
    o.field("base", d.base);
    o.end_object();
  });
}

// Empty lists are written as [] instead of being skipped, since read_bridgework fails when
// "burning" or "wear" is absent.
void write_bridgework(json::Writer& w, const BridgeWork& b) {
  w.begin_object();
  w.key("burning");
  write_tile_amounts(w, b.burning);
  w.key("wear");
  write_tile_amounts(w, b.wear);
  w.key("cooled");
  write_tile_amounts(w, b.cooled);
  w.field("watch_t", b.watch_t);
  w.end_object();
}

// The keys follow WEATHER_KEYS, and read_weather requires all six, so dropping one here would make
// the record unreadable.
void write_weather(json::Writer& w, const Weather& x) {
  w.begin_object();
  w.field("kind", x.kind);
  w.field("shown", x.shown);
  w.field("level", x.level);
  w.field("left", x.left);
  w.field("strike_t", x.strike_t);
  w.field("flash", x.flash);
  w.end_object();
}

void write_trading(json::Writer& w, const Trading& t) {
  w.begin_object();
  w.field("t", t.t);
  // Placed before the test so that both branches supply a value for it: a visit becomes an array
  // such as [7, 2, 12.5], no visit becomes null.
  w.key("here");
  if (t.here) {
    w.begin_array();
    w.uint_value(t.here->unit);
    w.uint_value(t.here->offer);
    w.f32_value(t.here->left);
    w.end_array();
  } else {
    w.null_value();
  }
  w.end_object();
}

void write_game_stats(json::Writer& w, const GameStats& s) {
  w.begin_object();
  w.field("c", s.c);
  w.key("samples");
  // Samples are written without keys, so their length and order are part of the format. A fifth
  // number here would no longer fit the four slots of read_stat_sample.
  write_list(w, std::span<const StatSample>(s.samples), [](json::Writer& o, const StatSample& x) {
    o.begin_array();
    o.f32_value(x.time);
    o.f32_value(x.gold);
    o.uint_value(x.creatures);
    o.f32_value(x.strength);
    o.end_array();
  });
  w.field("sample_t", s.sample_t);
  w.end_object();
}

void write_woodwork(json::Writer& w, const WoodWork& x) {
  w.begin_object();
  w.key("regrow");
  write_tile_amounts(w, x.regrow);
  w.field("growing", x.growing);
  w.end_object();
}

// Writes the keys in the order of MASTER_KEYS and of the table in read_master_state; nothing
// checks this order at compile time.
void write_master_state(json::Writer& w, const MasterState& m) {
  w.begin_object();
  w.field("side", m.side);
  w.key("owner");
  // A team outside the six named sides has no name: it is stored as none.
  if (m.owner && *m.owner < SIDE_COUNT) {
    // The range test above guarantees that the cast gives one of the named sides. An owner
    // numbered 9 takes the other branch instead, and read_owner later gives back no owner, so the
    // number itself is not kept.
    write_side(w, static_cast<Side>(*m.owner));
  } else {
    w.null_value();
  }
  w.key("core");
  write_tile_pos(w, m.core);
  w.field("core_hp", m.core_hp);
  w.field("gold", m.gold);
  w.field("wood", m.wood);
  w.field("mana", m.mana);
  w.field("payday", m.payday);
  w.field("payday_warned", m.payday_warned);
  w.field("hand", m.hand);
  w.field("flag", m.flag);
  w.field("reserve", m.reserve);
  w.key("incoming");
  // The counterpart of read_income: source, amount and tile in fixed positions.
  write_list(w, std::span<const Income>(m.incoming), [](json::Writer& o, const Income& in) {
    o.begin_array();
    o.uint_value(in.source);
    o.f32_value(in.amount);
    // Goes through the optional form so that a missing tile still fills the third slot, as null;
    // leaving it out would shorten the array to two values and break the read.
    json::write_json(o, in.tile);
    o.end_array();
  });
  w.field("training_bill", m.training_bill);
  w.field("counts", m.counts);
  // This call, write_gear_stock and write_talents write their own keys, so no key() may come
  // before them. They must also stay in place to keep the key order.
  write_room_level(w, m.room_level);
  write_gear_stock(w, m.gear_stock);
  w.field("gear_work", m.gear_work);
  w.key("guard_marks");
  write_tile_index_list(w, m.guard_marks);
  w.key("attack_marks");
  write_tile_index_list(w, m.attack_marks);
  w.field("springs", m.springs);
  w.field("known", m.known);
  w.field("researchable", m.researchable);
  w.field("research", m.research);
  w.field("forge_work", m.forge_work);
  w.field("rune_free", m.rune_free);
  w.field("rune_final", m.rune_final);
  w.field("rune_next", m.rune_next);
  w.field("portal_timer", m.portal_timer);
  w.field("punch_ready", m.punch_ready);
  write_talents(w, m.talents);
  w.end_object();
}

// Each level goes out as a number through uint_value. The function adds a member, so the caller
// must have an object open and no key pending.
void write_room_level(json::Writer& w, std::span<const std::uint8_t> levels) {
  w.key("room_level");
  write_list(w, levels, [](json::Writer& o, std::uint8_t v) { o.uint_value(v); });
}

void write_gear_stock(json::Writer& w, std::span<const std::uint16_t> stock) {
  w.key("gear_stock");
  write_list(w, stock, [](json::Writer& o, std::uint16_t v) { o.uint_value(v); });
}

// Unlike read_talents, which reads only the value, this writes the key as well, so it cannot serve
// as the element writer of a list.
void write_talents(json::Writer& w, const Talents& t) {
  w.key("talents");
  w.begin_object();
  w.field("xp", t.xp);
  w.field("lv", t.lv);
  w.end_object();
}

// Writes the whole list under its key, with [] for an empty hall; the value has the form that
// read_fallen_list reads.
void write_hall(json::Writer& w, std::span<const Fallen> hall) {
  w.key("hall");
  write_list(w, hall, write_fallen);
}

}  // namespace vt
