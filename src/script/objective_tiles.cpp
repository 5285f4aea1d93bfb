#include "script/objective_tiles.h"

#include <algorithm>
#include <variant>

#include "map/map.h"
#include "script/names.h"
#include "script/state.h"
#include "script/zones.h"

namespace vt {

// The most a zone's runs cost (a tile list of the most tiles a zone may list) fits in a
// frame's share, so every share gets on.
static_assert(OBJECTIVE_FRAME_WORK > 1 + ZONE_TILES_MAX);

void UntakenTiles::reset(std::size_t tiles) {
  if (next_.size() != tiles + 1) {
    next_.assign(tiles + 1, 0);
    stamp_.assign(tiles + 1, 0);
    generation_ = 0;
  }
  if (++generation_ == 0) {  // after 2^32 listings: the stamps could say "taken" again
    std::ranges::fill(stamp_, 0);
    generation_ = 1;
  }
}

std::uint64_t UntakenTiles::first_from(std::uint64_t t, std::uint64_t& looks, std::uint64_t most) {
  std::uint64_t end = t;
  for (std::uint64_t walked = 0; taken(end) && walked < most; ++walked) end = next_[end], ++looks;
  while (t != end && taken(t)) {
    const std::uint64_t next = next_[t];
    next_[t] = static_cast<std::uint32_t>(end);
    t = next, ++looks;
  }
  return end;
}

namespace {

using Listing = ObjectiveCache::Listing;

bool waits(const ScriptState& s, std::size_t i) {
  return i < s.enabled.size() && s.enabled[i] && !(i < s.done.size() && s.done[i]);
}

// Looking a zone's name up in the index of a mission with tens of thousands of zones
// misses the caches: about a tenth of a microsecond (measured), beyond its hashing.
constexpr std::uint64_t ZONE_LOOKUP_WORK = 64;

// The triggers that watch a zone being dug or claimed and set an objective, with their
// zones, once for the state's scripts and the map's size, a frame's share at a time.
// A share ends after the trigger that reaches it (a trigger's script is looked at whole).
void find_markers(const ScriptState& s, std::size_t map_tiles, ObjectiveCache& c, std::uint64_t& work) {
  const std::vector<TriggerDoc>& triggers = s.scripts.triggers;
  if (!c.began || c.triggers_at != triggers.data() || c.trigger_count != triggers.size() ||
      c.zones_at != s.zones.data() || c.zone_count != s.zones.size() || c.map_tiles != map_tiles) {
    c = ObjectiveCache{};
    c.began = true;
    c.triggers_at = triggers.data(), c.trigger_count = triggers.size();
    c.zones_at = s.zones.data(), c.zone_count = s.zones.size();
    c.map_tiles = map_tiles;
  }
  if (c.classified == triggers.size()) return;
  ScriptWork unpaid;  // drawing only: nothing of the world's budget
  while (c.classified < triggers.size() && work < OBJECTIVE_FRAME_WORK) {
    const std::size_t i = c.classified++;
    ++work;
    const auto* dug = std::get_if<trig::ZoneDug>(&triggers[i].kind.t);
    const auto* claimed = std::get_if<trig::ZoneClaimed>(&triggers[i].kind.t);
    if (!dug && !claimed) continue;
    const bool sets_objective = any_statement_in(triggers[i].script, [&](const Block& b) {
      ++work;
      return std::holds_alternative<blk::Objective>(b.b);
    });
    if (!sets_objective) continue;
    const std::string& name = dug ? dug->zone : claimed->zone;
    work += ZONE_LOOKUP_WORK + indexed_lookup_work(name.size());
    if (const ZoneDoc* zone = script_zone(s, name, unpaid)) c.markers.push_back({i, zone, dug != nullptr});
  }
}

// Entries cleared or written in a row cost a unit for every eight.
constexpr std::uint64_t FILLED_PER_WORK = 8;

// What beginning a listing writes: its note of the zones walked (the first time), and
// its untaken tiles.
std::uint64_t begin_work(const ObjectiveCache& c) {
  const Listing& l = c.listing;
  std::uint64_t written = l.number == UINT32_MAX || l.number == 0 ? 2 * c.zone_count : 0;
  for (const UntakenTiles& untaken : l.untaken) written += untaken.reset_writes(c.map_tiles);
  return written / FILLED_PER_WORK;
}

void begin_listing(ObjectiveCache& c) {
  Listing& l = c.listing;
  l.running = true;
  l.waiting = c.waiting;
  l.marker = 0;
  l.open = false;
  l.candidates.clear();
  if (++l.number == 0) l.number = 1;  // 0 means "never walked"
  if (l.number == 1)  // the first listing, or the first after 2^32 of them
    for (std::vector<std::uint32_t>& walked : l.zone_walked) walked.assign(c.zone_count, 0);
  for (UntakenTiles& untaken : l.untaken) untaken.reset(c.map_tiles);
}

// Goes on with the listing until the frame's share is spent: the tiles of the waiting
// markers' zones, each zone walked once for each test however many triggers watch it,
// each tile kept once for each test. A zone's runs are listed only when the share still
// holds what listing them costs (or nothing is spent yet: one zone always fits).
void go_on_listing(ObjectiveCache& c, std::uint64_t& work) {
  Listing& l = c.listing;
  while (work < OBJECTIVE_FRAME_WORK) {
    if (!l.open) {
      if (l.marker == c.markers.size()) {
        std::swap(c.candidates, l.candidates);
        c.waited = l.waiting;
        c.listed = true;
        l.running = false;
        return;
      }
      const ObjectiveCache::Marker& m = c.markers[l.marker];
      std::uint32_t& walked = l.zone_walked[m.dig][static_cast<std::size_t>(m.zone - static_cast<const ZoneDoc*>(c.zones_at))];
      if (!l.waiting[l.marker] || walked == l.number) {
        ++l.marker, ++work;
        continue;
      }
      const std::uint64_t cost = 1 + zone_runs_work(*m.zone);
      if (work > 0 && work + cost > OBJECTIVE_FRAME_WORK) return;
      work += cost;
      walked = l.number;
      list_zone_runs(*m.zone, l.runs);
      l.open = true, l.dig = m.dig, l.run = 0, l.at = l.runs.empty() ? 0 : l.runs[0].first;
      ++l.marker;
      continue;
    }
    ++work;
    if (l.run == l.runs.size()) {
      l.open = false;
      continue;
    }
    const std::uint64_t last = std::min<std::uint64_t>(l.runs[l.run].last, c.map_tiles - 1);
    // Half of what is left: shortening the path walked costs as much again.
    const std::uint64_t t =
        l.at < c.map_tiles ? l.untaken[l.dig].first_from(l.at, work, (OBJECTIVE_FRAME_WORK - work) / 2) : c.map_tiles;
    if (t <= last && l.untaken[l.dig].taken(t)) {  // the share ran out on the way: go on from there
      l.at = t;
      return;
    }
    if (t > last) {
      if (++l.run < l.runs.size()) l.at = l.runs[l.run].first;
      continue;
    }
    // The stretch of untaken tiles from t, a unit a tile, as far as the share reaches.
    UntakenTiles& mine = l.untaken[l.dig];
    const UntakenTiles& other = l.untaken[!l.dig];
    const std::uint64_t test = l.dig ? 1u : 0u;
    std::uint64_t at = t;
    for (; at <= last && !mine.taken(at) && work < OBJECTIVE_FRAME_WORK; ++at, ++work) {
      l.candidates.push_back(at << 2 | test | (other.taken(at) ? 2u : 0u));
      mine.take(at);
    }
    l.at = at;
  }
}

}  // namespace

const std::vector<std::uint64_t>& objective_tiles(const Game& game) {
  static const std::vector<std::uint64_t> none;
  if (!game.script || !game.objective) return none;
  const ScriptState& s = *game.script;
  ObjectiveCache& c = s.objective_tiles;
  std::uint64_t work = 0;
  find_markers(s, game.map.t.size(), c, work);
  if (c.classified == c.trigger_count && c.map_tiles > 0) {
    c.waiting.resize(c.markers.size());
    for (std::size_t k = 0; k < c.markers.size(); ++k) c.waiting[k] = waits(s, c.markers[k].trigger);
    // A listing begins within the frame's share, or alone in a frame.
    if (!c.listing.running && (!c.listed || c.waiting != c.waited)) {
      const std::uint64_t cost = begin_work(c);
      if (work == 0 || work + cost <= OBJECTIVE_FRAME_WORK) begin_listing(c), work += cost;
    }
    if (c.listing.running) go_on_listing(c, work);
  }
  c.frame_work = work;

  // The world changes every step: each candidate of the last whole listing is looked at again.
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
  c.frame_looks = c.candidates.size();
  return c.shown;
}

}  // namespace vt
