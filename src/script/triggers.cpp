#include "script/triggers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "game/world.h"
#include "script/words.h"
#include "script/zones.h"

namespace vt {

namespace {

// Present: alive and not captive (a unit in a hand is present). Counted: present and
// not in a hand; the zone and line kinds look at counted units only.
bool present(const Ent& u) { return u.alive && u.captive == 0; }
bool counted(const Ent& u) { return present(u) && !u.held; }

EventInfo unit_event(const Ent& u) { return {u.kind, std::pair{u.x, u.y}}; }

// A sorted copy of ids for membership tests; the lists compared here may hold
// hundreds of units, and every trigger compares them on every run.
// Lists built from the unit list are sorted already (units come in id order).
std::vector<std::uint32_t> sorted_ids(std::vector<std::uint32_t> ids) {
  if (!std::is_sorted(ids.begin(), ids.end())) std::sort(ids.begin(), ids.end());
  return ids;
}
bool has_id(const std::vector<std::uint32_t>& sorted, std::uint32_t id) {
  return std::binary_search(sorted.begin(), sorted.end(), id);
}

// Finds ids in a list sorted by id when they are asked in rising order, as a walk over
// the unit list asks them: each answer starts from the last, so the walk costs the
// length of both lists instead of a search per unit. An id below the last one asked
// (a unit list out of order) is searched for from the start.
template <class Entry, class IdOf>
class RisingIdFinder {
 public:
  RisingIdFinder(const std::vector<Entry>& sorted, IdOf id_of) : list_(sorted), id_of_(id_of) {}
  // The first entry with `id`, or null.
  const Entry* find(std::uint32_t id) {
    if (id < last_) {
      at_ = static_cast<std::size_t>(std::lower_bound(list_.begin(), list_.end(), id, [&](const Entry& e, std::uint32_t v) {
                                       return id_of_(e) < v;
                                     }) - list_.begin());
    } else {
      while (at_ < list_.size() && id_of_(list_[at_]) < id) ++at_;
    }
    last_ = id;
    return at_ < list_.size() && id_of_(list_[at_]) == id ? &list_[at_] : nullptr;
  }

 private:
  const std::vector<Entry>& list_;
  IdOf id_of_;
  std::size_t at_ = 0;
  std::uint32_t last_ = 0;
};

// What changed in the world since the previous snapshot.
struct WorldChanges {
  std::vector<const Seen*> dead;  // remembered units no longer present
  // The spawn names of the dead units, by id: the name list may be long, and every
  // UnitDies trigger with a name looks each dead unit up in it.
  std::vector<std::pair<std::uint32_t, const std::string*>> dead_names;
  std::vector<bool> fallen;       // hero flags of remembered towers that are gone
  std::vector<std::size_t> grown; // room kinds whose player tile count rose
  std::uint64_t known_now = 0;

  bool named(std::uint32_t id, const std::string& name) const {
    auto at = std::lower_bound(dead_names.begin(), dead_names.end(), id,
                               [](const auto& e, std::uint32_t v) { return e.first < v; });
    for (; at != dead_names.end() && at->first == id; ++at)
      if (*at->second == name) return true;
    return false;
  }
};

std::uint64_t known_count(const Game& game) {
  return static_cast<std::uint64_t>(std::count(game.known.begin(), game.known.end(), true));
}

// Two units for each unit present and each remembered: the present ones are sorted by
// id and each remembered one is looked up among them (measured against a zone's tile).
WorldChanges world_changes(const Game& game, const ScriptState& state, ScriptWork& work) {
  work.charge(2 * (game.ents.size() + state.alive.size()) + state.names.size() + game.towers.size() +
              state.towers.size() + game.counts.size() + game.known.size() / 64 + 1);
  WorldChanges c;
  std::vector<std::uint32_t> now;
  for (const Ent& u : game.ents)
    if (present(u)) now.push_back(u.id);
  now = sorted_ids(std::move(now));
  std::vector<std::uint32_t> dead_ids;
  for (const Seen& s : state.alive)
    if (!has_id(now, s.id)) c.dead.push_back(&s), dead_ids.push_back(s.id);
  if (!c.dead.empty()) {
    dead_ids = sorted_ids(std::move(dead_ids));
    for (const auto& [name, id] : state.names)
      if (has_id(dead_ids, id)) c.dead_names.push_back({id, &name});
    std::stable_sort(c.dead_names.begin(), c.dead_names.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  std::vector<std::uint32_t> towers;
  for (const Tower& t : game.towers) towers.push_back(t.id);
  towers = sorted_ids(std::move(towers));
  for (const auto& [id, hero] : state.towers)
    if (!has_id(towers, id)) c.fallen.push_back(hero);

  for (std::size_t k = 0; k < game.counts.size(); ++k) {
    const std::uint64_t before = k < state.rooms.size() ? state.rooms[k] : 0;
    if (game.counts[k] > before) c.grown.push_back(k);
  }
  c.known_now = known_count(game);
  return c;
}

// Units by id for the firings of a run. The unit list is normally in id order and then
// searched; a unit that is gone would make find_unit walk the whole list, once for every
// unit that left a zone. A list out of order (an edited save) is indexed once instead.
// Looked at only when a firing needs it, and paid for then.
class UnitsById {
 public:
  explicit UnitsById(const Game& game) : game_(game) {}
  const Ent* find(std::uint32_t id, ScriptWork& work) {
    if (!checked_) {
      checked_ = true;
      const auto by_id = [](const Ent& a, const Ent& b) { return a.id < b.id; };
      work.charge(game_.ents.size());
      if (!std::is_sorted(game_.ents.begin(), game_.ents.end(), by_id)) {
        work.charge(2 * game_.ents.size());
        for (const Ent& u : game_.ents) index_.push_back({u.id, &u});
        // Stable: of two units with one id, the first in the list is found, as find_unit does.
        std::ranges::stable_sort(index_, {}, &std::pair<std::uint32_t, const Ent*>::first);
      }
    }
    if (index_.empty()) {
      const auto it = std::lower_bound(game_.ents.begin(), game_.ents.end(), id,
                                       [](const Ent& u, std::uint32_t wanted) { return u.id < wanted; });
      return it != game_.ents.end() && it->id == id ? &*it : nullptr;
    }
    const auto it = std::ranges::lower_bound(index_, id, {}, &std::pair<std::uint32_t, const Ent*>::first);
    return it != index_.end() && it->first == id ? it->second : nullptr;
  }

 private:
  const Game& game_;
  bool checked_ = false;
  std::vector<std::pair<std::uint32_t, const Ent*>> index_;
};

// The counted units that pass the trigger's filters and stand in the zone: two units of
// work each (the filters and the zone's test, measured against a tile's unit).
template <class Visit>
void for_units_in_zone(const Game& game, const ZoneDoc& zone, const UnitFilter& f, ScriptWork& work, Visit visit) {
  const ZonePoints points(zone, work);
  work.charge(2 * game.ents.size());
  for (const Ent& u : game.ents)
    if (counted(u) && f.matches(u) && points.contains(u.x, u.y)) visit(u);
}

std::vector<std::uint32_t> ids_in_zone(const Game& game, const ZoneDoc& zone, const UnitFilter& f, ScriptWork& work) {
  std::vector<std::uint32_t> ids;
  for_units_in_zone(game, zone, f, work, [&](const Ent& u) { ids.push_back(u.id); });
  return ids;
}

// The tiles of a zone that ZoneClaimed and ZoneDug count, counted once per measuring
// however many triggers watch the zone (the map does not change while they are measured).
struct ZoneTileCounts {
  double claimed = 0.0, solid = 0.0;
};
using TileCountCache = std::unordered_map<const ZoneDoc*, ZoneTileCounts>;

const ZoneTileCounts& zone_tile_counts(const Game& game, const ZoneDoc& zone, ScriptWork& work,
                                       TileCountCache& cache) {
  auto [it, added] = cache.try_emplace(&zone);
  if (added) {
    ZoneTileCounts& c = it->second;
    std::uint64_t tiles = 0;
    for_zone_tiles(zone, [&](std::uint64_t i) {
      ++tiles;
      if (i >= game.map.t.size()) return;
      const Tile& tile = game.map.t[i];
      if (tile.o == Side::Player) c.claimed += 1.0;
      if (kind_in(SOLID_KINDS, tile.k)) c.solid += 1.0;
    });
    // Two units a tile: the visit through the zone's walk and the two looks at the tile
    // cost about twice what a unit of the other kinds does (measured). The walk also
    // looks at the places it skips (a tile list's entries off the map).
    work.charge(2 * std::max(tiles, zone_walk_length(zone)));
  }
  return it->second;
}

// Looking at a trigger, whether measured or passed over: its record is read from a list
// of thousands, which costs about what two tiles of a zone do (measured).
constexpr std::uint64_t TRIGGER_LOOK_WORK = 2;

// The kinds whose memory (`last`, `inside`, `sides`) holds all they need: measured at a
// later run, they see the same changes, only later. The other kinds read what happened
// since the previous run (deaths, fallen towers, rooms, tools, events), which is gone at
// the next; they are measured at every run, and cost little (a look at each change).
bool can_wait(const TriggerKind& kind) {
  return std::visit(
      [](const auto& t) {
        using T = std::decay_t<decltype(t)>;
        return std::is_same_v<T, trig::ZoneEnter> || std::is_same_v<T, trig::ZoneLeave> ||
               std::is_same_v<T, trig::LineCross> || std::is_same_v<T, trig::ZoneClaimed> ||
               std::is_same_v<T, trig::ZoneDug> || std::is_same_v<T, trig::ZoneCount> ||
               std::is_same_v<T, trig::Value> || std::is_same_v<T, trig::Timer>;
      },
      kind.t);
}

template <class Kind>
UnitFilter filter_of(const Kind& t) {
  return unit_filter(t.side, t.kind);
}

struct Level {
  const Game& game;
  const ScriptState& state;
  ScriptWork& work;
  TileCountCache& counts;

  const ZoneDoc* zone(const std::string& name) const { return script_zone(state, name, work); }

  double operator()(const trig::ZoneClaimed& t) const {
    const ZoneDoc* z = zone(t.zone);
    return z ? zone_tile_counts(game, *z, work, counts).claimed : 0.0;
  }
  double operator()(const trig::ZoneDug& t) const {
    const ZoneDoc* z = zone(t.zone);
    return z ? zone_tile_counts(game, *z, work, counts).solid : 0.0;
  }
  double operator()(const trig::ZoneCount& t) const {
    double c = 0.0;
    if (const ZoneDoc* z = zone(t.zone)) for_units_in_zone(game, *z, filter_of(t), work, [&](const Ent&) { c += 1.0; });
    return compare_values(t.op, c, t.n) ? 1.0 : 0.0;
  }
  double operator()(const trig::Value& t) const {
    double v = 0.0;
    switch (value_source(t.what)) {
      case ValueSource::Var: {
        work.charge(name_lookup_work(t.var.size(), state.vars.size()));
        const auto it = state.vars.find(t.var);
        v = it == state.vars.end() ? 0.0 : it->second;
        break;
      }
      case ValueSource::Mana: v = game.mana; break;
      case ValueSource::Heroes:
        work.charge(game.ents.size());
        v = static_cast<double>(std::count_if(game.ents.begin(), game.ents.end(),
                                              [](const Ent& u) { return u.hero && present(u); }));
        break;
      case ValueSource::Creatures:
        work.charge(game.ents.size());
        v = static_cast<double>(count_own_creatures(game.ents));
        break;
      case ValueSource::Gold: v = game.gold; break;
    }
    return compare_values(t.op, v, t.n) ? 1.0 : 0.0;
  }
  template <class Other>
  double operator()(const Other&) const {
    return 0.0;
  }
};

double level_of(const Level& level, const TriggerDoc& trigger) { return std::visit(level, trigger.kind.t); }

// Whether a firing of trigger i now would start a thread: the trigger is on, and a
// `once` trigger has not started one (nor been listed in this run).
bool may_start(const ScriptState& state, std::size_t i) {
  if (i >= state.enabled.size() || !state.enabled[i]) return false;
  return !state.scripts.triggers[i].once || !(i < state.done.size() && state.done[i]);
}

struct Evaluation {
  const Game& game;
  ScriptState& state;
  const WorldChanges& changes;
  const Level& level;
  std::size_t i;
  std::vector<TriggerFiring>& out;
  UnitsById& units;
  // Whether this trigger's firings are listed, and how many more firings of the run are.
  bool listed;
  std::size_t& room;

  // A trigger with memory lists every firing of its measuring (it was measured only
  // with room left, and its firings are bounded by the units); an event trigger lists
  // what the room takes.
  void fire(EventInfo ev = {}) {
    level.work.charge(1);
    if (!listed || (room == 0 && !can_wait(state.scripts.triggers[i].kind))) return;
    out.push_back({i, std::move(ev)});
    if (room > 0) --room;
    if (state.scripts.triggers[i].once) listed = false;
  }
  ScriptWork& work() const { return level.work; }
  const ZoneDoc* zone(const std::string& name) const { return level.zone(name); }

  void operator()(const trig::ZoneEnter& t) {
    const ZoneDoc* zone = this->zone(t.zone);
    if (!zone || i >= state.inside.size()) return;
    // Two units a remembered unit: sorting them, then a look-up among them per unit inside.
    work().charge(2 * state.inside[i].size());
    const std::vector<std::uint32_t> before = sorted_ids(state.inside[i]);
    RisingIdFinder was_inside(before, [](std::uint32_t id) { return id; });
    std::vector<std::uint32_t> now;
    for_units_in_zone(game, *zone, filter_of(t), work(), [&](const Ent& u) {
      now.push_back(u.id);
      if (!was_inside.find(u.id)) fire(unit_event(u));
    });
    state.inside[i] = std::move(now);
  }

  void operator()(const trig::ZoneLeave& t) {
    const ZoneDoc* zone = this->zone(t.zone);
    if (!zone || i >= state.inside.size()) return;
    // Two units a remembered unit: the units inside now are sorted, and each remembered
    // one looked up among them.
    work().charge(2 * state.inside[i].size());
    std::vector<std::uint32_t> now = ids_in_zone(game, *zone, filter_of(t), work());
    const std::vector<std::uint32_t> now_sorted = sorted_ids(now);
    for (std::uint32_t id : state.inside[i]) {
      if (has_id(now_sorted, id)) continue;
      const Ent* u = units.find(id, work());
      fire(u ? unit_event(*u) : EventInfo{});
    }
    state.inside[i] = std::move(now);
  }

  // A unit crosses when the side of the line it stands on differs from the one it was
  // remembered on; only units within the segment's span (5 % beyond either end) are
  // remembered, so walking round an end fires nothing.
  void operator()(const trig::LineCross& t) {
    const ZoneDoc* zone = this->zone(t.zone);
    if (!zone || i >= state.sides.size()) return;
    // Two units a unit and a remembered side: the segment's test, and the remembered
    // sides sorted and searched (measured against a zone's tile).
    work().charge(2 * (game.ents.size() + state.sides[i].size()));
    std::vector<std::pair<std::uint32_t, std::int8_t>> now;
    if (zone->from && zone->to) {
      const float ax = zone->from->first + 0.5f, ay = zone->from->second + 0.5f;
      const float dx = zone->to->first + 0.5f - ax, dy = zone->to->second + 0.5f - ay;
      const float len2 = dx * dx + dy * dy;
      if (len2 > 0.0f) {
        auto before = state.sides[i];
        const auto by_id = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(before.begin(), before.end(), by_id)) std::stable_sort(before.begin(), before.end(), by_id);
        RisingIdFinder remembered(before, [](const auto& e) { return e.first; });
        const UnitFilter f = filter_of(t);
        for (const Ent& u : game.ents) {
          if (!counted(u) || !f.matches(u)) continue;
          const float rx = u.x - ax, ry = u.y - ay;
          const float along = (dx * rx + dy * ry) / len2;
          if (!(along >= -0.05f && along <= 1.05f)) continue;
          const std::int8_t side = dx * ry - dy * rx > 0.0f ? 1 : -1;
          const auto* was = remembered.find(u.id);
          if (was && was->second != side) fire(unit_event(u));
          now.push_back({u.id, side});
        }
      }
    }
    state.sides[i] = std::move(now);
  }

  // The state-like kinds fire when their level rises (or, for ZoneDug, falls).
  // A level still unmeasured (a set-up that waited for want of work) is only taken:
  // the set-up does not fire either.
  template <class Rises>
  void level_change(Rises rises) {
    if (i >= state.last.size()) return;
    const double v = level_of(level, state.scripts.triggers[i]);
    if (!std::isnan(state.last[i]) && rises(v, state.last[i])) fire();
    state.last[i] = v;
  }
  void operator()(const trig::ZoneClaimed&) {
    level_change([](double v, double last) { return v > last; });
  }
  void operator()(const trig::ZoneDug&) {
    level_change([](double v, double last) { return v < last; });
  }
  static bool turned_true(double v, double last) { return v > 0.5 && !(last > 0.5); }
  void operator()(const trig::ZoneCount&) { level_change(turned_true); }
  void operator()(const trig::Value&) { level_change(turned_true); }

  void operator()(const trig::Timer& t) {
    if (i >= state.last.size()) return;
    double& due = state.last[i];
    if (!(static_cast<double>(game.time) >= due)) return;
    fire();
    due = t.every ? due + timer_interval(t.secs) : std::numeric_limits<double>::infinity();
  }

  void operator()(const trig::UnitDies& t) {
    work().charge(changes.dead.size() * (t.name.empty() ? 1 : 2 + t.name.size() / NAME_BYTES_PER_WORK));
    const UnitFilter f = filter_of(t);
    for (const Seen* s : changes.dead) {
      if (!t.name.empty() && !changes.named(s->id, t.name)) continue;
      if (t.side >= 0 && t.side != s->side) continue;
      if (!f.any_kind && f.kind != static_cast<std::uint8_t>(s->kind)) continue;
      fire({s->kind, std::pair{s->x, s->y}});
    }
  }

  void operator()(const trig::TowerFalls& t) {
    work().charge(changes.fallen.size());
    for (bool hero : changes.fallen)
      if (t.side < 0 || (t.side == 1) == hero) fire();
  }

  void operator()(const trig::RoomBuilt& t) {
    for (std::size_t k : changes.grown)
      if (t.room.empty() || t.room == ROOM_WORDS[k]) fire();
  }

  void operator()(const trig::SpellCast& t) {
    work().charge(state.events.size());
    for (const ScriptEvent& e : state.events)
      if (e.kind == ScriptEventKind::Spell && (t.spell.empty() || t.spell == e.spell)) fire();
  }

  void operator()(const trig::Slap&) {
    work().charge(state.events.size());
    for (const ScriptEvent& e : state.events)
      if (e.kind == ScriptEventKind::Slap) fire();
  }

  void operator()(const trig::Research&) {
    if (changes.known_now > state.known) fire();
  }
};

}  // namespace

double timer_interval(double secs) { return std::isnan(secs) ? 0.1 : std::max(secs, 0.1); }

double trigger_level(const Game& game, const ScriptState& state, std::size_t i) {
  if (i >= state.scripts.triggers.size()) return 0.0;
  ScriptWork work;
  TileCountCache counts;
  return level_of(Level{game, state, work, counts}, state.scripts.triggers[i]);
}

std::vector<TriggerFiring> evaluate_triggers(const Game& game, ScriptState& state) {
  ScriptWork work;
  return evaluate_triggers(game, state, work);
}

std::vector<TriggerFiring> evaluate_triggers(const Game& game, ScriptState& state, ScriptWork& work) {
  const WorldChanges changes = world_changes(game, state, work);
  std::vector<TriggerFiring> out;
  TileCountCache counts;
  const Level level{game, state, work, counts};
  const std::vector<TriggerDoc>& triggers = state.scripts.triggers;
  const std::size_t n = triggers.size();
  const std::size_t first = state.measure_from < n ? static_cast<std::size_t>(state.measure_from) : 0;
  std::optional<std::size_t> waiting_from;
  std::size_t room = SCRIPT_THREAD_MAX;
  UnitsById units(game);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (first + k) % n;
    work.charge(TRIGGER_LOOK_WORK);
    const bool starts = may_start(state, i);
    const bool listed = room > 0 && starts;
    if (can_wait(triggers[i].kind)) {
      // One that could start a thread when no more can start waits too, and fires at
      // the next run: its memory holds the change until it is measured.
      if (!waiting_from && (work.used >= TRIGGER_WORK_SHARE || (starts && room == 0))) waiting_from = i;
      if (waiting_from) continue;
    } else if (!listed) {
      // What an event trigger sees keeps no memory: a look that can start nothing, or
      // one past the measuring share, would change nothing.
      continue;
    } else if (work.used >= TRIGGER_WORK_SHARE) {
      continue;
    }
    std::visit(Evaluation{game, state, changes, level, i, out, units, listed, room}, triggers[i].kind.t);
  }
  state.measure_from = waiting_from.value_or(0);
  // Begun at a waiting trigger, the firings come back in trigger order.
  if (first != 0)
    std::stable_sort(out.begin(), out.end(), [](const TriggerFiring& a, const TriggerFiring& b) { return a.trigger < b.trigger; });
  return out;
}

void snapshot_script_world(const Game& game, ScriptState& state, bool init) {
  ScriptWork work;
  snapshot_script_world(game, state, init, work);
}

// Three units a unit: its record copied, and the living sorted by id for the spawn names.
void snapshot_script_world(const Game& game, ScriptState& state, bool init, ScriptWork& work) {
  work.charge(3 * game.ents.size() + game.towers.size() + state.names.size() + game.known.size() / 64 + 1);
  state.alive.clear();
  for (const Ent& u : game.ents)
    if (present(u)) state.alive.push_back({u.id, u.kind, script_side(u), u.x, u.y});
  state.towers.clear();
  for (const Tower& t : game.towers) state.towers.push_back({t.id, t.hero});
  state.rooms.assign(game.counts.begin(), game.counts.end());
  state.known = known_count(game);
  std::vector<std::uint32_t> living;
  for (const Ent& u : game.ents)
    if (u.alive) living.push_back(u.id);
  living = sorted_ids(std::move(living));
  std::erase_if(state.names, [&](const auto& n) { return !has_id(living, n.second); });
  if (!init) return;
  // The reference levels; those the share of work does not reach stay unmeasured and
  // are taken when the triggers are first measured.
  TileCountCache counts;
  const Level level{game, state, work, counts};
  const std::size_t n = std::min(state.scripts.triggers.size(), state.last.size());
  std::optional<std::size_t> waiting_from;
  for (std::size_t i = 0; i < n; ++i) {
    work.charge(TRIGGER_LOOK_WORK);
    const auto* timer = std::get_if<trig::Timer>(&state.scripts.triggers[i].kind.t);
    if (timer) {
      state.last[i] = timer_interval(timer->secs);
    } else if (work.used < TRIGGER_WORK_SHARE) {
      state.last[i] = level_of(level, state.scripts.triggers[i]);
    } else if (!waiting_from) {
      waiting_from = i;
    }
  }
  state.measure_from = waiting_from.value_or(0);
}

}  // namespace vt
