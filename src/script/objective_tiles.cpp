#include "script/objective_tiles.h"

#include <algorithm>
#include <unordered_set>
#include <variant>

#include "map/map.h"
#include "script/names.h"
#include "script/state.h"
#include "script/zones.h"

namespace vt {

namespace {

bool sets_objective(const TriggerDoc& trigger) {
  return any_statement_in(trigger.script, [](const Block& b) { return std::holds_alternative<blk::Objective>(b.b); });
}

bool waits(const ScriptState& s, std::size_t i) {
  return i < s.enabled.size() && s.enabled[i] && !(i < s.done.size() && s.done[i]);
}

// The triggers that watch a zone being dug or claimed and set an objective, with their
// zones, once for the state's scripts and the map's size.
void find_markers(const ScriptState& s, std::size_t map_tiles, ObjectiveCache& c) {
  const std::vector<TriggerDoc>& triggers = s.scripts.triggers;
  if (c.classified && c.triggers_at == triggers.data() && c.trigger_count == triggers.size() &&
      c.zones_at == s.zones.data() && c.zone_count == s.zones.size() && c.map_tiles == map_tiles)
    return;
  c = ObjectiveCache{};
  c.classified = true;
  c.triggers_at = triggers.data(), c.trigger_count = triggers.size();
  c.zones_at = s.zones.data(), c.zone_count = s.zones.size();
  c.map_tiles = map_tiles;
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    const auto* dug = std::get_if<trig::ZoneDug>(&triggers[i].kind.t);
    const auto* claimed = std::get_if<trig::ZoneClaimed>(&triggers[i].kind.t);
    if ((!dug && !claimed) || !sets_objective(triggers[i])) continue;
    ScriptWork unpaid;  // drawing only: nothing of the world's budget
    if (const ZoneDoc* zone = script_zone(s, dug ? dug->zone : claimed->zone, unpaid))
      c.markers.push_back({i, zone, dug != nullptr});
  }
}

// The tiles of the waiting markers' zones, each zone walked once for each test however
// many triggers watch it, and each tile kept once for each test.
void list_candidates(ObjectiveCache& c) {
  c.candidates.clear();
  c.tests_of_tile.assign(c.map_tiles, 0);
  std::unordered_set<const ZoneDoc*> walked[2];
  for (std::size_t k = 0; k < c.markers.size(); ++k) {
    const ObjectiveCache::Marker& m = c.markers[k];
    if (!c.waiting[k] || !walked[m.dig].insert(m.zone).second) continue;
    list_zone_tiles(*m.zone, c.zone_list);
    const std::uint8_t test = m.dig ? 1 : 2, other = m.dig ? 2 : 1;
    for (const std::uint64_t t : c.zone_list) {
      if (t >= c.map_tiles || (c.tests_of_tile[t] & test)) continue;
      c.candidates.push_back(t << 2 | (m.dig ? 1u : 0u) | ((c.tests_of_tile[t] & other) ? 2u : 0u));
      c.tests_of_tile[t] |= test;
    }
  }
  c.tests_of_tile = {};
  c.zone_list = {};
  c.waited = c.waiting;
  c.listed = true;
}

}  // namespace

const std::vector<std::uint64_t>& objective_tiles(const Game& game) {
  static const std::vector<std::uint64_t> none;
  if (!game.script || !game.objective) return none;
  const ScriptState& s = *game.script;
  ObjectiveCache& c = s.objective_tiles;
  find_markers(s, game.map.t.size(), c);
  c.waiting.resize(c.markers.size());
  for (std::size_t k = 0; k < c.markers.size(); ++k) c.waiting[k] = waits(s, c.markers[k].trigger);
  if (!c.listed || c.waiting != c.waited) list_candidates(c);

  // The world changes every step: each candidate is looked at again.
  c.shown.clear();
  const auto still_to_do = [&](const Tile& tile, bool dig) {
    return dig ? kind_in(SOLID_KINDS, tile.k) : tile.o != Side::Player;
  };
  for (const std::uint64_t entry : c.candidates) {
    const std::uint64_t t = entry >> 2;
    const bool dig = entry & 1, came_first_under_other = entry & 2;
    const Tile& tile = game.map.t[t];
    // A tile both tests want is shown where it came first.
    if (still_to_do(tile, dig) && !(came_first_under_other && still_to_do(tile, !dig))) c.shown.push_back(t);
  }
  return c.shown;
}

}  // namespace vt
