#include "script/statements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/num.h"
#include "game/dig.h"
#include "game/evict.h"
#include "game/messages.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/world.h"
#include "script/blocks/value_work.h"
#include "script/eval.h"
#include "script/names.h"
#include "script/words.h"
#include "script/zones.h"

namespace vt {

// The script check reckons a walk over the unit list at its longest.
static_assert(VALUE_UNIT_LIST_MAX >= WORLD_UNIT_MAX);

namespace {

constexpr std::uint8_t SOUND_WON = 25, SOUND_LOST = 26, SOUND_HINT = 31;
constexpr std::uint8_t EFFECT_DEATH = 3;
constexpr std::uint32_t KILL_COLOUR = 0xff505070u;  // red 112, green 80, blue 80
constexpr std::int64_t SPAWN_MAX = 20, LEVEL_MAX = 10, WAVE_MAX = 20;
constexpr float SPAWN_COLUMN = 0.15f;
constexpr float CORE_RING_RADIUS = 3.0f, CORE_RING_STEP = 1.1f;

bool on_hero_ground(const Game& game, float x, float y) {
  const std::uint64_t i = pos_to_tile(x, y);
  return i < game.map.t.size() && game.map.t[i].o == Side::Hero;
}
std::size_t living_units(const Game& game) {
  return static_cast<std::size_t>(std::count_if(game.ents.begin(), game.ents.end(), [](const Ent& u) { return u.alive; }));
}
constexpr float ENDLESS_WEATHER = 1e9f;
constexpr std::int32_t ORE_IN_NEW_GOLD = 800;
// Pushing units out of a changed tile: looking round it and at what becomes of a unit
// pushed on (measured: about 70 ns a caught tile); burning a unit: its sparks, its
// message and its place among the fallen (about half a microsecond, most of it sparks).
constexpr std::uint64_t EVICT_STEP_WORK = 32, BURN_UNIT_WORK = 256;

// A script number as the world's 32-bit field holds it. Beyond the f32 range it stops
// at the largest finite value: an infinity would be saved as null and not come back.
float narrowed(double v) {
  constexpr double MAX = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(v, -MAX, MAX));
}

// Whether the tile counts in the room census (a room tile or a mana spring): a change
// to a tile that counts neither before nor after leaves the room counts as they were.
constexpr KindSet ROOM_CENSUS_KINDS = [] {
  KindSet set = kind_bit(TileKind::ManaSpring);
  for (TileKind k : ROOM_TILE_KINDS) set |= kind_bit(k);
  return set;
}();
bool counts_in_rooms(const Tile& t) { return kind_in(ROOM_CENSUS_KINDS, t.k); }

// One pass over the text: every "{name}" whose name (without braces) is a variable is
// replaced by the value's text, everything else is copied as it stands. Values hold no
// braces, so what one placeholder writes never forms another. Each value is written
// once per text however often it is shown. `count` counts the placeholders, the names
// looked up among the variables and the bytes of the text read.
//
// The filled text stops at SCRIPT_TEXT_MAX bytes, and the text is read no further than
// that needs: a name of more than SCRIPT_NAME_MAX bytes is no placeholder (no checked
// script has one), so every step reads at most a name's worth of bytes beyond what it
// writes, and a text of megabytes costs what its first kilobyte does.
struct FillCount {
  std::uint64_t placeholders = 0, lookup_work = 0, read = 0;
};
std::string fill_vars(std::string_view text, const std::map<std::string, double, std::less<>>& vars,
                      FillCount& count) {
  std::string out;
  std::unordered_map<const double*, std::string> shown;
  // The placeholder before, found or not: texts repeat one placeholder often.
  std::string_view last_name;
  const std::string* last_shown = nullptr;
  bool any_last = false;
  std::size_t from = 0;
  const std::size_t n = text.size();
  // A few bytes past the cap are written, so that a character cut by it can be seen.
  constexpr std::size_t WRITTEN_MAX = SCRIPT_TEXT_MAX + 4;
  while (from < n && out.size() < WRITTEN_MAX) {
    // Plain text beyond what still fits is never looked at.
    const std::size_t plain_end = std::min(n, from + (WRITTEN_MAX - out.size()));
    const std::size_t open = text.substr(0, plain_end).find('{', from);
    if (open == std::string_view::npos) {
      out.append(text.substr(from, plain_end - from));
      from = plain_end;
      break;
    }
    const std::size_t name_end = std::min(n, open + 2 + SCRIPT_NAME_MAX);
    std::size_t close = open + 1;
    while (close < name_end && text[close] != '{' && text[close] != '}') ++close;
    count.read = std::max<std::uint64_t>(count.read, close);
    if (close == n) break;
    if (close == name_end) {  // too long a name: the brace is plain text
      out.append(text.substr(from, open + 1 - from));
      from = open + 1;
      continue;
    }
    if (text[close] == '{') {  // "{a{b}": only the inner one can be a placeholder
      out.append(text.substr(from, close - from));
      from = close;
      continue;
    }
    const std::string_view name = text.substr(open + 1, close - open - 1);
    ++count.placeholders;
    if (!any_last || name != last_name) {
      count.lookup_work += name_lookup_work(name.size(), vars.size());
      any_last = true;
      last_name = name;
      last_shown = nullptr;
      if (const auto it = vars.find(name); it != vars.end()) {
        auto [at, added] = shown.try_emplace(&it->second);
        if (added) at->second = script_number_text(it->second);
        last_shown = &at->second;
      }
    }
    out.append(text.substr(from, (last_shown ? open : close + 1) - from));
    if (last_shown) out += *last_shown;
    from = close + 1;
  }
  if (out.size() < WRITTEN_MAX) out.append(text.substr(from, WRITTEN_MAX - out.size()));
  count.read = std::max<std::uint64_t>(count.read, std::min(n, from + WRITTEN_MAX));
  if (out.size() > SCRIPT_TEXT_MAX) {
    // Cut before a character that does not fit whole, so the text stays UTF-8 (a save
    // that holds it reads back). A lead byte is at most three bytes before the cut.
    std::size_t cut = SCRIPT_TEXT_MAX;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80; ++back) --cut;
    out.resize(cut);
  }
  return out;
}

// The work of filling a text and showing it: a unit per 32 bytes read and written,
// eight for each placeholder, each name looked up among the variables as any look-up of
// a variable is, and the new message in the world's list (measured: a unit then costs
// about what one of a zone-wide statement does).
constexpr std::uint64_t PLACEHOLDER_WORK = 8, SHOWN_TEXT_WORK = 256;
std::uint64_t fill_work(const std::string& filled, const FillCount& count) {
  return (count.read + filled.size()) / 32 + SHOWN_TEXT_WORK + count.placeholders * PLACEHOLDER_WORK +
         count.lookup_work;
}

bool keeps_its_kind(TileKind k) {
  return k == TileKind::Core || k == TileKind::Portal || k == TileKind::Gate || k == TileKind::Tower;
}

// The camera point of a zone: the middle of a rectangle or line, a circle's tile
// centre, or the mean tile centre of a tile list.
// `tiles_of` lists the zone's tiles, only needed for a tile list.
template <class TilesOf>
std::pair<float, float> zone_camera_point(const ZoneDoc& z, TilesOf tiles_of) {
  if ((z.shape == "rect" || z.shape == "line") && z.from && z.to)
    return {(z.from->first + z.to->first) * 0.5f + 0.5f, (z.from->second + z.to->second) * 0.5f + 0.5f};
  if (z.at) return {z.at->first + 0.5f, z.at->second + 0.5f};
  const std::vector<std::uint64_t>& tiles = tiles_of(z);
  if (tiles.empty()) return {0.0f, 0.0f};
  float sx = 0.0f, sy = 0.0f;
  for (std::uint64_t t : tiles) {
    const auto [x, y] = tile_xy(t);
    sx += static_cast<float>(x) + 0.5f;
    sy += static_cast<float>(y) + 0.5f;
  }
  const auto n = static_cast<float>(tiles.size());
  return {sx / n, sy / n};
}

// The per-tile memory of the Terrain statement, kept for the thread and reused by every
// statement (as the path search keeps its arrays): a list the size of the map made for
// each statement, and the sort of the changed tiles, cost several times what the tiles
// are charged. A tile changed by the statement being run carries its `serial`, so no
// statement clears the marks of the one before; `standing` counts the units on each
// tile and is all 0 between two statements.
struct TerrainScratch {
  std::vector<std::uint32_t> changed;
  std::uint32_t serial = 0;
  std::vector<std::uint32_t> standing;
  std::vector<std::size_t> caught;
  std::vector<Tile> caught_before;

  // Starts a statement on a map of `tiles` tiles: no tile is marked changed.
  void start(std::size_t tiles) {
    if (changed.size() < tiles) changed.resize(tiles, 0);
    if (++serial == 0) {
      std::ranges::fill(changed, 0u);
      serial = 1;
    }
    caught.clear();
    caught_before.clear();
  }
  void mark_changed(std::uint64_t i) { changed[i] = serial; }
  bool was_changed(std::uint64_t i) const { return i < changed.size() && changed[i] == serial; }
};
thread_local TerrainScratch terrain_scratch;

// A zone-wide statement run in parts: how far it got before (`tiles_done`), whether it
// must do a tile even when that crosses the budget (`alone`: nothing else has run in the
// threads of this run, so without it nothing would move), and what became of it.
struct StatementPart {
  std::uint64_t* tiles_done = nullptr;  // null: the whole statement at once
  bool alone = false;
  StatementRun outcome = StatementRun::Done;
};

struct Exec {
  Game& game;
  ScriptState& state;
  const MissionScripts& scripts;
  const EventInfo& ev;
  ScriptWork& work;
  StatementPart part{};

  // The tile of `tiles` to start from, and the most the work may reach before the part
  // stops (no limit when the statement runs whole).
  std::uint64_t first_tile(std::size_t count) const {
    return part.tiles_done ? std::min<std::uint64_t>(*part.tiles_done, count) : 0;
  }
  std::uint64_t work_limit() const { return part.tiles_done ? SCRIPT_WORK_BUDGET : UINT64_MAX; }
  // Whether a tile costing at most `cost` beyond `reserve` may still be done: always the
  // first of a part that runs alone, so that each run gets on.
  bool tile_fits(std::uint64_t reserve, std::uint64_t cost, bool first) const {
    if (first && part.alone) return true;
    return work.used + reserve + cost <= work_limit();
  }
  // Records where the walk over `count` tiles stopped at `next`.
  void stopped_at(std::uint64_t next, std::uint64_t from, std::size_t count) {
    if (!part.tiles_done) return;
    if (next >= count) {
      *part.tiles_done = 0;
      part.outcome = StatementRun::Done;
    } else {
      part.outcome = next == from ? StatementRun::Deferred : StatementRun::Cut;
      *part.tiles_done = next;
    }
  }

  double eval(const Val& v) {
    return eval_val(game, state, v, ev.kind ? static_cast<std::uint8_t>(*ev.kind) : NO_CREATURE_KIND, work);
  }
  std::string fill(const std::string& text) {
    FillCount count;
    std::string filled = fill_vars(text, state.vars, count);
    work.charge(fill_work(filled, count));
    return filled;
  }
  const ZoneDoc* zone_named(const std::string& name) { return script_zone(state, name, work); }
  // The zone's tiles, listed once per run; the statement pays for walking them.
  const std::vector<std::uint64_t>& tiles_of(const ZoneDoc& zone) {
    const std::vector<std::uint64_t>& tiles = zone_tiles(zone, work);
    work.charge(tiles.size());
    return tiles;
  }

  void operator()(const blk::Message& s) { push_script_message(game, "msg.script", {fill(s.text)}); }
  void operator()(const blk::Objective& s) {
    std::string t = fill(s.text);
    push_script_message(game, "msg.script_objective", {t});
    game.objective = std::move(t);
  }
  void operator()(const blk::Hint& s) {
    push_script_message(game, "msg.script_hint", {fill(s.text)});
    play_sound(game, SOUND_HINT);
  }

  // The next hero wave comes at once; a mission with a wave limit lets n more come.
  // Like Spawn, it brings no one while the living units stand at SCRIPT_UNIT_CAP: a Wave
  // in a loop sends a wave at every run, and the heroes would grow without end.
  void operator()(const blk::Wave& s) {
    const auto n = static_cast<std::uint32_t>(std::clamp<std::int64_t>(script_whole(eval(s.count)), 1, WAVE_MAX));
    work.charge(game.ents.size());
    if (living_units(game) >= SCRIPT_UNIT_CAP) return;
    if (game.mission) {
      game.mission->waves = true;
      if (game.mission->wave_limit != 0) {
        const std::uint64_t wanted = std::min<std::uint64_t>(std::uint64_t{game.wave} + n, UINT32_MAX);
        game.mission->wave_limit = std::max(game.mission->wave_limit, static_cast<std::uint32_t>(wanted));
      }
    }
    game.wave_timer = 0.0f;
  }

  void operator()(const blk::Gold& s) {
    const float a = narrowed(eval(s.amount));
    if (a >= 0.0f) {
      add_gold(game, a);
    } else {
      game.gold = std::max(0.0f, game.gold + a);
    }
  }
  void operator()(const blk::Mana& s) {
    const float cap = 400.0f + 150.0f * static_cast<float>(game.springs);
    game.mana = std::min(cap, std::max(0.0f, game.mana + narrowed(eval(s.amount))));
  }
  void operator()(const blk::SetVar& s) {
    work.charge(name_lookup_work(s.name.size(), state.vars.size()));
    const double v = eval(s.value);
    state.vars[s.name] = v;
  }
  void operator()(const blk::AddVar& s) {
    work.charge(name_lookup_work(s.name.size(), state.vars.size()));
    const auto it = state.vars.find(s.name);
    const double old = it == state.vars.end() ? 0.0 : it->second;
    state.vars[s.name] = old + eval(s.value);
  }

  void end_mission(std::uint8_t result, const char* key, std::uint8_t sound, const char* log) {
    game.state = result;
    push_script_message(game, key, {});
    play_sound(game, sound);
    append_script_log(state, game.time, log);
  }
  void operator()(const blk::Win&) { end_mission(STATE_WON, "msg.mission_won", SOUND_WON, "win"); }
  void operator()(const blk::Lose&) { end_mission(STATE_LOST, "msg.defeat", SOUND_LOST, "lose"); }

  void operator()(const blk::Reveal& s) {
    const ZoneDoc* zone = zone_named(s.zone);
    if (!zone) return;
    TileFlags& explored = game.map.explored;
    const std::vector<std::uint64_t>& tiles = zone_tiles(*zone, work);
    const std::uint64_t from = first_tile(tiles.size());
    std::uint64_t k = from;
    for (; k < tiles.size() && tile_fits(0, 1, k == from); ++k) {
      work.charge(1);
      if (tiles[k] < explored.size()) explored[tiles[k]] = 1;
    }
    stopped_at(k, from, tiles.size());
  }

  void operator()(const blk::Camera& s) {
    const ZoneDoc* zone = zone_named(s.zone);
    state.camera_to = zone ? std::optional(zone_camera_point(*zone, [&](const ZoneDoc& z) -> const auto& { return tiles_of(z); })) : std::nullopt;
  }

  // How many units a sweep that pushes them out would find on each tile (none when it
  // does not push): each of them may burn. Paid for as a walk over the unit list.
  // One count per map tile (the sweep looks every tile up), in the thread's scratch;
  // `clear_standing` sets it back to 0 before the units move.
  const std::vector<std::uint32_t>& units_standing(bool evicts) {
    std::vector<std::uint32_t>& out = terrain_scratch.standing;
    if (!evicts || !part.tiles_done) return out;
    if (out.size() < game.map.t.size()) out.resize(game.map.t.size(), 0);
    work.charge(game.ents.size());
    for (const Ent& u : game.ents) {
      const std::uint64_t t = pos_to_tile(u.x, u.y);
      if (u.alive && !u.held && !is_flyer(u.kind) && t < game.map.t.size()) ++out[t];
    }
    return out;
  }
  void clear_standing() {
    std::vector<std::uint32_t>& out = terrain_scratch.standing;
    for (const Ent& u : game.ents)
      if (const std::uint64_t t = pos_to_tile(u.x, u.y); t < out.size()) out[t] = 0;
  }

  // Rooms are recounted once after the last tile, and not at all when this run has
  // recounted them already and no tile that counts in the census has changed since:
  // the recount would give the counts they already hold.
  void operator()(const blk::Terrain& s) {
    const ZoneDoc* zone = zone_named(s.zone);
    if (!zone) return;
    const std::optional<TileKind> ground = terrain_by_word(s.kind);
    bool census_changed = false;
    // The torches of the changed tiles go in one pass at the end, in place of a search
    // through every torch for every tile: nothing in between looks at them.
    std::vector<Torch> torches = std::exchange(game.torches, {});
    TerrainScratch& scratch = terrain_scratch;
    scratch.start(game.map.t.size());
    // Units caught on new water, lava, rock, earth or ore are pushed out once all tiles
    // have changed, as if after each tile (see evict_units_after_sweep); left inside new
    // ground, they would stand in solid ground for good.
    const bool evicts = ground && (*ground == TileKind::Water || *ground == TileKind::Lava ||
                                   !is_walkable_tile(Tile{.k = *ground}));
    std::vector<std::size_t>& caught = scratch.caught;
    std::vector<Tile>& caught_before = scratch.caught_before;
    // A part keeps in reserve what finishing it may cost: the room recount, the torch
    // pass, pushing out the units caught so far and burning them all. A tile is done
    // only when it fits beside that, so the part ends within the budget.
    const std::vector<std::uint64_t>& tiles = zone_tiles(*zone, work);
    std::uint64_t reserve = torches.size() + game.map.t.size() + (evicts ? game.ents.size() : 0);
    const std::vector<std::uint32_t>& standing = units_standing(evicts);
    bool burn_reserved = false;
    const std::uint64_t from = first_tile(tiles.size());
    std::uint64_t k = from;
    for (; k < tiles.size(); ++k) {
      const std::uint64_t i = tiles[k];
      std::uint64_t finish = 1;  // the torch pass
      if (evicts) {
        const std::uint64_t units = i < standing.size() ? standing[i] : 0;
        finish += EVICT_STEP_WORK + units * BURN_UNIT_WORK;
        if (units && !burn_reserved) finish += game.map.t.size() + game.ents.size();
        burn_reserved = burn_reserved || units;
      }
      // Walking the tile and changing it.
      if (!tile_fits(reserve, 2 + finish, k == from)) break;
      reserve += finish;
      work.charge(1);
      if (i >= game.map.t.size() || keeps_its_kind(game.map.t[i].k)) continue;
      const bool counted_before = counts_in_rooms(game.map.t[i]);
      if (!ground) {
        if (!kind_in(SOLID_KINDS, game.map.t[i].k)) continue;
        work.charge(1);
        scratch.mark_changed(i);
        dig_tile(game, i);
      } else {
        work.charge(1);
        scratch.mark_changed(i);
        Tile& tile = game.map.t[i];
        if (evicts) {
          caught.push_back(i);
          caught_before.push_back(tile);
        }
        tile.k = *ground;
        tile.o = Side::None;
        tile.m = false;
        tile.rf = false;
        if (*ground == TileKind::Gold) tile.g = ORE_IN_NEW_GOLD;
      }
      census_changed = census_changed || counted_before || counts_in_rooms(game.map.t[i]);
    }
    stopped_at(k, from, tiles.size());
    if (evicts && part.tiles_done) clear_standing();
    if (part.outcome == StatementRun::Deferred) {
      // Nothing was changed: the torches go back as they were, the thread waits.
      game.torches = std::move(torches);
      return;
    }
    if (!caught.empty()) {
      work.charge(caught.size() * EVICT_STEP_WORK + game.ents.size());
      const std::size_t burnt = evict_units_after_sweep(game, caught, caught_before);
      if (burnt) work.charge(burnt * BURN_UNIT_WORK + game.map.t.size() + game.ents.size());
    }
    work.charge(torches.size());
    std::erase_if(torches, [&](const Torch& t) { return scratch.was_changed(t.wall); });
    // Whatever the statement's own steps added comes after the torches that stay.
    torches.insert(torches.end(), game.torches.begin(), game.torches.end());
    game.torches = std::move(torches);
    if (census_changed || !work.rooms_fresh) {
      work.charge(game.map.t.size());
      recount_rooms(game);
      work.rooms_fresh = true;
    }
  }

  // No reward, message or statistic: the unit simply dies where it stands.
  void operator()(const blk::Kill& s) {
    const ZoneDoc* zone = zone_named(s.zone);
    if (!zone) return;
    const ZonePoints points(*zone, work);
    work.charge(game.ents.size());
    for (Ent& u : game.ents) {
      if (!u.alive || u.held) continue;
      if (s.side >= 0 && s.side != script_side(u)) continue;
      if (!points.contains(u.x, u.y)) continue;
      u.alive = false;
      const float x = u.x, y = u.y;
      add_effect(game, EFFECT_DEATH, x, y, 0.0f, 0.0f, 0.0f, KILL_COLOUR);
    }
  }

  // Switching a trigger on also re-arms a `once` trigger that has fired.
  void operator()(const blk::Trigger& s) {
    const std::optional<std::size_t> found = script_trigger(state, scripts.triggers, s.name, work);
    if (!found) return;
    const std::size_t i = *found;
    if (i < state.enabled.size()) state.enabled[i] = s.on;
    if (s.on && i < state.done.size()) state.done[i] = false;
  }

  void operator()(const blk::Weather& s) {
    const std::uint8_t w = weather_by_word(s.kind).value_or(0);
    const double secs = eval(s.secs);
    game.weather.kind = w;
    game.weather.left = secs > 0.0 ? narrowed(secs) : ENDLESS_WEATHER;
    game.weather.strike_t = std::min(game.weather.strike_t, 5.0f);
  }

  void operator()(const blk::TalentXp& s) { add_talent_xp(game, narrowed(std::max(eval(s.amount), 0.0))); }

  void operator()(const blk::Spawn& s) {
    const std::int64_t count = script_whole(eval(s.count));
    const std::int64_t level = script_whole(eval(s.level));
    const std::uint8_t k = creature_kind_by_name(s.kind);
    if (k == NO_CREATURE_KIND) return;
    const auto kind = static_cast<CreatureKind>(k);
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 1, SPAWN_MAX));
    // At the cap nothing is made, so the places are not looked for: a Spawn in a loop
    // at the cap would otherwise copy and sift a map-wide zone's tiles every time.
    work.charge(game.ents.size());
    std::size_t living = living_units(game);
    if (living >= SCRIPT_UNIT_CAP) return;

    std::vector<std::pair<float, float>> points;
    switch (s.place.kind) {
      case PlaceKind::Zone: {
        const ZoneDoc* zone = zone_named(s.place.zone);
        if (!zone) return;
        std::vector<std::uint64_t> tiles = tiles_of(*zone);
        work.charge(tiles.size());  // sifting them for the kind
        keep_spawnable_tiles(tiles, game.map.t, kind);
        points = pick_spawn_points(tiles, state.rng, n);
        break;
      }
      case PlaceKind::Event:
        if (!ev.pos) return;
        points.assign(n, *ev.pos);
        break;
      case PlaceKind::Core: {
        const float cx = static_cast<float>(game.map.core.x) + 1.5f, cy = static_cast<float>(game.map.core.y) + 1.5f;
        for (std::size_t i = 0; i < n; ++i) {
          const float a = CORE_RING_STEP * static_cast<float>(i);
          points.push_back({cx + CORE_RING_RADIUS * std::cos(a), cy + CORE_RING_RADIUS * std::sin(a)});
        }
        break;
      }
    }

    const auto lv = static_cast<std::uint32_t>(std::clamp<std::int64_t>(level, 1, LEVEL_MAX));
    for (std::size_t i = 0; i < points.size() && living < SCRIPT_UNIT_CAP; ++i) {
      const auto [x, y] = points[i];
      if (!in_map(sat_cast<std::int32_t>(x), sat_cast<std::int32_t>(y))) continue;
      const float column = SPAWN_COLUMN * static_cast<float>(i % 3);
      const std::optional<std::uint32_t> id = spawn_unit_at(game, s.side, kind, x + column, y, lv);
      if (!id) continue;
      work.charge(SPAWN_UNIT_WORK);
      ++living;
      if (s.name.empty()) continue;
      state.names.push_back({s.name, *id});
      // A named hero put on the heroes' own ground is what the mission sends the
      // player after there (a boss in its hall): it holds that post, as a fort's
      // guard does. Marching on the core from the far side of the map, it made such
      // a mission one the player can only lose (a level-10 Paladin at the core
      // within three minutes). Elsewhere a named hero still comes for the core.
      if (Ent* u = find_unit(game, *id); u && u->hero && on_hero_ground(game, u->x, u->y)) {
        u->guard = true;
        u->home = std::pair{u->x, u->y};
      }
    }
  }

  // Control statements belong to the thread interpreter.
  void operator()(const blk::If&) {}
  void operator()(const blk::Repeat&) {}
  void operator()(const blk::Until&) {}
  void operator()(const blk::DoUntil&) {}
  void operator()(const blk::Wait&) {}
};

// ---- what a statement may cost at most -------------------------------------------------
//
// Cheap upper bounds of the work a statement or a value charges, from what it walks: the
// names it looks up, its zone's tiles, the unit list, the map for a recount, its text's
// cap. Found before the statement runs, so that it starts only when it fits.

// Looking a zone or trigger name up: through the index, its hashing and one comparison
// (names.h). A checked script names only zones and triggers that exist; the index is
// built again only on a miss, which only an unchecked one can make.
std::uint64_t lookup_bound(std::size_t name_bytes) { return indexed_lookup_work(name_bytes); }

struct Bound {
  const Game& game;
  const ScriptState& state;
  const MissionScripts& scripts;
  ScriptWork& work;
  // Value blocks looked at, and the most worth knowing: once the bound passes it the
  // walk stops, so a value far too big to fit costs no more to turn down than what is
  // left of the budget.
  std::uint64_t visited = 0;
  std::uint64_t limit = UINT64_MAX;
  std::uint64_t so_far = 0;

  std::uint64_t zone_lookup(const std::string& name) const { return lookup_bound(name.size()); }
  // Listing the zone's tiles, when no statement of this run has listed them yet.
  std::uint64_t zone_listing(const std::string& name) const {
    const ZoneDoc* zone = script_zone(state, name, work);
    return zone && !work.zone_tiles.contains(zone) ? ZONE_LIST_WORK * zone_walk_length(*zone) : 0;
  }
  // At most how many tiles the statement walks: the zone's list when this run has it,
  // else the places listing it looks at (never fewer than it lists), or nothing for a
  // name that names no zone. Nothing is listed here: a listing charged while the bound
  // is reckoned came after the test of what was left, and the run ended past its budget.
  std::uint64_t zone_walk(const std::string& name) const {
    const ZoneDoc* zone = script_zone(state, name, work);
    if (!zone) return 0;
    const auto listed = work.zone_tiles.find(zone);
    return listed != work.zone_tiles.end() ? listed->second.size() : zone_walk_length(*zone);
  }
  // Looking units up in the zone: a tile list becomes one flag per map tile.
  std::uint64_t zone_points(const std::string& name) const {
    const ZoneDoc* zone = script_zone(state, name, work);
    if (!zone || zone->shape != "tiles" || !zone->tiles) return 0;
    return zone->tiles->size() + game.map.t.size() / 64 + 1;
  }
  std::uint64_t units() const { return game.ents.size(); }

  // A value block costs a unit to evaluate and one to be looked at here; what it looks
  // up or walks comes on top. Adds to `so_far`.
  void value(const Val& v) {
    if (so_far > limit) return;
    ++visited;
    so_far += 2;
    std::visit(*this, v.v);
  }
  void operator()(const Indirect<Val>& v) { value(*v); }
  void operator()(const val::Var& x) { so_far += name_lookup_work(x.name.size(), state.vars.size() + 1); }
  void operator()(const val::Creatures&) { so_far += units(); }
  void operator()(const val::InZone& x) { so_far += zone_lookup(x.zone) + zone_points(x.zone) + units(); }
  void operator()(const val::Random& x) { so_far += RANDOM_VALUE_WORK, value(*x.a), value(*x.b); }
  void operator()(const val::Math& x) { value(*x.a), value(*x.b); }
  void operator()(const val::Cmp& x) { value(*x.a), value(*x.b); }
  void operator()(const val::And& x) { value(*x.a), value(*x.b); }
  void operator()(const val::Or& x) { value(*x.a), value(*x.b); }
  void operator()(const val::Not& x) { value(*x.a); }
  template <class Leaf>
  void operator()(const Leaf&) {}
  std::uint64_t values(std::initializer_list<const Val*> vs) {
    for (const Val* v : vs) value(*v);
    return 0;
  }

  // Filling a text: it is read no further than a name's worth of bytes past each byte
  // written, and written up to its cap (see fill_vars); each placeholder writes a byte
  // at least.
  std::uint64_t text(const std::string& t) const {
    constexpr std::uint64_t WRITTEN = SCRIPT_TEXT_MAX + 4;
    const std::uint64_t read = std::min<std::uint64_t>(t.size(), WRITTEN * (SCRIPT_NAME_MAX + 2));
    const std::uint64_t placeholders = std::min<std::uint64_t>(t.size() / 2 + 1, WRITTEN);
    const std::uint64_t lookup = name_lookup_work(SCRIPT_NAME_MAX, state.vars.size());
    return (read + WRITTEN) / 32 + 1 + SHOWN_TEXT_WORK + placeholders * (PLACEHOLDER_WORK + lookup);
  }

  std::uint64_t statement(const Block& b) {
    const std::uint64_t own = std::visit(
        [&]<class S>(const S& s) -> std::uint64_t {
          if constexpr (std::is_same_v<S, blk::Message> || std::is_same_v<S, blk::Objective> ||
                        std::is_same_v<S, blk::Hint>) {
            return text(s.text);
          } else if constexpr (std::is_same_v<S, blk::Wave>) {
            return values({&s.count});
          } else if constexpr (std::is_same_v<S, blk::Repeat>) {
            return values({&s.times});
          } else if constexpr (std::is_same_v<S, blk::Gold> || std::is_same_v<S, blk::Mana> ||
                               std::is_same_v<S, blk::TalentXp>) {
            return values({&s.amount});
          } else if constexpr (std::is_same_v<S, blk::SetVar> || std::is_same_v<S, blk::AddVar>) {
            return name_lookup_work(s.name.size(), state.vars.size() + 1) + values({&s.value});
          } else if constexpr (std::is_same_v<S, blk::Weather> || std::is_same_v<S, blk::Wait>) {
            return values({&s.secs});
          } else if constexpr (std::is_same_v<S, blk::If> || std::is_same_v<S, blk::Until>) {
            return values({&s.cond});
          } else if constexpr (std::is_same_v<S, blk::Reveal>) {
            // Cut in parts: the first part needs its zone listed and a tile.
            return zone_lookup(s.zone) + zone_listing(s.zone) + 1;
          } else if constexpr (std::is_same_v<S, blk::Terrain>) {
            // Cut in parts: the first part needs what finishing it keeps in reserve
            // (the Terrain statement) and its first tile.
            return zone_lookup(s.zone) + zone_listing(s.zone) + game.torches.size() + game.map.t.size() + 2 * units() +
                   3 + EVICT_STEP_WORK;
          } else if constexpr (std::is_same_v<S, blk::Camera>) {
            // Only a zone without a middle of its own has its tiles walked.
            const ZoneDoc* zone = script_zone(state, s.zone, work);
            const bool walks = zone && !(((zone->shape == "rect" || zone->shape == "line") && zone->from && zone->to) || zone->at);
            return zone_lookup(s.zone) + (walks ? zone_listing(s.zone) + zone_walk(s.zone) : 0);
          } else if constexpr (std::is_same_v<S, blk::Kill>) {
            return zone_lookup(s.zone) + zone_points(s.zone) + units();
          } else if constexpr (std::is_same_v<S, blk::Trigger>) {
            return lookup_bound(s.name.size());
          } else if constexpr (std::is_same_v<S, blk::Spawn>) {
            const std::uint64_t place =
                s.place.kind == PlaceKind::Zone
                    ? zone_lookup(s.place.zone) + zone_listing(s.place.zone) + 2 * zone_walk(s.place.zone)
                    : 0;
            return values({&s.count, &s.level}) + place + units() +
                   static_cast<std::uint64_t>(SPAWN_MAX) * SPAWN_UNIT_WORK;
          } else {
            return 1;  // Win, Lose, DoUntil: a constant step
          }
        },
        b.b);
    return so_far + own;
  }
};

}  // namespace

std::int64_t script_whole(double v) { return sat_cast<std::int64_t>(std::round(v)); }

void append_script_log(ScriptState& state, float time, std::string text) {
  const bool full = state.log.size() >= SCRIPT_LOG_MAX;
  state.log.push_back({time, std::move(text)});
  if (full) state.log.erase(state.log.begin(), state.log.end() - static_cast<std::ptrdiff_t>(SCRIPT_LOG_MAX));
}

void exec_statement(Game& game, ScriptState& state, const MissionScripts& scripts, const EventInfo& ev,
                    const Block& statement) {
  ScriptWork work;
  exec_statement(game, state, scripts, ev, statement, work);
}

void exec_statement(Game& game, ScriptState& state, const MissionScripts& scripts, const EventInfo& ev,
                    const Block& statement, ScriptWork& work) {
  std::visit(Exec{game, state, scripts, ev, work}, statement.b);
}

StatementRun run_statement_in_budget(Game& game, ScriptState& state, const MissionScripts& scripts,
                                     const EventInfo& ev, const Block& statement, ScriptWork& work,
                                     std::uint64_t& tiles_done) {
  const bool alone = !work.statement_ran;
  if (!statement_fits(game, state, scripts, statement, work)) return StatementRun::Deferred;
  work.statement_ran = true;
  const bool cuts = std::holds_alternative<blk::Terrain>(statement.b) || std::holds_alternative<blk::Reveal>(statement.b);
  if (!cuts) tiles_done = 0;
  Exec exec{game, state, scripts, ev, work, StatementPart{cuts ? &tiles_done : nullptr, alone}};
  std::visit(exec, statement.b);
  return exec.part.outcome;
}

std::uint64_t statement_work_bound(const Game& game, const ScriptState& state, const MissionScripts& scripts,
                                   const Block& statement, ScriptWork& work) {
  return Bound{game, state, scripts, work}.statement(statement);
}

namespace {

// Whether the bound fits into what is left; the look at the values is paid for.
template <class BoundOf>
bool fits_in_budget(Bound bound, BoundOf bound_of) {
  ScriptWork& work = bound.work;
  if (!work.statement_ran) return true;
  if (work.spent()) return false;
  bound.limit = SCRIPT_WORK_BUDGET - work.used;
  const std::uint64_t need = bound_of(bound);
  work.charge(bound.visited);
  // What is left after the look: the names it looked up were paid for on the way.
  return !work.spent() && need <= SCRIPT_WORK_BUDGET - work.used;
}

}  // namespace

bool statement_fits(const Game& game, const ScriptState& state, const MissionScripts& scripts, const Block& statement,
                    ScriptWork& work) {
  return fits_in_budget(Bound{game, state, scripts, work}, [&](Bound& b) { return b.statement(statement); });
}

bool value_fits(const Game& game, const ScriptState& state, const Val& value, ScriptWork& work) {
  static const MissionScripts no_scripts;
  return fits_in_budget(Bound{game, state, no_scripts, work}, [&](Bound& b) {
    b.value(value);
    return b.so_far;
  });
}

void push_script_message(Game& game, std::string key, std::vector<std::string> args) {
  const bool full = game.messages.size() >= SCRIPT_MESSAGE_MAX;
  game.messages.push_back({std::move(key), std::move(args)});
  if (full) game.messages.erase(game.messages.begin());
}

std::string script_number_text(double v) {
  char buf[400];
  if (v == std::trunc(v)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, sat_cast<std::int64_t>(v));
    return std::string(buf, r.ptr);
  }
  // Fixed notation rounds the exact binary value to the nearest tenth, ties to even.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  return std::string(buf, r.ec == std::errc{} ? r.ptr : buf);
}

std::string fill_script_vars(std::string_view text, const std::map<std::string, double, std::less<>>& vars) {
  FillCount count;
  return fill_vars(text, vars, count);
}

bool tile_takes_unit(const Tile& tile, CreatureKind kind) {
  return is_walkable_tile(tile) || ((tile.k == TileKind::Water || tile.k == TileKind::Lava) && is_flyer(kind));
}

std::optional<std::uint32_t> spawn_unit_at(Game& game, std::int32_t side, CreatureKind kind, float x, float y,
                                           std::uint32_t level) {
  const std::int32_t tx = sat_cast<std::int32_t>(x), ty = sat_cast<std::int32_t>(y);
  if (!in_map(tx, ty)) return std::nullopt;
  const std::size_t tile = tile_index(tx, ty);
  if (tile >= game.map.t.size() || !tile_takes_unit(game.map.t[tile], kind)) return std::nullopt;
  const std::uint32_t id = spawn_unit(game, kind, side == 1, x, y, std::max(level, 1u));
  if (id == 0) return std::nullopt;
  Ent& u = game.ents.back();
  if (side >= 2 && side <= 4) u.side = static_cast<std::uint8_t>(side);
  u.happy = 1.0f;
  u.settled = true;
  return id;
}

void keep_spawnable_tiles(std::vector<std::uint64_t>& tiles, const std::vector<Tile>& map_tiles, CreatureKind kind) {
  std::erase_if(tiles, [&](std::uint64_t t) { return t >= map_tiles.size() || !tile_takes_unit(map_tiles[t], kind); });
}

std::vector<std::pair<float, float>> pick_spawn_points(const std::vector<std::uint64_t>& candidates,
                                                       std::uint32_t seed, std::size_t count) {
  std::vector<std::pair<float, float>> points;
  const std::uint64_t m = candidates.size();
  if (m == 0) return points;
  points.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto [x, y] = tile_xy(candidates[(std::uint64_t{seed} + 7919 * i) % m]);
    points.push_back({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
  }
  return points;
}

}  // namespace vt
