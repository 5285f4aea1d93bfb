/*
 * Lays bridges over liquid tiles and then subjects them to fire, wear and the drawbridge watch,
 * with the running state kept in game.bridgework. Building, igniting, wearing and cooling happen
 * in direct calls that edit tiles or add entries keyed by tile index, and bridges_tick then
 * advances the watch timer, the cooled lava and the fires. Wear changes through wear_bridge and
 * mend_bridge_step, not through the tick. Collapse by fire and collapse by wear both end in
 * tear_down_bridge, which also clears the tile's wear and fire entries.
 */
#include "economy/bridges.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/swap_remove.h"
#include "economy/weather.h"
#include "game/death.h"
#include "game/evict.h"
#include "game/hand.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/stats.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {

namespace {

using enum TileKind;

struct BridgeCost {
  float gold;
  float wood;
};
// Indexed [drawbridge][over lava].
constexpr BridgeCost BRIDGE_COSTS[2][2] = {
    {{10.0f, 2.0f}, {75.0f, 0.0f}},    // Bridge over Water, LavaBridge over Lava
    {{120.0f, 4.0f}, {150.0f, 0.0f}},  // Drawbridge over Water, over Lava
};

// Taken off once per tick without scaling by TICK, so a different tick length would change the
// damage per second.
constexpr float FIRE_DAMAGE_PER_TICK = 0.12f;
constexpr float FIRE_SPREAD_AFTER = 1.5f;
constexpr float FIRE_SPREAD_CHANCE = 0.35f;
constexpr float FIRE_COLLAPSE = 6.0f;
constexpr float TEAR_PER_SECOND = 0.12f;
constexpr float WATCH_INTERVAL = 0.5f;
// Both radii are squared for comparison with dist2: 6 tiles for the watch, 2.5 tiles for frost.
constexpr float WATCH_RADIUS2 = 36.0f;
constexpr float FROST_RADIUS2 = 6.25f;
constexpr std::size_t HINT_BRIDGE_WHERE = 21, HINT_BRIDGE_FIRE = 32;

std::pair<float, float> centre(std::size_t i) {
  const auto [x, y] = tile_xy(i);
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

// The burning, worn and cooled lists all hold pairs with the tile index first, so one linear
// search serves them; it returns end() when the tile has no entry.
template <class List>
auto entry_of(List& list, std::size_t tile) {
  return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == tile; });
}

bool burning(const Game& game, std::size_t tile) {
  return entry_of(game.bridgework.burning, tile) != game.bridgework.burning.end();
}

bool is_bridge_kind(TileKind k) { return k == Bridge || k == LavaBridge || k == Drawbridge; }

// A bridge can start from this tile: own ground a unit can stand on.
bool bridge_anchor(const Game& game, std::int32_t x, std::int32_t y) {
  const Tile* t = tile_at(game.map.t, x, y);
  return t && static_cast<std::uint8_t>(t->o) == game.team && is_walkable_tile(*t);
}

bool liquid(TileKind k) { return k == Water || k == Lava; }

// One pass of a bridge drag: the liquid tiles beside own ground, row by row.
std::vector<std::size_t> bridge_candidates(const Game& game, const Rect& r, bool& saw_liquid) {
  std::vector<std::size_t> found;
  // Clamped to the map: a rectangle from a broken peer may span the whole integer range.
  const auto w = static_cast<std::int32_t>(map_size().w), h = static_cast<std::int32_t>(map_size().h);
  const std::int32_t y0 = std::max(std::min(r.y0, r.y1), 0), y1 = std::min(std::max(r.y0, r.y1), h - 1);
  const std::int32_t x0 = std::max(std::min(r.x0, r.x1), 0), x1 = std::min(std::max(r.x0, r.x1), w - 1);
  for (std::int32_t y = y0; y <= y1; ++y) {
    for (std::int32_t x = x0; x <= x1; ++x) {
      if (!liquid(game.map.t[tile_index(x, y)].k)) continue;
      saw_liquid = true;
      if (std::any_of(DIRS4.begin(), DIRS4.end(), [&](Dir d) { return bridge_anchor(game, x + d.dx, y + d.dy); }))
        found.push_back(tile_index(x, y));
    }
  }
  return found;
}

void lay_bridge_tile(Game& game, std::size_t i, bool drawbridge, bool first) {
  Tile& t = game.map.t[i];
  // Read before the kind is overwritten, since the flag below still depends on what lay here.
  const bool lava = t.k == Lava;
  t.k = drawbridge ? Drawbridge : lava ? LavaBridge : Bridge;
  // A Drawbridge has the same kind over water and lava, so this flag is the record of which liquid
  // returns when it falls. LavaBridge needs none, as its kind already tells.
  t.rs = drawbridge && lava ? RS_OVER_LAVA : 0;
  t.o = static_cast<Side>(game.team);
  t.m = false;
  const auto [cx, cy] = centre(i);
  spawn_particles(game, 1, cx, cy, 0.3f, 2, 0.9f, 1.0f, 0.6f, 0xff3c6e96u, 0.05f);
  add_effect(game, 8, cx, cy, cx, cy, 0.5f, 0xff40d0ffu);
  if (first) sound_at(game, 5, cx, cy);
}

// A living, free unit whose side stands against the owner of a drawbridge.
bool enemy_of(const Game& game, const Ent& u, std::uint8_t owner_side) {
  if (!u.alive || u.held || u.captive != 0 || u.chained) return false;
  // Heroes count as SIDE_HEROES here, whatever their own side field says.
  const std::uint8_t side = u.hero ? SIDE_HEROES : u.side;
  return side != owner_side && !are_allies(game, side, owner_side);
}

bool enemy_near_span(const Game& game, const std::vector<std::size_t>& span, std::uint8_t owner_side) {
  for (const Ent& u : game.ents) {
    if (!enemy_of(game, u, owner_side)) continue;
    for (std::size_t i : span) {
      const auto [cx, cy] = centre(i);
      if (dist2(u.x, u.y, cx, cy) < WATCH_RADIUS2) return true;
    }
  }
  return false;
}

void watch_drawbridges(Game& game) {
  BridgeWork& work = game.bridgework;
  work.watch_t -= TICK;
  if (work.watch_t > 0.0f) return;
  work.watch_t = WATCH_INTERVAL;
  std::vector<std::uint8_t> seen;
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    // The first automatic tile found stands for its whole span, and the others are marked as seen
    // so that a wide bridge is judged once. The marks are allocated only when such a tile turns
    // up, which keeps maps without one cheap.
    if (t.k != Drawbridge || (t.rs & RS_AUTOMATIC) == 0 || (!seen.empty() && seen[i])) continue;
    if (seen.empty()) seen.assign(game.map.t.size(), 0);
    const std::vector<std::size_t> span = drawbridge_span(game.map.t, i);
    for (std::size_t s : span) seen[s] = 1;
    const auto owner = static_cast<std::uint8_t>(t.o);
    const bool raised = (t.rs & RS_RAISED_OR_LOCKED) != 0;
    // Tile owners are numbered one above unit sides, so the owner is lowered by one before it is
    // compared with units.
    const bool threatened = enemy_near_span(game, span, static_cast<std::uint8_t>(owner - 1));
    if (threatened && !raised) {
      // RS_AUTOMATIC has to be passed again, because set_drawbridge replaces the mode; without it
      // the bridge would drop out of this watch.
      set_drawbridge(game, i, RS_RAISED_OR_LOCKED | RS_AUTOMATIC);
      if (owner == game.team) post_message(game, "msg.drawbridge_rises");
    } else if (!threatened && raised) {
      set_drawbridge(game, i, RS_AUTOMATIC);
    }
  }
}

void thaw_cooled_lava(Game& game) {
  auto& cooled = game.bridgework.cooled;
  for (std::size_t k = 0; k < cooled.size();) {
    const std::size_t tile = cooled[k].first;
    // The tile has become something else since it cooled, so the entry is dropped without turning
    // it back to lava. The index k stays put because another entry now fills that slot.
    if (tile >= game.map.t.size() || game.map.t[tile].k != Obsidian) {
      swap_remove(cooled, k);
      continue;
    }
    float& left = cooled[k].second;
    left -= TICK;
    if (left < 5.0f && rand_float(game.fx_rng) < 0.08f) {
      const auto [cx, cy] = centre(tile);
      spawn_particles(game, 3, cx, cy, 0.1f, 1, 0.3f, 1.2f, 1.2f, 0xffe0e0e0u, 0.1f);
    }
    if (left > 0.0f) {
      ++k;
      continue;
    }
    // The entry goes first and the copied tile index is used from here on, as cooled[k] no longer
    // means this tile.
    swap_remove(cooled, k);
    game.map.t[tile].k = Lava;
    evict_units(game, tile);
  }
}

// One tick of fire on a tile that has burned for `seconds`: flames, burnt walkers, spreading.
void burn(Game& game, std::size_t tile, float seconds) {
  const auto [cx, cy] = centre(tile);
  // Smoke and flames draw from fx_rng, so they do not shift the gameplay sequence in game.rng.
  if (rand_float(game.fx_rng) < 0.28f) spawn_particles(game, 0, cx, cy, 0.2f, 1, 0.4f, 1.4f, 0.6f, 0xff2080ffu, 0.07f);
  if (rand_float(game.fx_rng) < 0.06f) spawn_particles(game, 1, cx, cy, 0.4f, 1, 0.3f, 1.0f, 1.4f, 0xff5a5050u, 0.15f);
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    Ent& u = game.ents[i];
    if (!u.alive || u.held || is_flyer(u.kind) || pos_to_tile(u.x, u.y) != tile) continue;
    u.hp -= FIRE_DAMAGE_PER_TICK;
    if (u.hp <= 0.0f) kill_unit(game, i);
  }
  // Spreading is tried only on a tick where the age passes a whole second, and not before 1.5
  // seconds: first at about 2 seconds, then about once a second until the collapse.
  if (seconds <= FIRE_SPREAD_AFTER || std::floor(seconds) == std::floor(seconds - TICK)) return;
  const auto [x, y] = tile_xy(tile);
  for (const Dir d : DIRS4) {
    const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
    const Tile* n = tile_at(game.map.t, nx, ny);
    if (!n || !flammable(*n) || burning(game, tile_index(nx, ny))) continue;
    // The random number is drawn before the limit is checked, so a full list does not change how
    // many numbers this fire takes from game.rng.
    if (rand_float(game.rng) < FIRE_SPREAD_CHANCE && game.bridgework.burning.size() < BRIDGE_WORK_MAX)
      game.bridgework.burning.push_back({tile_index(nx, ny), 0.0f});
  }
}

void burn_bridges(Game& game) {
  auto& list = game.bridgework.burning;
  for (std::size_t k = 0; k < list.size();) {
    // burn can append to this same list and move its storage, so tile and age are held as copies.
    // Fires it adds land behind k and are reached later in this same pass.
    const std::size_t tile = list[k].first;
    if (tile >= game.map.t.size() || !flammable(game.map.t[tile])) {
      swap_remove(list, k);
      continue;
    }
    const float seconds = list[k].second += TICK;
    burn(game, tile, seconds);
    if (seconds < FIRE_COLLAPSE) {
      ++k;
      continue;
    }
    // Removed before the collapse, because tear_down_bridge also erases the tile's fire entry.
    // Removing slot k afterwards would hit whichever fire had moved into it.
    swap_remove(list, k);
    stat_add_for_local(game, STAT_BURNT);
    tear_down_bridge(game, tile);
  }
}

}  // namespace

bool flammable(const Tile& t) { return t.k == Bridge || (t.k == Drawbridge && (t.rs & RS_OVER_LAVA) == 0); }

void build_bridge(Game& game, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool drawbridge) {
  const Rect r{x0, y0, x1, y1};
  bool built_any = false, short_of_gold = false, short_of_wood = false, saw_liquid = false;
  // Each pass collects its candidates before laying any, so the bridge grows at most one tile
  // outward per pass, and tiles just laid can serve as anchors for the next. A pass that builds
  // nothing ends the loop, either because no tile qualifies or because none can be paid for.
  for (bool built_this_pass = true; built_this_pass;) {
    built_this_pass = false;
    for (const std::size_t i : bridge_candidates(game, r, saw_liquid)) {
      const BridgeCost cost = BRIDGE_COSTS[drawbridge][game.map.t[i].k == Lava];
      // Running short does not stop the pass, as a cheaper tile may still be affordable: 30 gold
      // refuses a lava tile at 75 but pays for a water tile at 10.
      if (game.gold < cost.gold) {
        short_of_gold = true;
      } else if (game.wood + 0.001f < cost.wood) {
        short_of_wood = true;
      } else {
        game.gold -= cost.gold;
        // The check above forgives 0.001 of missing wood to absorb rounding. With 1.9995 wood, a
        // cost of 2 is accepted and would leave -0.0005, so the result is held at zero.
        game.wood = std::max(game.wood - cost.wood, 0.0f);
        lay_bridge_tile(game, i, drawbridge, !built_any);
        built_any = built_this_pass = true;
      }
    }
  }
  // A shortage is reported even if part of the drag was built, and gold takes precedence over
  // wood. The placement hint appears only when nothing was built and nothing was unaffordable.
  if (short_of_gold) {
    post_message(game, "msg.no_gold");
    play_sound(game, REFUSAL_SOUND);
  } else if (short_of_wood) {
    post_message(game, "msg.no_wood");
    play_sound(game, REFUSAL_SOUND);
  } else if (!built_any) {
    post_hint(game, HINT_BRIDGE_WHERE, saw_liquid ? "hint.bridge_where" : "hint.bridge_river");
  }
}

std::vector<std::size_t> drawbridge_span(const std::vector<Tile>& tiles, std::size_t start) {
  // The list is both the result and the search queue: tiles appended below are visited in turn by
  // the growing loop, and the search through it keeps a tile from entering twice. An out of range
  // start comes back alone.
  std::vector<std::size_t> span{start};
  if (start >= tiles.size()) return span;
  const Side owner = tiles[start].o;
  for (std::size_t k = 0; k < span.size(); ++k) {
    const auto [x, y] = tile_xy(span[k]);
    for (const Dir d : DIRS4) {
      const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
      if (!in_map(nx, ny)) continue;
      const std::size_t n = tile_index(nx, ny);
      if (tiles[n].k != TileKind::Drawbridge || tiles[n].o != owner) continue;
      if (std::find(span.begin(), span.end(), n) == span.end()) span.push_back(n);
    }
  }
  return span;
}

void set_drawbridge(Game& game, std::size_t tile, std::uint8_t mode) {
  if (tile >= game.map.t.size()) return;
  const std::vector<std::size_t> span = drawbridge_span(game.map.t, tile);
  const Tile& start = game.map.t[tile];
  // Taken before the loop below, which overwrites the flags that start refers to.
  const bool was_raised = start.k == TileKind::Drawbridge && (start.rs & RS_RAISED_OR_LOCKED) != 0;
  for (std::size_t i : span) {
    Tile& t = game.map.t[i];
    // The mask stops a caller's mode from touching RS_OVER_LAVA, which each tile keeps for its
    // later collapse.
    t.rs = static_cast<std::uint8_t>((mode & (RS_RAISED_OR_LOCKED | RS_AUTOMATIC)) | (t.rs & RS_OVER_LAVA));
  }
  const bool raise = (mode & RS_RAISED_OR_LOCKED) != 0;
  // Units are cleared off only on the change from lowered to raised. Setting the same state again,
  // or switching just RS_AUTOMATIC, brings no eviction, count, sound or effect.
  if (raise && !was_raised) {
    stat_add(game, STAT_DRAWBRIDGE, 1.0f);
    for (std::size_t i : span) evict_units(game, i);
  }
  if (raise != was_raised) {
    const auto [sx, sy] = tile_xy(tile);
    sound_at(game, 5, static_cast<float>(sx) + 0.5f, static_cast<float>(sy) + 0.5f);
    for (std::size_t i : span) {
      const auto [x, y] = tile_xy(i);
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      spawn_particles(game, 3, cx, cy, 0.2f, 3, 0.6f, 0.5f, 0.9f, 0xff8090a0u, 0.2f);
      add_effect(game, 6, cx, cy, cx, cy, 0.4f, 0xff506070u);
    }
  }
}

bool mend_bridge_step(Game& game, std::size_t tile, float amount) {
  auto& wear = game.bridgework.wear;
  auto it = std::find_if(wear.begin(), wear.end(), [&](const auto& e) { return e.first == tile; });
  if (it == wear.end()) return false;
  // An amount of 1 removes a quarter of full wear: 0.6 falls to 0.35, then 0.1, and the third call
  // erases the entry and returns false. A tile with no entry also returns false.
  it->second -= 0.25f * amount;
  if (it->second > 0.0f) return true;
  wear.erase(it);
  return false;
}

std::optional<std::size_t> bridge_needs_mending(const Game& game, std::size_t tile) {
  const auto& wear = game.bridgework.wear;
  if (wear.empty()) return std::nullopt;
  const auto [x, y] = tile_xy(tile);
  constexpr Dir SELF_THEN_DIRS4[] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const Dir d : SELF_THEN_DIRS4) {
    const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
    if (!in_map(nx, ny)) continue;
    const std::size_t n = tile_index(nx, ny);
    const Tile& t = game.map.t[n];
    if (!is_bridge_kind(t.k) || static_cast<std::uint8_t>(t.o) != game.team) continue;
    const bool worn = std::any_of(wear.begin(), wear.end(), [&](const auto& e) { return e.first == n && e.second > 0.0f; });
    // A burning tile is passed over even if worn, and the search goes on to the next neighbour.
    if (worn && !burning(game, n)) return n;
  }
  return std::nullopt;
}

void tear_down_bridge(Game& game, std::size_t tile) {
  if (tile >= game.map.t.size() || !is_bridge_kind(game.map.t[tile].k)) return;
  Tile& t = game.map.t[tile];
  // The liquid beneath and the old owner must be read before the fields are reset below.
  const bool into_lava = t.k == LavaBridge || (t.k == Drawbridge && (t.rs & RS_OVER_LAVA) != 0);
  const auto old_owner = static_cast<std::uint8_t>(t.o);
  t.k = into_lava ? Lava : Water;
  t.o = Side::None;
  t.r = 0;
  t.rs = 0;
  BridgeWork& work = game.bridgework;
  // Both entries must go with the bridge, or a new one laid on this tile would start out worn or
  // already on fire.
  if (auto e = entry_of(work.wear, tile); e != work.wear.end()) swap_remove(work.wear, e - work.wear.begin());
  if (auto e = entry_of(work.burning, tile); e != work.burning.end()) swap_remove(work.burning, e - work.burning.begin());
  evict_units(game, tile);
  const auto [cx, cy] = centre(tile);
  spawn_particles(game, 3, cx, cy, 0.2f, 6, 0.8f, 0.8f, 0.9f, 0xff8090a0u, 0.2f);
  add_effect(game, 6, cx, cy, cx, cy, 0.5f, 0xff506070u);
  spawn_particles(game, 2, cx, cy, 0.0f, 6, 1.4f, 1.6f, 0.6f, into_lava ? 0xff2080ffu : 0xffd0a060u, 0.04f);
  sound_at(game, 2, cx, cy);
  if (old_owner == game.team) post_message(game, "msg.bridge_torn");
}

void wear_bridge(Game& game, std::size_t tile, float dt) {
  auto& wear = game.bridgework.wear;
  const auto e = entry_of(wear, tile);
  // Half a second adds 0.06, so wear of 0.95 reaches 1.01 and the bridge falls. The collapse
  // erases the entry that e points to, hence the immediate return.
  const float worn = (e == wear.end() ? 0.0f : e->second) + TEAR_PER_SECOND * dt;
  if (worn >= 1.0f) return tear_down_bridge(game, tile);
  if (e == wear.end()) {
    // The limit applies to new entries only; bridges already listed go on wearing when the list is
    // full.
    if (wear.size() >= BRIDGE_WORK_MAX) return;
    wear.push_back({tile, worn});
  } else {
    e->second = worn;
  }
}

void ignite_bridge(Game& game, float x, float y) {
  const std::optional<std::size_t> at = tile_under_point(x, y);
  // A tile that is already alight is refused, so a second strike neither restarts its clock nor
  // adds a duplicate entry.
  if (!at || !flammable(game.map.t[*at]) || burning(game, *at) || rain_quenches(game, *at) ||
      game.bridgework.burning.size() >= BRIDGE_WORK_MAX)
    return;
  const std::size_t tile = *at;
  game.bridgework.burning.push_back({tile, 0.0f});
  const auto [cx, cy] = centre(tile);
  spawn_particles(game, 1, cx, cy, 0.3f, 4, 0.5f, 1.0f, 1.2f, 0xff5a5050u, 0.15f);
  add_effect(game, 3, cx, cy, cx, cy, 0.6f, 0xff2080ffu);
  if (static_cast<std::uint8_t>(game.map.t[tile].o) == game.team) {
    post_message(game, "msg.bridge_fire");
    post_hint(game, HINT_BRIDGE_FIRE, "hint.bridge_fire");
  }
}

void cool_lava(Game& game, float x, float y, float seconds) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const auto fx = sat_cast<std::int32_t>(std::floor(x)), fy = sat_cast<std::int32_t>(std::floor(y));
  auto& cooled = game.bridgework.cooled;
  // Three tiles each way is enough to reach every tile centre within 2.5 tiles of the point; the
  // distance check then trims the square to a disc.
  for (std::int32_t ty = fy - 3; ty <= fy + 3; ++ty) {
    for (std::int32_t tx = fx - 3; tx <= fx + 3; ++tx) {
      if (!in_map(tx, ty)) continue;
      const std::size_t i = tile_index(tx, ty);
      const auto [cx, cy] = centre(i);
      if (dist2(cx, cy, x, y) > FROST_RADIUS2) continue;
      Tile& t = game.map.t[i];
      if (t.k == Lava && cooled.size() < BRIDGE_WORK_MAX) {
        t.k = Obsidian;
        t.o = Side::None;
        cooled.push_back({i, seconds});
        spawn_particles(game, 3, cx, cy, 0.1f, 3, 0.4f, 1.3f, 1.2f, 0xffe0e0e0u, 0.12f);
      } else if (t.k == Obsidian) {
        // Repeated frost can extend the time left but not shorten it: 8 seconds left and a new 5
        // stays 8. Obsidian without an entry is left alone and so does not thaw.
        if (auto e = entry_of(cooled, i); e != cooled.end()) e->second = std::max(e->second, seconds);
      }
    }
  }
}

void bridges_tick(Game& game) {
  watch_drawbridges(game);
  thaw_cooled_lava(game);
  burn_bridges(game);
}

std::expected<void, std::string> parse_bridge_verb(std::span<const std::string> words, ScriptLine& line) {
  Rect r;
  // The coordinates are words 2 to 5. Corners may come in either order, since bridge_candidates
  // sorts them, and the line is filled in only once all four have parsed.
  if (words.size() != 6 || !sim_int(words[2], r.x0) || !sim_int(words[3], r.y0) || !sim_int(words[4], r.x1) ||
      !sim_int(words[5], r.y1))
    return std::unexpected("want X0 Y0 X1 Y1");
  line.act = act::Bridge{r};
  return {};
}

}  // namespace vt
