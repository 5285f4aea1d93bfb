#include "script/objective_tiles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <variant>

#include "map/map.h"
#include "script/names.h"
#include "script/objective_work.h"
#include "script/state.h"
#include "script/zones.h"

namespace vt {

ObjectiveCache::ObjectiveCache() = default;
ObjectiveCache::~ObjectiveCache() = default;
ObjectiveCache::ObjectiveCache(const ObjectiveCache&) {}
ObjectiveCache::ObjectiveCache(ObjectiveCache&&) noexcept = default;
ObjectiveCache& ObjectiveCache::operator=(const ObjectiveCache&) {
  work.reset();
  return *this;
}
ObjectiveCache& ObjectiveCache::operator=(ObjectiveCache&&) noexcept = default;

namespace objective_marks {  // named: its helpers stay inside it in a unity batch

using MarkedZone = ObjectiveWork::MarkedZone;

// What each kind of work costs, in units of about two nanoseconds (measured with
// bench_objective_tiles on a 256 x 256 map).
// A statement looked at while finding a trigger's Objective, or a list left.
constexpr std::uint64_t STATEMENT_WORK = 5;
// Looking a zone's name up in the index of a mission with tens of thousands of zones
// misses the caches, and keeping the marker and its zone: with the look-ups of a few
// triggers read ahead together, about a sixth of a microsecond, beyond its hashing.
constexpr std::uint64_t ZONE_LOOKUP_WORK = 80;
// A place a zone's listing looked at: a tile list's entry or a rectangle's side is a
// comparison, and so is a circle's test (a row is counted as two of them, for its
// guess). A line's sample is a division and two roundings, four at a time; placed
// alone, finding where a run ends, it costs three times that.
constexpr std::uint64_t PLACE_LOOK_WORK = 1;
constexpr std::uint64_t CIRCLE_LOOK_WORK = 2;
constexpr std::uint64_t LINE_SAMPLES_PER_WORK = 1;
constexpr std::uint64_t LINE_RUN_LOOK_WORK = 3;
// A zone's run or block put into its edges.
constexpr std::uint64_t MERGES_PER_WORK = 2;
// An edge counted: a mark in its row, or at each end of its rows, anywhere on the map;
// a line's sample counted at its tile.
constexpr std::uint64_t EDGE_WORK = 1;
constexpr std::uint64_t SAMPLES_PER_WORK = 2;
// A tile of a changed row added up, and a tile looked at (its kind and owner read
// against its tests); a tile no zone covers passed in the turn of looks.
constexpr std::uint64_t ADD_UP_WORK = 2;
constexpr std::uint64_t TILE_LOOK_WORK = 3;
constexpr std::uint64_t PASSED_PER_WORK = 4;
// A marker's flags read.
constexpr std::uint64_t FLAG_WORK = 1;
// Entries cleared or written in a row cost a unit for every eight.
constexpr std::uint64_t FILLED_PER_WORK = 8;
// While the first adding goes on, its rows are added up every so many frames, so that
// the first zones show before the last are counted.
constexpr std::uint32_t ADD_UP_FRAMES = 8;

// A share always holds, beside the turns of looks, making the counts and the costliest
// listing (a tile list of the most entries): no job waits for ever.
static_assert(OBJECTIVE_TILE_LOOKS * TILE_LOOK_WORK + OBJECTIVE_FLAG_LOOKS * FLAG_WORK + 2 * MAX_MAP_TILES +
                  ZONE_TILES_MAX * PLACE_LOOK_WORK + ZONE_TILES_MAX / MERGES_PER_WORK <
              OBJECTIVE_FRAME_WORK);

bool waits(const ScriptState& s, std::size_t i) {
  return i < s.enabled.size() && s.enabled[i] && !(i < s.done.size() && s.done[i]);
}

std::uint64_t look_work(const ZoneDoc& zone) {
  if (zone.shape == "rect" || zone.shape == "tiles") return PLACE_LOOK_WORK;
  return zone.shape == "line" ? LINE_RUN_LOOK_WORK : CIRCLE_LOOK_WORK;
}

std::size_t map_tiles(const ObjectiveWork& c) { return c.width * c.height; }

// A zone whose count of waiting markers now asks for the other of counted or not goes
// to the switched ones, unless it is there already.
void note_switch(ObjectiveWork& c, std::uint32_t z) {
  MarkedZone& mz = c.zones[z];
  if ((mz.waiting > 0) != mz.counted && !mz.switched) {
    mz.switched = true;
    c.switched.push_back(z);
  }
}

// Starts over when the lists or the map are others than those the work was made for.
void begin(const ScriptState& s, std::size_t width, std::size_t height, ObjectiveWork& c, std::uint64_t& work) {
  const std::vector<TriggerDoc>& triggers = s.scripts.triggers;
  if (c.began && c.triggers_at == triggers.data() && c.trigger_count == triggers.size() &&
      c.zones_at == s.zones.data() && c.zone_count == s.zones.size() && c.width == width && c.height == height)
    return;
  c = ObjectiveWork{};
  c.began = true;
  c.triggers_at = triggers.data(), c.trigger_count = triggers.size();
  c.zones_at = s.zones.data(), c.zone_count = s.zones.size();
  c.width = width, c.height = height;
  for (int test = 0; test < 2; ++test) c.zone_of[test].assign(s.zones.size(), 0);
  work += 2 * s.zones.size() / FILLED_PER_WORK;
}

// The counts and the marks of the map, made when the first zone is counted: a mission
// whose triggers mark nothing keeps none.
std::uint64_t counts_work(const ObjectiveWork& c) {
  const std::size_t tiles = c.width * c.height;
  return c.tests.empty() ? (2 * (4 * tiles + 2 * (c.height + c.width + 1)) + tiles / 4) / FILLED_PER_WORK : 0;
}
void make_counts(ObjectiveWork& c, std::uint64_t& work) {
  const std::size_t width = c.width, height = c.height, tiles = width * height;
  work += counts_work(c);
  for (int test = 0; test < 2; ++test) {
    c.row_steps[test].assign(height * (width + 1), 0);
    c.block_steps[test].assign((height + 1) * (width + 1), 0);
    c.tile_counts[test].assign(tiles, 0);
    c.block_counts[test].assign(tiles, 0);
    c.column_sums[test].assign(width + 1, 0);
  }
  c.tests.assign(tiles, 0);
  c.showing.assign((tiles + 63) / 64, 0);
}

// Reads the flags of the next OBJECTIVE_FLAG_LOOKS markers, in turn: a marker begun or
// ceased to wait changes its zone's count of waiting markers, and a zone that now asks
// for the other is switched.
void read_flags(const ScriptState& s, ObjectiveWork& c, std::uint64_t& work) {
  const std::size_t n = std::min(OBJECTIVE_FLAG_LOOKS, c.markers.size());
  for (std::size_t k = 0; k < n; ++k) {
    if (c.flags_at >= c.markers.size()) c.flags_at = 0;
    ObjectiveWork::Marker& m = c.markers[c.flags_at++];
    const bool now = waits(s, m.trigger);
    if (now == m.waits) continue;
    m.waits = now;
    c.zones[m.zone].waiting += now ? 1 : static_cast<std::uint32_t>(-1);
    note_switch(c, m.zone);
  }
  work += n * FLAG_WORK;
}

// Whether the tile is still to dig or to claim as its tests ask, and that noted.
bool look(const Game& game, ObjectiveWork& c, std::size_t t) {
  const Tile& tile = game.map.t[t];
  const std::uint8_t tests = c.tests[t];
  const bool still = ((tests & 1) != 0 && kind_in(SOLID_KINDS, tile.k)) || ((tests & 2) != 0 && tile.o != Side::Player);
  const std::uint64_t bit = std::uint64_t{1} << (t % 64);
  c.showing[t / 64] = still ? c.showing[t / 64] | bit : c.showing[t / 64] & ~bit;
  return still;
}

// The next OBJECTIVE_TILE_LOOKS tiles of the map, in turn: the covered ones looked at.
void look_in_turn(const Game& game, ObjectiveWork& c, std::uint64_t& work) {
  const std::size_t tiles = c.tests.size(), n = std::min(OBJECTIVE_TILE_LOOKS, tiles);
  std::size_t covered = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (c.looks_at >= tiles) c.looks_at = 0;
    const std::size_t t = c.looks_at++;
    if (c.tests[t] != 0) look(game, c, t), ++covered;
  }
  work += covered * TILE_LOOK_WORK + (n - covered) / PASSED_PER_WORK;
  c.frame_looks = covered;
}

void rows_changed(ObjectiveWork& c, std::size_t first, std::size_t last) {
  if (!c.counts_changed()) c.changed_first = first, c.changed_last = last;
  c.changed_first = std::min(c.changed_first, first), c.changed_last = std::max(c.changed_last, last);
}

// Adds the open zone's samples and edges to its test's counts, or takes them away,
// until `limit`.
void count_open_zone(ObjectiveWork& c, std::uint64_t& work, std::uint64_t limit) {
  const bool dig = c.zones[c.open - 1].dig;
  const std::uint32_t by = c.adding ? 1u : static_cast<std::uint32_t>(-1);
  std::uint32_t* counts = c.tile_counts[dig].data();
  const std::size_t tiles = map_tiles(c);
  while (c.sample_at < c.samples.size() && work < limit) {
    const std::size_t end = std::min(c.samples.size(), c.sample_at + SAMPLES_PER_WORK * (limit - work));
    work += (end - c.sample_at + SAMPLES_PER_WORK - 1) / SAMPLES_PER_WORK;
    std::uint32_t lowest = static_cast<std::uint32_t>(-1), highest = 0;
    for (; c.sample_at < end; ++c.sample_at) {
      const std::uint32_t t = c.samples[c.sample_at];
      if (t >= tiles) continue;
      counts[t] += by;
      lowest = std::min(lowest, t), highest = std::max(highest, t);
    }
    if (lowest <= highest) rows_changed(c, lowest / c.width, highest / c.width);
  }
  const std::size_t stride = c.width + 1;
  std::uint32_t* rows = c.row_steps[dig].data();
  std::uint32_t* blocks = c.block_steps[dig].data();
  for (; c.edge_at < c.edges.size() && work < limit; ++c.edge_at, work += EDGE_WORK) {
    const ZoneEdge& e = c.edges[c.edge_at];
    if (e.x >= c.width || e.y0 >= c.height) continue;
    const std::size_t x = e.x, y0 = e.y0, y1 = std::min<std::size_t>(e.y1, c.height - 1) + 1;
    const std::uint32_t step = e.by < 0 ? 0u - by : by;
    if (y1 == y0 + 1) {
      rows[y0 * stride + x] += step;
    } else {
      blocks[y0 * stride + x] += step, blocks[y1 * stride + x] -= step;
    }
    rows_changed(c, y0, y1 - 1);
  }
  if (c.sample_at == c.samples.size() && c.edge_at == c.edges.size()) c.open = 0;
}

// Adds or takes away zones until `limit`, or until the next zone's listing does not fit
// in what is left of it (a listing fits in a share that has not begun): the switched
// zones first, then (unless `switched_only`) the zones not yet looked at, in the order
// they were found.
void go_on_counting(ObjectiveWork& c, std::uint64_t& work, std::uint64_t limit, bool switched_only) {
  while (work < limit) {
    if (c.open) {
      count_open_zone(c, work, limit);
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
      return;
    }
    ++work;
    MarkedZone& mz = c.zones[z];
    const bool want = mz.waiting > 0;
    if (want == mz.counted) continue;
    const bool line = mz.zone->shape == "line";
    const std::uint64_t looks = zone_runs_work(*mz.zone);
    const std::uint64_t cost = counts_work(c) + (line ? looks / LINE_SAMPLES_PER_WORK + 1
                                                      : looks * look_work(*mz.zone) + looks / MERGES_PER_WORK);
    if (work + cost > limit) {
      if (from_switched) {
        mz.switched = true;
        c.switched.push_front(z);
      } else {
        --c.added;
      }
      return;
    }
    c.switch_counted = c.switch_counted || from_switched;
    if (c.tests.empty()) make_counts(c, work);
    c.samples.clear();
    if (const std::optional<std::uint64_t> looks = list_zone_edges(*mz.zone, c.runs, c.blocks, c.edges)) {
      work += *looks * look_work(*mz.zone) + (c.runs.size() + c.blocks.size()) / MERGES_PER_WORK;
    } else {
      work += list_line_samples(*mz.zone, c.samples) / LINE_SAMPLES_PER_WORK;
    }
    mz.counted = want;
    c.open = z + 1, c.adding = want, c.edge_at = 0, c.sample_at = 0;
  }
}

// The zone a trigger watches being dug or claimed, and whether dug.
std::pair<const std::string*, bool> watched(const TriggerDoc& trigger) {
  if (const auto* dug = std::get_if<trig::ZoneDug>(&trigger.kind.t)) return {&dug->zone, true};
  if (const auto* claimed = std::get_if<trig::ZoneClaimed>(&trigger.kind.t)) return {&claimed->zone, false};
  return {nullptr, false};
}

// Looks the zones of the triggers found to mark one up, all at once (their look-ups
// read ahead together), and keeps their markers, in the triggers' order. A name the
// index lacks is no zone: drawing never indexes the list again, which a mission of
// tens of thousands of zones could not afford in a frame (the runs of the scripts do).
void keep_markers(const ScriptState& s, ObjectiveWork& c) {
  if (c.pending.empty()) return;
  std::array<std::string_view, ObjectiveWork::PENDING_MOST> names{};
  for (std::size_t k = 0; k < c.pending.size(); ++k) names[k] = *watched(s.scripts.triggers[c.pending[k]]).first;
  s.index.zones.read_ahead(s.zones, std::span<const std::string_view>(names.data(), c.pending.size()));
  ScriptWork unpaid;  // drawing only: nothing of the world's budget
  unpaid.zones_reindexed = true;
  for (const std::size_t i : c.pending) {
    const auto [name, dug] = watched(s.scripts.triggers[i]);
    const ZoneDoc* zone = script_zone(s, *name, unpaid);
    if (!zone) continue;
    std::uint32_t& entry = c.zone_of[dug][static_cast<std::size_t>(zone - s.zones.data())];
    if (entry == 0) {
      c.zones.push_back({.zone = zone, .dig = dug});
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
  c.pending.clear();
}

// Looks at triggers, in their order, until `limit` or every one is looked at: a trigger
// that watches a zone being dug or claimed marks it when a statement of its script sets
// an objective. Its script is walked a statement at a time, so a share may end inside it.
void find_markers(const ScriptState& s, ObjectiveWork& c, std::uint64_t& work, std::uint64_t limit) {
  const std::vector<TriggerDoc>& triggers = s.scripts.triggers;
  while (c.classified < triggers.size() && work < limit) {
    const TriggerDoc& trigger = triggers[c.classified];
    const std::string* name = watched(trigger).first;
    if (!name) {
      ++c.classified, ++work;
      continue;
    }
    if (c.walk.empty()) c.walk.push_back({&trigger.script, 0});
    bool sets_objective = false;
    while (!c.walk.empty() && work < limit) {
      work += STATEMENT_WORK;
      ObjectiveWork::Walk& at = c.walk.back();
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
    if (!sets_objective && !c.walk.empty()) break;  // the share ended inside the script
    c.walk.clear();
    const std::size_t i = c.classified++;
    if (!sets_objective) continue;
    work += ZONE_LOOKUP_WORK + indexed_lookup_work(name->size());
    c.pending.push_back(i);
    if (c.pending.size() == ObjectiveWork::PENDING_MOST) keep_markers(s, c);
  }
  keep_markers(s, c);
}

// Every trigger looked at, every zone counted as it should be as far as the flags were
// read.
bool nothing_to_add(const ObjectiveWork& c) {
  return c.classified == c.trigger_count && c.added == c.zones.size() && c.switched.empty() && c.open == 0;
}

// The changed rows are added up when the switched zones among them are all counted,
// when nothing else is left, or every few frames of the first adding.
bool adding_up_due(const ObjectiveWork& c) {
  return c.counts_changed() && ((c.switch_counted && c.switched.empty() && c.open == 0) || nothing_to_add(c) ||
                                c.frames_uncounted + 1 >= ADD_UP_FRAMES);
}

// Adds up the rows of the pass, in order, until `limit`: each tile's counts from its
// row's runs, the blocks above it and its own, and so its tests. A tile whose tests
// changed is looked at at once (or no longer shows).
void add_up(const Game& game, ObjectiveWork& c, std::uint64_t& work, std::uint64_t limit) {
  const std::size_t w = c.width, stride = w + 1;
  while (c.adding_up() && work < limit) {
    const std::size_t y = c.pass_at++;
    std::uint8_t* tests = c.tests.data() + y * w;
    c.row_tests.assign(tests, tests + w);
    for (int test = 0; test < 2; ++test) {
      std::uint32_t* columns = c.column_sums[test].data();
      if (y == c.pass_first) {
        // The sums down the columns above the row: the changes along the row above.
        const std::uint32_t* above = y == 0 ? nullptr : c.block_counts[test].data() + (y - 1) * w;
        for (std::size_t x = 0; x < w; ++x) columns[x] = above ? above[x] - (x ? above[x - 1] : 0u) : 0u;
      }
      const std::uint32_t* blocks = c.block_steps[test].data() + y * stride;
      const std::uint32_t* rows = c.row_steps[test].data() + y * stride;
      const std::uint32_t* own = c.tile_counts[test].data() + y * w;
      std::uint32_t* counted = c.block_counts[test].data() + y * w;
      const std::uint8_t bit = test ? 1 : 2;
      std::uint32_t from_blocks = 0, from_rows = 0;
      for (std::size_t x = 0; x < w; ++x) {
        columns[x] += blocks[x];
        from_blocks += columns[x], from_rows += rows[x];
        counted[x] = from_blocks;
        tests[x] = (from_blocks + from_rows + own[x]) != 0 ? tests[x] | bit : tests[x] & ~bit;
      }
    }
    // The tiles whose tests changed are looked at again.
    std::size_t looked = 0;
    for (std::size_t x = 0; x < w; ++x) {
      if (tests[x] == c.row_tests[x]) continue;
      const std::size_t t = y * w + x;
      if (tests[x] != 0) {
        look(game, c, t), ++looked;
      } else {
        c.showing[t / 64] &= ~(std::uint64_t{1} << (t % 64));
      }
    }
    work += w * ADD_UP_WORK + looked * TILE_LOOK_WORK;
  }
}

// Begins adding up the changed rows.
void begin_adding_up(ObjectiveWork& c) {
  c.pass_first = c.changed_first, c.pass_last = c.changed_last, c.pass_at = c.changed_first;
  c.changed_first = 1, c.changed_last = 0;
  c.frames_uncounted = 0, c.switch_counted = false;
}

}  // namespace objective_marks

const std::vector<std::uint64_t>& objective_tiles(const Game& game, std::size_t most) {
  using namespace objective_marks;
  static const std::vector<std::uint64_t> none;
  if (!game.script || !game.objective) return none;
  if (MAP_SIZE.w * MAP_SIZE.h != game.map.t.size()) return none;
  const ScriptState& s = *game.script;
  if (!s.objective_tiles.work) s.objective_tiles.work = std::make_unique<ObjectiveWork>();
  ObjectiveWork& c = *s.objective_tiles.work;
  std::uint64_t work = 0;
  begin(s, MAP_SIZE.w, MAP_SIZE.h, c, work);
  // What keeps the screen true comes first: a turn of the tiles' looks and of the
  // markers' flags.
  look_in_turn(game, c, work);
  read_flags(s, c, work);
  // Then, in the rest of the share: rows being added up go on to their end, with the
  // counts standing still meanwhile; switches; finding the markers, so that a marker
  // switched while the first adding goes on is known and goes first; then that adding;
  // and adding up when it is due.
  const std::uint64_t limit = OBJECTIVE_FRAME_WORK;
  while (work < limit) {
    if (c.adding_up()) {
      add_up(game, c, work, limit);
      continue;
    }
    if (adding_up_due(c)) {
      begin_adding_up(c);
      continue;
    }
    const std::uint64_t before = work;
    go_on_counting(c, work, limit, true);
    if (c.switched.empty() && !c.open) {
      find_markers(s, c, work, limit);
      if (c.classified == c.trigger_count) go_on_counting(c, work, limit, false);
    }
    if (work == before || !adding_up_due(c)) break;
  }
  if (c.counts_changed()) ++c.frames_uncounted;

  c.shown.clear();
  for (std::size_t word = 0; word < c.showing.size() && c.shown.size() < most; ++word)
    for (std::uint64_t bits = c.showing[word]; bits != 0 && c.shown.size() < most; bits &= bits - 1)
      c.shown.push_back(word * 64 + static_cast<std::uint64_t>(std::countr_zero(bits)));
  c.frame_work = work;
  return c.shown;
}

bool objective_tiles_settled(const Game& game) {
  using namespace objective_marks;
  if (!game.script || !game.script->objective_tiles.work) return !game.script;
  const ObjectiveWork& c = *game.script->objective_tiles.work;
  return nothing_to_add(c) && !c.counts_changed() && !c.adding_up() &&
         std::ranges::all_of(c.markers, [&](const ObjectiveWork::Marker& m) { return m.waits == waits(*game.script, m.trigger); });
}

}  // namespace vt
