#include "script/objective_tiles.h"

#include <algorithm>
#include <variant>

#include "map/map.h"
#include "script/names.h"
#include "script/state.h"
#include "script/zones.h"

namespace vt {
namespace objective_marks {  // named: its helpers stay inside it in a unity batch

using MarkedZone = ObjectiveCache::MarkedZone;

// What each kind of work costs, in units of about two nanoseconds (measured with
// bench_ui's BM_FrameObjectiveTilesShapes on a 256 x 256 map).
// A statement looked at while finding a trigger's Objective, or a list left.
constexpr std::uint64_t STATEMENT_WORK = 5;
// Looking a zone's name up in the index of a mission with tens of thousands of zones
// misses the caches, and keeping the marker and its zone: about a third of a
// microsecond, beyond its hashing.
constexpr std::uint64_t ZONE_LOOKUP_WORK = 160;
// A place a zone's listing looked at, by shape: a line's sample is a division and two
// roundings; a tile list's entry, a circle's test or a rectangle's side a comparison.
constexpr std::uint64_t LINE_LOOK_WORK = 3;
constexpr std::uint64_t PLACE_LOOK_WORK = 1;
// A run counted: a mark at each end, anywhere on the map.
constexpr std::uint64_t RUN_WORK = 2;
// Adding the counts up over the map and listing the covered tiles, a unit a tile.
constexpr std::uint64_t RECOUNT_TILES_PER_WORK = 1;
// Entries cleared or written in a row cost a unit for every eight.
constexpr std::uint64_t FILLED_PER_WORK = 8;

bool waits(const ScriptState& s, std::size_t i) {
  return i < s.enabled.size() && s.enabled[i] && !(i < s.done.size() && s.done[i]);
}

std::uint64_t look_work(const ZoneDoc& zone) { return zone.shape == "line" ? LINE_LOOK_WORK : PLACE_LOOK_WORK; }

// A zone whose count of waiting markers now asks for the other of counted or not goes
// to the switched ones, unless it is there already.
void note_switch(ObjectiveCache& c, std::uint32_t z) {
  MarkedZone& mz = c.zones[z];
  if ((mz.waiting > 0) != mz.counted && !mz.switched) {
    mz.switched = true;
    c.switched.push_back(z);
  }
}

// Starts over when the lists or the map are others than those the cache was made for.
void begin(const ScriptState& s, std::size_t map_tiles, ObjectiveCache& c, std::uint64_t& work) {
  const std::vector<TriggerDoc>& triggers = s.scripts.triggers;
  if (c.began && c.triggers_at == triggers.data() && c.trigger_count == triggers.size() &&
      c.zones_at == s.zones.data() && c.zone_count == s.zones.size() && c.map_tiles == map_tiles)
    return;
  c = ObjectiveCache{};
  c.began = true;
  c.triggers_at = triggers.data(), c.trigger_count = triggers.size();
  c.zones_at = s.zones.data(), c.zone_count = s.zones.size();
  c.map_tiles = map_tiles;
  for (int test = 0; test < 2; ++test) {
    c.steps[test].assign(map_tiles + 1, 0);
    c.zone_of[test].assign(s.zones.size(), 0);
  }
  work += 2 * (map_tiles + 1 + s.zones.size()) / FILLED_PER_WORK;
}

// The markers whose flags changed since the last frame: their zones' counts of waiting
// markers follow, and a zone that now asks for the other is switched.
void follow_flags(const ScriptState& s, ObjectiveCache& c) {
  for (ObjectiveCache::Marker& m : c.markers) {
    const bool now = waits(s, m.trigger);
    if (now == m.waits) continue;
    m.waits = now;
    c.zones[m.zone].waiting += now ? 1 : static_cast<std::uint32_t>(-1);
    note_switch(c, m.zone);
  }
}

enum class Counting { Idle, Blocked };

// Adds or takes away zones until the share is spent (or the next zone's listing does
// not fit in what is left of it): the switched zones first, then (unless
// `switched_only`) the zones not yet looked at, in the order they were found.
Counting go_on_counting(ObjectiveCache& c, std::uint64_t& work, bool& recount, bool switched_only) {
  while (work < OBJECTIVE_FRAME_WORK) {
    if (c.open) {
      if (!recount) recount = true, work += c.map_tiles / RECOUNT_TILES_PER_WORK;
      std::vector<std::uint32_t>& steps = c.steps[c.zones[c.open - 1].dig];
      const std::uint32_t by = c.adding ? 1u : static_cast<std::uint32_t>(-1);
      for (; c.run_at < c.runs.size() && work < OBJECTIVE_FRAME_WORK; ++c.run_at, work += RUN_WORK) {
        const ZoneRun& run = c.runs[c.run_at];
        if (run.first >= c.map_tiles) continue;
        steps[run.first] += by;
        steps[std::min<std::uint64_t>(run.last, c.map_tiles - 1) + 1] -= by;
      }
      if (c.run_at == c.runs.size()) c.open = 0;
      continue;
    }
    std::uint32_t z = 0;
    const bool from_switched = !c.switched.empty();
    if (from_switched) {
      z = c.switched.front();
      c.switched.pop_front();
      c.zones[z].switched = false;
    } else if (!switched_only && c.added < c.zones.size()) {
      z = static_cast<std::uint32_t>(c.added++);
    } else {
      return Counting::Idle;
    }
    ++work;
    MarkedZone& mz = c.zones[z];
    const bool want = mz.waiting > 0;
    if (want == mz.counted) continue;
    // One zone always fits in a frame's share: a listing begins in a share that holds
    // what it is thought to cost, or in a share not yet begun.
    const std::uint64_t cost =
        zone_runs_work(*mz.zone) * look_work(*mz.zone) + (recount ? 0 : c.map_tiles / RECOUNT_TILES_PER_WORK);
    if (work > 1 && work + cost > OBJECTIVE_FRAME_WORK) {
      if (from_switched) {
        mz.switched = true;
        c.switched.push_front(z);
      } else {
        --c.added;
      }
      return Counting::Blocked;
    }
    work += list_zone_runs(*mz.zone, c.runs) * look_work(*mz.zone);
    mz.counted = want;
    c.open = z + 1, c.adding = want, c.run_at = 0;
  }
  return Counting::Idle;
}

// Looks at triggers, in their order, until the share is spent or every one is looked
// at: a trigger that watches a zone being dug or claimed marks it when a statement of
// its script sets an objective. Its script is walked a statement at a time, so a share
// may end inside it.
void find_markers(const ScriptState& s, ObjectiveCache& c, std::uint64_t& work) {
  const std::vector<TriggerDoc>& triggers = s.scripts.triggers;
  ScriptWork unpaid;  // drawing only: nothing of the world's budget
  while (c.classified < triggers.size() && work < OBJECTIVE_FRAME_WORK) {
    const TriggerDoc& trigger = triggers[c.classified];
    const auto* dug = std::get_if<trig::ZoneDug>(&trigger.kind.t);
    const auto* claimed = std::get_if<trig::ZoneClaimed>(&trigger.kind.t);
    if (!dug && !claimed) {
      ++c.classified, ++work;
      continue;
    }
    if (c.walk.empty()) c.walk.push_back({&trigger.script, 0});
    bool sets_objective = false;
    while (!c.walk.empty() && work < OBJECTIVE_FRAME_WORK) {
      work += STATEMENT_WORK;
      ObjectiveCache::Walk& at = c.walk.back();
      if (at.next == at.list->size()) {
        c.walk.pop_back();
        continue;
      }
      const Block& b = (*at.list)[at.next++];
      if (std::holds_alternative<blk::Objective>(b.b)) {
        sets_objective = true;
        break;
      }
      std::visit(
          [&](const auto& st) {
            if constexpr (requires { st.then; }) {
              c.walk.push_back({&st.els, 0});
              c.walk.push_back({&st.then, 0});
            } else if constexpr (requires { st.body; }) {
              c.walk.push_back({&st.body, 0});
            }
          },
          b.b);
    }
    if (!sets_objective && !c.walk.empty()) return;  // the share ended inside the script
    c.walk.clear();
    const std::size_t i = c.classified++;
    if (!sets_objective) continue;
    const std::string& name = dug ? dug->zone : claimed->zone;
    work += ZONE_LOOKUP_WORK + indexed_lookup_work(name.size());
    const ZoneDoc* zone = script_zone(s, name, unpaid);
    if (!zone) continue;
    std::uint32_t& entry = c.zone_of[dug != nullptr][static_cast<std::size_t>(zone - s.zones.data())];
    if (entry == 0) {
      c.zones.push_back({.zone = zone, .dig = dug != nullptr});
      entry = static_cast<std::uint32_t>(c.zones.size());
    }
    const std::uint32_t z = entry - 1;
    const bool now = waits(s, i);
    c.markers.push_back({.trigger = i, .zone = z, .waits = now});
    if (now) {
      ++c.zones[z].waiting;
      if (z < c.added) note_switch(c, z);  // a zone the first adding has passed already
    }
  }
}

// The counts added up over the map: every covered tile, with the tests it is covered by.
void recount(ObjectiveCache& c) {
  c.candidates.clear();
  std::uint32_t dig = 0, claim = 0;
  const std::uint32_t* dig_steps = c.steps[1].data();
  const std::uint32_t* claim_steps = c.steps[0].data();
  for (std::uint64_t t = 0; t < c.map_tiles; ++t) {
    dig += dig_steps[t], claim += claim_steps[t];
    if ((dig | claim) != 0) c.candidates.push_back(t << 2 | (dig != 0 ? 1u : 0u) | (claim != 0 ? 2u : 0u));
  }
}

}  // namespace objective_marks

const std::vector<std::uint64_t>& objective_tiles(const Game& game) {
  using namespace objective_marks;
  static const std::vector<std::uint64_t> none;
  if (!game.script || !game.objective) return none;
  const ScriptState& s = *game.script;
  ObjectiveCache& c = s.objective_tiles;
  std::uint64_t work = 0;
  begin(s, game.map.t.size(), c, work);
  follow_flags(s, c);
  // Switches first; then finding the markers, so that a marker switched while the
  // first adding goes on is known and goes first; then that adding.
  bool counts_changed = false;
  if (go_on_counting(c, work, counts_changed, true) == Counting::Idle) {
    find_markers(s, c, work);
    if (c.classified == c.trigger_count) go_on_counting(c, work, counts_changed, false);
  }
  if (counts_changed) recount(c);
  c.frame_work = work;

  // The world changes every step: each covered tile is looked at again.
  c.shown.clear();
  for (const std::uint64_t entry : c.candidates) {
    const std::uint64_t t = entry >> 2;
    const Tile& tile = game.map.t[t];
    if (((entry & 1) != 0 && kind_in(SOLID_KINDS, tile.k)) || ((entry & 2) != 0 && tile.o != Side::Player))
      c.shown.push_back(t);
  }
  c.frame_looks = c.candidates.size();
  return c.shown;
}

}  // namespace vt
