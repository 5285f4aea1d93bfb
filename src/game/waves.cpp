/*
 * Sizes hero waves, spawns them and picks the border tiles where they are expected to break in. A
 * list grows until its running strength meets the budget and is redrawn one level higher when it
 * cannot; wave_strength uses the same sums, so both measure a list alike. Entry planning narrows
 * down: border tiles facing the gate are thinned, scored, sorted and only then tested by path
 * search. Draws from game.rng are part of the result, so adding, dropping or moving one changes
 * what follows.
 */
#include "base/num.h"
#include "game/waves.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/searches.h"
#include "game/world.h"

namespace vt {

namespace {

// Running sums of a wave list's strength.
struct StrengthSums {
  float hp = 0.0f;
  float dps = 0.0f;

  void add(WaveUnit u) {
    const UnitKindInfo& info = unit_kind_info(u.kind);
    const float l = static_cast<float>(u.level) - 1.0f;
    // Level 1 uses the table values as they are; level 3 gives l = 2, so hit points x 1.3 and
    // damage x 1.24.
    hp += info.hp * (1.0f + 0.15f * l);
    dps += info.damage * (1.0f + 0.12f * l) / info.interval;
  }
  // The root makes the measure linear in numbers: n equal units are n times as strong as one,
  // since both sums grow n-fold.
  float strength() const { return std::sqrt(hp * dps); }
};

// Takes each weight off g until g falls inside one. With weights 3 and 1 the total is 4: g = 0 to
// 2 picks the first kind, g = 3 drops to 0 and picks the second. The total must be the sum of the
// weights.
CreatureKind draw_kind(Game& game, std::span<const KindWeight> weights, std::uint32_t total) {
  std::uint32_t g = xorshift32(game.rng) % total;
  for (const KindWeight& w : weights) {
    if (g < w.weight) return w.kind;
    g -= w.weight;
  }
  return weights.back().kind;  // unreachable: g < total
}

struct Candidate {
  std::int32_t x, y;
  float score;
};

// Tiles of `team` on the edge of its ground that face the gate's half of the map.
std::vector<TilePos> border_candidates(const Game& game, Side team, float dx, float dy) {
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  const auto [cx, cy] = game.map.core;
  std::vector<TilePos> out;
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const Tile& t = game.map.t[tile_index(x, y)];
      if (t.o != team || !is_walkable_tile(t)) continue;
      const bool edge = std::any_of(DIRS4.begin(), DIRS4.end(), [&](Dir d) {
        return in_map(x + d.dx, y + d.dy) && game.map.t[tile_index(x + d.dx, y + d.dy)].o != team;
      });
      if (!edge) continue;
      const auto ux = static_cast<float>(x - cx - 1), uy = static_cast<float>(y - cy - 1);
      // Leaves out tiles less than 2 from the core's middle tile and those facing away from the
      // gate; a tile exactly sideways (product 0) stays.
      if (ux * ux + uy * uy < 4.0f || ux * dx + uy * dy < 0.0f) continue;
      out.push_back({x, y});
    }
  }
  return out;
}

float entry_score(Game& game, TilePos c) {
  const float px = static_cast<float>(c.x) + 0.5f, py = static_cast<float>(c.y) + 0.5f;
  float towers = 0.0f;
  for (const Tower& t : game.towers) {
    const TileXY tp = tile_xy(t.tile);
    if (dist2(static_cast<float>(tp.x) + 0.5f, static_cast<float>(tp.y) + 0.5f, px, py) < 36.0f)
      towers += 25.0f * static_cast<float>(t.level);
  }
  float defenders = 0.0f;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.hero || u.chained || u.side != game.side || u.kind == CreatureKind::Worker ||
        u.kind == CreatureKind::Trader)
      continue;
    if (dist2(u.x, u.y, px, py) < 36.0f) defenders += 1.0f;
  }
  float walls = 0.0f;
  for (std::int32_t y = c.y - 2; y <= c.y + 2; ++y)
    for (std::int32_t x = c.x - 2; x <= c.x + 2; ++x)
      if (in_map(x, y) && game.map.t[tile_index(x, y)].rf) walls += 1.0f;
  float repeats = 0.0f;
  const std::size_t n = game.entry_history.size();
  // Takes the last two entries, or fewer when the history is shorter; the min keeps the unsigned
  // subtraction from wrapping.
  for (std::size_t i = n - std::min<std::size_t>(n, 2); i < n; ++i) {
    const TilePos e = game.entry_history[i];
    if (dist2(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(c.x), static_cast<float>(c.y)) <
        100.0f)
      repeats += 1.0f;
  }
  const float luck = 25.0f * rand_float(game.rng);
  const float gate_d = std::sqrt(dist2(static_cast<float>(c.x), static_cast<float>(c.y),
                                       static_cast<float>(game.map.gate.x + 1), static_cast<float>(game.map.gate.y + 1)));
  // Higher is better. A tile 20 from the gate with one level 2 tower and one defender within 6
  // tiles scores -16 - 50 - 12 = -78 before luck.
  return -0.8f * gate_d - towers - 12.0f * defenders - 6.0f * walls - 60.0f * repeats + luck;
}

}  // namespace

float wave_strength(std::span<const WaveUnit> list) {
  StrengthSums s;
  for (WaveUnit u : list) s.add(u);
  return s.strength();
}

WaveList compose_wave(Game& game, float budget, std::uint32_t level, std::span<const KindWeight> weights,
                      std::optional<CreatureKind> leader, std::size_t min_count) {
  std::uint32_t total = 0;
  for (const KindWeight& w : weights) total += w.weight;
  VT_CHECK(total > 0);
  WaveList list;
  // The clamp lets the loop run at least once, even for a level above 10. Discarded lists use up
  // random draws too.
  for (std::uint32_t l = std::min(level, MAX_WAVE_LEVEL); l <= MAX_WAVE_LEVEL; ++l) {
    list.clear();
    StrengthSums sums;
    if (leader) {
      list.push_back({*leader, l});
      sums.add(list.back());
    }
    // The size cap comes first: a budget or min_count out of reach ends at 18 pairs. The leader
    // counts towards both.
    while (list.size() < MAX_WAVE_SIZE && !(list.size() >= min_count && sums.strength() >= budget)) {
      list.push_back({draw_kind(game, weights, total), l});
      sums.add(list.back());
    }
    if (sums.strength() >= budget) break;
  }
  return list;
}

TilePos wave_origin(const Game& game) {
  // A map built without a gate keeps (0, 0) as its gate: that corner is the rock frame
  // round the map, where a hero can neither stand nor dig out, and a wave a script
  // calls there would wait in the rock for ever. It steps in to the first ground
  // inside the frame instead.
  constexpr TilePos NO_GATE{0, 0}, INSIDE_FRAME{2, 2};
  return game.map.gate == NO_GATE ? INSIDE_FRAME : game.map.gate;
}

void spawn_wave(Game& game, std::span<const WaveUnit> list, bool defend) {
  const TilePos origin = wave_origin(game);
  const auto gx = static_cast<float>(origin.x), gy = static_cast<float>(origin.y);
  for (WaveUnit u : list) {
    // Drawn into locals because C++ leaves the evaluation order of call arguments open, which
    // could swap x and y between builds.
    const float r1 = rand_float(game.rng);
    const float r2 = rand_float(game.rng);
    const std::uint32_t id = spawn_unit(game, u.kind, true, gx + 0.5f + 2.0f * r1, gy + 0.5f + 2.0f * r2, u.level);
    if (id == 0) break;  // a full world: the rest of the wave stays away
    // spawn_unit appends, and the check below holds it to that. The reference is good only until
    // the next spawn, which may move the vector's storage.
    Ent& hero = game.ents.back();
    VT_CHECK(hero.id == id);
    hero.guard = defend;
    if (defend) hero.home = home_on_ground(game.map, gx + 1.5f, gy + 1.5f);
  }
  gate_burst(game);
}

void gate_burst(Game& game) {
  const TilePos origin = wave_origin(game);
  const float cx = static_cast<float>(origin.x) + 1.5f, cy = static_cast<float>(origin.y) + 1.5f;
  spawn_particles(game, 1, cx, cy, 0.2f, 4, 0.8f, 1.2f, 1.0f, 0xff5a5050u, 0.09f);
  add_effect(game, 3, cx, cy, cx, cy, 0.8f, 0xffffeeccu);
}

void plan_wave_entries(Game& game) {
  game.planned_entries.clear();
  const auto [cx, cy] = game.map.core;
  const auto [gx, gy] = game.map.gate;
  float dx = static_cast<float>(gx - cx), dy = static_cast<float>(gy - cy);
  const float len = std::sqrt(dx * dx + dy * dy);
  // A gate on the core gives no direction; with zeros the product test in border_candidates passes
  // every tile.
  if (len < 0.000001f) dx = dy = 0.0f;
  else dx /= len, dy /= len;

  const std::vector<TilePos> all = border_candidates(game, static_cast<Side>(game.team), dx, dy);
  if (all.empty()) return;
  const std::size_t stride = std::max<std::size_t>(1, all.size() / MAX_ENTRY_CANDIDATES);
  std::vector<Candidate> examined;
  for (std::size_t i = 0; i < all.size(); i += stride) examined.push_back({all[i].x, all[i].y, entry_score(game, all[i])});
  // Stable, so equal scores stay in map order and the plan does not depend on the sort's inner
  // workings.
  std::stable_sort(examined.begin(), examined.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

  if (!in_map(gx + 1, gy + 1)) return;
  const std::size_t gate_centre = tile_index(gx + 1, gy + 1);
  std::uint32_t probes = 0;
  std::optional<TilePos> first;
  for (const Candidate& c : examined) {
    if (probe_reachable_limited(probes, gate_centre, game, c.x, c.y)) {
      first = TilePos{c.x, c.y};
      break;
    }
  }
  if (!first) return;
  game.planned_entries.push_back(*first);
  // Starts again from the best score for a second point at least 10 tiles from the first; the
  // distance test also skips the first itself.
  for (const Candidate& c : examined) {
    const auto ex = static_cast<float>(c.x - first->x), ey = static_cast<float>(c.y - first->y);
    if (ex * ex + ey * ey < 100.0f) continue;
    if (probe_reachable_limited(probes, gate_centre, game, c.x, c.y)) {
      game.planned_entries.push_back({c.x, c.y});
      break;
    }
  }
}

bool probe_reachable_limited(std::uint32_t& counter, std::size_t start, const Game& game, std::int32_t x,
                             std::int32_t y) {
  ++counter;
  if (counter > MAX_ENTRY_PROBES) return true;
  if (!in_map(x, y) || start >= game.map.t.size()) return false;
  return find_dig_path_outside(game.map.t, start, tile_index(x, y)).has_value();
}

}  // namespace vt
