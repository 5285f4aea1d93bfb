#include "game/start_layout.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/messages.h"
#include "game/sides.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "game/particles.h"
#include "game/prisoners.h"
#include "game/towers.h"

namespace vt {

namespace {

using enum TileKind;

constexpr KindSet CLAIM_UNOWNED = kind_bit(Floor) | kind_bit(Treasury) | kind_bit(Portal) | kind_bit(Bridge) |
                                  kind_bit(LavaBridge) | kind_bit(Shard) | kind_bit(ManaSpring) |
                                  kind_bit(RuneChest);
constexpr KindSet CLAIM_ENEMY = kind_bit(Floor) | kind_bit(Treasury) | kind_bit(Lair) | kind_bit(Training) |
                                kind_bit(Bridge) | kind_bit(LavaBridge) | kind_bit(Shard);

Side owner_of(std::uint8_t side) { return static_cast<Side>(default_team(side)); }

void make_owned(Tile& t, TileKind kind, Side owner) {
  t.k = kind;
  t.o = owner;
  t.g = 0;
  t.m = false;
  t.rf = false;
}

void celebrate(Game& game, float x, float y, std::uint32_t colour, std::uint8_t sound, const char* key) {
  spawn_particles(game, 5, x, y, 0.4f, 18, 1.2f, 1.0f, 1.2f, colour, 0.12f);
  add_effect(game, 7, x, y, x, y, 1.0f, colour);
  sound_at(game, sound, x, y);
  post_message(game, key);
}

// Kinds a start may be laid out on: plain rock, earth, ore, floor and wood, and a
// portal nobody holds (the start keeps it, for its Workers to claim). Water, lava
// and bridges keep their rivers and pools, and the other landmarks their places.
constexpr KindSet START_KINDS = kind_bit(Rock) | kind_bit(Earth) | kind_bit(Gold) | kind_bit(Floor) |
                                kind_bit(Silver) | kind_bit(Ruby) | kind_bit(Diamond) | kind_bit(Obsidian) |
                                kind_bit(Mushroom) | kind_bit(Tree) | kind_bit(Grove) | kind_bit(Portal);
// A master's first income is the ore around its start: the ground must have some
// within reach of a short tunnel, outside the square it lays out.
constexpr std::int32_t START_ORE_REACH = 16;
constexpr std::int32_t START_ORE_NEEDED = 8;
// What a Worker walks on or digs through on its way to the ore.
constexpr KindSet WORKER_GROUND = kind_bit(Earth) | kind_bit(Gold) | kind_bit(Silver) | kind_bit(Ruby) |
                                  kind_bit(Diamond) | kind_bit(Mushroom) | kind_bit(Tree);
// The ground past START_ORE_REACH that the start's tunnels lead on to must hold a
// fortieth of the map at least (tiles the Workers walk on or dig through, joined side
// to side): a pocket closed beyond that reach by rivers and rock holds a master that
// has mined out its ore, with nothing but wood to bridge its way out and perhaps no
// tree within it.
constexpr std::size_t START_ROOM_SHARE = 40;
// How far from the core's centre the start's ground lies clear of guarded ground.
constexpr std::int32_t START_GUARD_FREE = 8;
// How far apart the cores of two masters who are foes start (in x or in y): a
// quarter of the map's shorter side where clear ground that far off is found, else
// 24 tiles at least. Where the surface band takes the east half, every rival's spot
// lies under the open sky and the nearest clear ground is along the band's edge: kept
// 24 apart alone, neighbours started a border's width from each other, fought from
// the third minute on, and the loser's army bled away while its dungeon stood still.
constexpr std::int32_t START_FOE_CORE_DISTANCE = 24;
constexpr std::int32_t START_FOE_CORE_SHARE = 4;

std::optional<TilePos> side_core(const Game& game, std::uint8_t side) {
  if (game.side == side) return game.map.core;
  for (const MasterState& m : game.masters)
    if (m.side == side) return m.core;
  return std::nullopt;
}

// A start keeps the wider margin off dens: its Workers dig all round it from the
// first minute, and a core beside a den's leash would be raided as it grows.
std::vector<std::uint16_t> danger_mask(const Game& game) {
  std::vector<std::uint16_t> mask;
  fill_danger_mask(game, mask, DenGround::Wide);
  return mask;
}

// How far the heroes' circle around a start's core reaches to either side of the
// centre column, by row from the centre row: the most |dx| with dx² + dy² below
// START_FOE_DISTANCE².
constexpr auto HERO_FREE_ROWS = static_cast<std::int32_t>(START_FOE_DISTANCE);
constexpr auto HERO_FREE_HALF_WIDTHS = [] {
  std::array<std::int32_t, HERO_FREE_ROWS> widths{};
  for (std::int32_t dy = 0; dy < HERO_FREE_ROWS; ++dy) {
    std::int32_t& dx = widths[static_cast<std::size_t>(dy)];
    while ((dx + 1) * (dx + 1) + dy * dy < HERO_FREE_ROWS * HERO_FREE_ROWS) ++dx;
  }
  return widths;
}();

// Counts of tiles of one sort over any rectangle of the map, in constant time: the
// sum over the rectangle from (0, 0) to each tile (a summed-area table). The start
// search asks the same questions of thousands of candidate squares that overlap; the
// table answers each one without walking its tiles again.
class TileCounts {
 public:
  template <class F>
  TileCounts(std::int32_t w, std::int32_t h, F value) : w_(w), h_(h), sum_(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1), 0) {
    for (std::int32_t y = 0; y < h; ++y) {
      std::int64_t row = 0;
      for (std::int32_t x = 0; x < w; ++x) {
        row += value(tile_index(x, y));
        sum_[at(x + 1, y + 1)] = sum_[at(x + 1, y)] + row;
      }
    }
  }
  // Over the inclusive rectangle, clipped to the map.
  std::int64_t count(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w_ - 1);
    y1 = std::min(y1, h_ - 1);
    if (x0 > x1 || y0 > y1) return 0;
    return sum_[at(x1 + 1, y1 + 1)] - sum_[at(x0, y1 + 1)] - sum_[at(x1 + 1, y0)] + sum_[at(x0, y0)];
  }

 private:
  std::size_t at(std::int32_t x, std::int32_t y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_ + 1) + static_cast<std::size_t>(x); }
  std::int32_t w_, h_;
  std::vector<std::int64_t> sum_;
};

// Everything the start search asks of the map for one side, worked out once: the map
// does not change while the search runs, and every candidate reads the same tiles.
struct StartSearch {
  const Game& game;
  std::uint8_t side;
  std::int64_t ore_gold;
  std::int32_t w, h;
  std::vector<std::uint16_t> danger = danger_mask(game);
  std::vector<TilePos> foe_cores;
  std::int32_t foe_core_distance = START_FOE_CORE_DISTANCE;
  // The search of the ground the Workers reach: a tile is seen in this search when
  // its mark is the search's number, so no list is cleared between candidates.
  std::vector<std::uint32_t> seen;
  std::uint32_t search_number = 0;
  std::vector<std::size_t> open;

  StartSearch(const Game& g, std::uint8_t s, std::int64_t gold)
      : game(g), side(s), ore_gold(gold), w(static_cast<std::int32_t>(MAP_SIZE.w)),
        h(static_cast<std::int32_t>(MAP_SIZE.h)), seen(g.map.t.size(), 0) {
    for (const std::uint8_t other : all_sides(game)) {
      // (A side being placed exists in no team yet: all-allied is the only alliance.)
      if (other == side || game.all_allied || are_allies(game, side, other)) continue;
      if (const std::optional<TilePos> at = side_core(game, other)) foe_cores.push_back(*at);
    }
    measure_regions();
  }

  // The size of the ground open to the Workers that each tile of it belongs to (0
  // elsewhere): one flood over the map, which every candidate then reads.
  std::vector<std::uint32_t> region;
  std::uint32_t room_needed = static_cast<std::uint32_t>(game.map.t.size() / START_ROOM_SHARE);
  void measure_regions() {
    region.assign(game.map.t.size(), 0);
    std::vector<std::size_t> members;
    for (std::size_t first = 0; first < region.size(); ++first) {
      if (region[first] != 0 || !open_to_workers(first)) continue;
      members.assign(1, first);
      region[first] = 1;  // seen; the size is written when the flood ends
      for (std::size_t k = 0; k < members.size(); ++k) {
        const TileXY p = tile_xy(members[k]);
        for (const Dir d : DIRS4) {
          const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
          if (!in_map(x, y)) continue;
          const std::size_t i = tile_index(x, y);
          if (region[i] != 0 || !open_to_workers(i)) continue;
          region[i] = 1;
          members.push_back(i);
        }
      }
      for (const std::size_t i : members) region[i] = static_cast<std::uint32_t>(members.size());
    }
  }

  bool guarded(std::size_t i) const { return guarded_near(danger, i, side); }
  // Ground the Workers walk on or dig through, that no foe guards.
  bool open_to_workers(std::size_t i) const {
    const Tile& t = game.map.t[i];
    return (kind_in(WORKER_GROUND, t.k) || is_walkable_tile(t)) && !guarded(i);
  }

  const TileCounts owned{w, h, [&](std::size_t i) { return game.map.t[i].o != Side::None; }};
  const TileCounts unfit{w, h, [&](std::size_t i) { return !kind_in(START_KINDS, game.map.t[i].k); }};
  const TileCounts guarded_tiles{w, h, [&](std::size_t i) { return guarded(i); }};
  const TileCounts heroes{w, h, [&](std::size_t i) { return game.map.t[i].o == Side::Hero; }};
  const TileCounts open_tiles{w, h, [&](std::size_t i) { return open_to_workers(i); }};
  const TileCounts open_ore{w, h, [&](std::size_t i) { return open_to_workers(i) && kind_in(ORE_KINDS, game.map.t[i].k); }};
  const TileCounts open_gold{w, h, [&](std::size_t i) {
    const Tile& t = game.map.t[i];
    return open_to_workers(i) && kind_in(ORE_KINDS, t.k) ? std::int64_t{std::max(t.g, 0)} : 0;
  }};

  bool ground_is_clear(TilePos core);
  std::optional<TilePos> nearest_clear(TilePos wanted);
  bool ore_within_reach(TilePos core, const StartGround& g);
};

// The ore the start's Workers can get at: counted over the ground they can walk
// or dig to from the start's square, within START_ORE_REACH of the core, without
// crossing ground the side's foes guard. Ore across a river, behind plain rock or
// past a den is no income. And that ground must lead on past START_ORE_REACH: a
// pocket closed by rivers, rock, the border or guarded ground holds only the ore
// inside it, and once that is mined out the master has no tunnel to more; so does a
// wider pocket closed farther out (START_ROOM_SHARE).
bool StartSearch::ore_within_reach(TilePos core, const StartGround& g) {
  const std::int32_t bx0 = core.x - START_ORE_REACH, by0 = core.y - START_ORE_REACH;
  const std::int32_t bx1 = core.x + START_ORE_REACH, by1 = core.y + START_ORE_REACH;
  // What the whole reach holds outside the square is the most the Workers can find:
  // most candidates without enough ore are turned down here, without a search.
  const auto outside = [&](const TileCounts& c) { return c.count(bx0, by0, bx1, by1) - c.count(g.x0, g.y0, g.x1, g.y1); };
  const std::int64_t rim = open_tiles.count(bx0, by0, bx1, by1) - open_tiles.count(bx0 + 1, by0 + 1, bx1 - 1, by1 - 1);
  if (outside(open_ore) < START_ORE_NEEDED || outside(open_gold) < ore_gold || rim == 0) return false;

  const auto inside = [&](std::int32_t x, std::int32_t y) {
    return x >= bx0 && x <= bx1 && y >= by0 && y <= by1 && in_map(x, y);
  };
  const auto on_ground = [&](std::int32_t x, std::int32_t y) { return x >= g.x0 && x <= g.x1 && y >= g.y0 && y <= g.y1; };
  if (++search_number == 0) {  // the marks wrapped: start them afresh
    std::fill(seen.begin(), seen.end(), 0);
    search_number = 1;
  }
  open.clear();
  for (std::int32_t y = g.y0; y <= g.y1; ++y)
    for (std::int32_t x = g.x0; x <= g.x1; ++x)
      if (in_map(x, y)) {
        seen[tile_index(x, y)] = search_number;
        open.push_back(tile_index(x, y));
      }
  std::int32_t found = 0;
  std::int64_t gold = 0;
  bool leads_on = false;
  while (!open.empty()) {
    const TileXY p = tile_xy(open.back());
    open.pop_back();
    for (const Dir d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      if (!inside(x, y) || on_ground(x, y)) continue;
      const std::size_t i = tile_index(x, y);
      if (seen[i] == search_number || !open_to_workers(i)) continue;
      seen[i] = search_number;
      const Tile& t = game.map.t[i];
      if (kind_in(ORE_KINDS, t.k)) {
        ++found;
        gold += std::max(t.g, 0);
      }
      leads_on = leads_on || (std::max(std::abs(x - core.x), std::abs(y - core.y)) == START_ORE_REACH &&
                              region[i] >= room_needed);
      if (found >= START_ORE_NEEDED && gold >= ore_gold && leads_on) return true;
      open.push_back(i);
    }
  }
  return false;
}

// Ring by ring around `wanted`, the nearest in a ring by straight distance.
std::optional<TilePos> StartSearch::nearest_clear(TilePos wanted) {
  for (std::int32_t r = 0; r < std::max(w, h); ++r) {
    std::optional<TilePos> best;
    std::int64_t best_d = 0;
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      // The ring only: its top and bottom rows whole, its sides' two tiles between.
      const std::int32_t step = std::abs(dy) == r ? 1 : std::max(2 * r, 1);
      for (std::int32_t dx = -r; dx <= r; dx += step) {
        const std::int64_t d = std::int64_t{dx} * dx + std::int64_t{dy} * dy;
        const TilePos at{wanted.x + dx, wanted.y + dy};
        if ((best && d >= best_d) || !ground_is_clear(at)) continue;
        best = at;
        best_d = d;
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

bool StartSearch::ground_is_clear(TilePos core) {
  const StartGround g = start_ground(core);
  // The square keeps two tiles off the border, and the portal needs its room.
  if (g.x0 < 2 || g.y0 < 2 || g.x1 > w - 4 || g.y1 > h - 3) return false;
  if (owned.count(g.x0 - START_MARGIN, g.y0 - START_MARGIN, g.x1 + START_MARGIN, g.y1 + START_MARGIN) != 0 ||
      unfit.count(g.x0, g.y0, g.x1, g.y1) != 0)
    return false;
  // The first ground reaches START_GUARD_FREE tiles from the core's centre: none of
  // it may lie where the side's foes guard (their reach takes them START_FOE_DISTANCE
  // from the core). The heroes' own ground (a fort, a raid's landing zone) is where
  // they stand: none of it closer than START_FOE_DISTANCE to the core's centre, row
  // by row across that circle.
  const TilePos c{core.x + 1, core.y + 1};
  if (guarded_tiles.count(c.x - START_GUARD_FREE, c.y - START_GUARD_FREE, c.x + START_GUARD_FREE,
                          c.y + START_GUARD_FREE) != 0)
    return false;
  for (std::int32_t dy = 1 - HERO_FREE_ROWS; dy < HERO_FREE_ROWS; ++dy) {
    const std::int32_t dx = HERO_FREE_HALF_WIDTHS[static_cast<std::size_t>(std::abs(dy))];
    if (heroes.count(c.x - dx, c.y + dy, c.x + dx, c.y + dy) != 0) return false;
  }
  // A foe's dungeon keeps its distance: two masters that start side by side fight
  // over one patch of ore before either has a creature.
  for (const TilePos& at : foe_cores)
    if (std::max(std::abs(at.x - core.x), std::abs(at.y - core.y)) < foe_core_distance) return false;
  return ore_within_reach(core, g);
}

}  // namespace

StartGround start_ground(TilePos core) { return {core.x - 3, core.y - 3, core.x + 8, core.y + 5}; }

TilePos clear_start_near(const Game& game, std::uint8_t side, TilePos wanted, std::int64_t ore_gold) {
  StartSearch search(game, side, ore_gold);
  const auto shorter = static_cast<std::int32_t>(std::min(MAP_SIZE.w, MAP_SIZE.h));
  search.foe_core_distance = std::max(START_FOE_CORE_DISTANCE, shorter / START_FOE_CORE_SHARE);
  if (const std::optional<TilePos> at = search.nearest_clear(wanted)) return *at;
  // Only a map without clear ground that far from every foe has a start nearer one.
  if (search.foe_core_distance > START_FOE_CORE_DISTANCE && !search.foe_cores.empty()) {
    search.foe_core_distance = START_FOE_CORE_DISTANCE;
    if (const std::optional<TilePos> at = search.nearest_clear(wanted)) return *at;
  }
  return wanted;
}

void clear_start_area(std::span<Tile> tiles, std::uint8_t side, std::int32_t x, std::int32_t y) {
  const Side o = owner_of(side);
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  for (std::int32_t ty = y - 3; ty <= y + 5; ++ty) {
    if (ty < 2 || ty >= h - 2) continue;
    for (std::int32_t tx = x - 3; tx <= x + 5; ++tx) {
      if (tx < 2 || tx >= w - 2) continue;
      Tile& t = tiles[tile_index(tx, ty)];
      if (t.k == Core || t.k == Portal || t.k == Gate) continue;
      make_owned(t, Floor, o);
    }
  }
  for (std::int32_t ty = y; ty < y + 3; ++ty) {
    for (std::int32_t tx = x; tx < x + 3; ++tx) {
      if (!in_map(tx, ty)) continue;
      Tile& t = tiles[tile_index(tx, ty)];
      t.k = Core;
      t.o = o;
    }
  }
}

void place_portal(Game& game, std::uint8_t side, std::int32_t x, std::int32_t y) {
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  if (y < 2 || std::int64_t{x} + 9 >= w - 2 || std::int64_t{y} + 3 >= h - 2) return;
  for (std::int32_t ty = y; ty < y + 3; ++ty) {
    for (std::int32_t tx = x + 6; tx < x + 9; ++tx) {
      if (!in_map(tx, ty)) continue;
      Tile& t = game.map.t[tile_index(tx, ty)];
      if (t.k == Core || t.k == Gate) continue;
      make_owned(t, Portal, owner_of(side));
    }
  }
  const TilePos at{x + 6, y};
  if (std::find(game.map.portals.begin(), game.map.portals.end(), at) == game.map.portals.end())
    game.map.portals.push_back(at);
}

void garrison_forts(Game& game) {
  // Copied: spawning appends units and must not disturb the list being walked.
  const std::vector<TilePos> forts = game.map.treasures;
  for (std::size_t i = 0; i < forts.size(); ++i) {
    const float cx = static_cast<float>(forts[i].x) + 0.5f, cy = static_cast<float>(forts[i].y) + 0.5f;
    const CreatureKind last = i % 2 == 1 ? CreatureKind::Knight : CreatureKind::Priest;
    const std::pair<CreatureKind, float> guards[] = {
        {CreatureKind::Knight, -0.9f}, {CreatureKind::Archer, -0.3f}, {CreatureKind::Dwarf, 0.3f}, {last, 0.9f}};
    for (const auto& [kind, dx] : guards) {
      if (spawn_unit(game, kind, true, cx + dx, cy, 2) == 0) return;
      Ent& u = game.ents.back();
      u.guard = true;
      u.home = home_on_ground(game.map, cx, cy);
    }
  }
}

namespace {

// A rival master's Workers leave the ground its foes guard alone (the danger
// mask's guarded ground: around a wild beast's or a colony's home while the guards
// live, around heroes and foes' creatures, under a foe's tower): each one sent to
// claim it would be killed, and its master, who never sees why, would send the
// next. A player sees the guards.
bool guarded_from_rival(const Game& game, std::size_t tile) {
  return rival_plays(game, game.side) && guarded_near(game, tile, game.side);
}

}  // namespace

bool claimable(const Game& game, std::size_t tile) {
  const Tile& t = game.map.t[tile];
  const auto o = static_cast<std::uint8_t>(t.o);
  if (o == game.team) return false;
  if (o == 0) return kind_in(CLAIM_UNOWNED, t.k);
  if (t.o != Side::Hero && are_allies(game, game.side, static_cast<std::uint8_t>(o - 1))) return false;
  return kind_in(CLAIM_ENEMY, t.k);
}

std::optional<std::size_t> can_claim(const Game& game, std::size_t tile, std::uint32_t claimant) {
  const Tile& t = game.map.t[tile];
  if (!claimable(game, tile)) return std::nullopt;
  if (t.o != Side::None && danger_near(game, tile, game.side)) return std::nullopt;
  if (t.r != 0 && t.r != claimant) return std::nullopt;
  const auto [x, y] = tile_xy(tile);
  for (const Dir d : DIRS4) {
    const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
    const Tile* n = tile_at(game.map.t, nx, ny);
    if (n == nullptr || static_cast<std::uint8_t>(n->o) != game.team) continue;
    // Last, as the dearest test: only a tile beside our ground walks the towers.
    if (guarded_from_rival(game, tile)) return std::nullopt;
    return tile_index(nx, ny);
  }
  return std::nullopt;
}

void capture_claimed_tile(Game& game, std::size_t tile) {
  Tile& t = game.map.t[tile];
  const auto [x, y] = tile_xy(tile);
  const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
  switch (t.k) {
    case Treasury:
      if (t.g <= 0) return;
      // A vault's gold becomes ours where it lies. Taken from another master, it
      // leaves that master's counter too: otherwise the placement would lay it out
      // again on the loser's other treasuries and the world would gain gold.
      if (t.o != Side::None && t.o != Side::Hero) {
        if (const auto loser = side_of_team(game, static_cast<std::uint8_t>(t.o)); loser && *loser != game.side) {
          for (MasterState& m : game.masters)
            if (m.side == *loser) m.gold = std::max(0.0f, m.gold - static_cast<float>(t.g));
        }
      }
      game.gold += static_cast<float>(t.g);
      game.loot += static_cast<float>(t.g);
      spawn_particles(game, 5, cx, cy, 0.4f, 5, 1.0f, 1.0f, 1.0f, 0xff3cd2ffu, 0.1f);
      add_effect(game, 5, cx, cy, cx, cy, 0.8f, 0xff3cd2ffu);
      sound_at(game, 23, cx, cy);
      post_message(game, "msg.vault_taken", {std::to_string(t.g)});
      return;
    case ManaSpring: celebrate(game, cx, cy, 0xffffe060u, 31, "msg.spring_taken"); return;
    case Shard:
      game.shards_taken += 1;
      celebrate(game, cx, cy, 0xff6060ffu, 20, "msg.shard_taken");
      return;
    case RuneChest:
      t.k = Floor;
      game.rune_free += 1;
      celebrate(game, cx, cy, 0xff40c0ffu, 20, "msg.rune_chest");
      return;
    default: return;
  }
}

}  // namespace vt
