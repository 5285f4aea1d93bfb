#include "game/start_layout.h"

#include <algorithm>
#include <string>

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

bool ore_within_reach(const Game& game, TilePos core, const StartGround& g) {
  std::int32_t found = 0;
  for (std::int32_t y = core.y - START_ORE_REACH; y <= core.y + START_ORE_REACH; ++y) {
    for (std::int32_t x = core.x - START_ORE_REACH; x <= core.x + START_ORE_REACH; ++x) {
      if (x >= g.x0 && x <= g.x1 && y >= g.y0 && y <= g.y1) continue;
      const Tile* t = tile_at(game.map.t, x, y);
      if (t != nullptr && kind_in(ORE_KINDS, t->k) && ++found >= START_ORE_NEEDED) return true;
    }
  }
  return false;
}

bool is_foe_near_start(const Ent& u) { return u.alive && ((u.hero && u.captive == 0) || u.side == SIDE_WILD); }

bool ground_is_clear(const Game& game, TilePos core) {
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  const StartGround g = start_ground(core);
  // The square keeps two tiles off the border, and the portal needs its room.
  if (g.x0 < 2 || g.y0 < 2 || g.x1 > w - 4 || g.y1 > h - 3) return false;
  for (std::int32_t y = g.y0 - START_MARGIN; y <= g.y1 + START_MARGIN; ++y) {
    for (std::int32_t x = g.x0 - START_MARGIN; x <= g.x1 + START_MARGIN; ++x) {
      const Tile* t = tile_at(game.map.t, x, y);
      if (t == nullptr) continue;
      if (t->o != Side::None) return false;
      const bool on_ground = x >= g.x0 && x <= g.x1 && y >= g.y0 && y <= g.y1;
      if (on_ground && !kind_in(START_KINDS, t->k)) return false;
    }
  }
  const float cx = static_cast<float>(core.x) + 1.5f, cy = static_cast<float>(core.y) + 1.5f;
  const auto near = [&](float x, float y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < START_FOE_DISTANCE * START_FOE_DISTANCE;
  };
  for (const Ent& u : game.ents)
    if (is_foe_near_start(u) && near(u.x, u.y)) return false;
  for (const auto& t : game.towers) {  // (Tower names a tile kind here)
    if (!t.hero) continue;
    const auto [tx, ty] = tile_xy(t.tile);
    if (near(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f)) return false;
  }
  // The heroes' own ground (a fort, a raid's landing zone) is where they stand.
  const auto reach = static_cast<std::int32_t>(START_FOE_DISTANCE);
  for (std::int32_t y = core.y + 1 - reach; y <= core.y + 2 + reach; ++y) {
    for (std::int32_t x = core.x + 1 - reach; x <= core.x + 2 + reach; ++x) {
      const Tile* t = tile_at(game.map.t, x, y);
      if (t != nullptr && t->o == Side::Hero && near(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
        return false;
    }
  }
  return ore_within_reach(game, core, g);
}

}  // namespace

StartGround start_ground(TilePos core) { return {core.x - 3, core.y - 3, core.x + 8, core.y + 5}; }

TilePos clear_start_near(const Game& game, TilePos wanted) {
  const auto reach = static_cast<std::int32_t>(std::max(MAP_SIZE.w, MAP_SIZE.h));
  for (std::int32_t r = 0; r < reach; ++r) {
    std::optional<TilePos> best;
    std::int64_t best_d = 0;
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      for (std::int32_t dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;  // the ring only
        const std::int64_t d = std::int64_t{dx} * dx + std::int64_t{dy} * dy;
        const TilePos at{wanted.x + dx, wanted.y + dy};
        if ((best && d >= best_d) || !ground_is_clear(game, at)) continue;
        best = at;
        best_d = d;
      }
    }
    if (best) return *best;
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
      spawn_unit(game, kind, true, cx + dx, cy, 2);
      Ent& u = game.ents.back();
      u.guard = true;
      u.home = home_on_ground(game.map, cx, cy);
    }
  }
}

namespace {

// A rival master's Workers leave the ground a wild beast or a colony guards alone
// while the guards live, the ground around heroes (a raid standing in its zone, a
// fort's garrison) and the ground a foe's tower covers: each one sent to claim
// it would be killed, and its master, who never sees why, would send the next. A
// player sees the guards.
bool guarded_from_rival(const Game& game, std::size_t tile) {
  const bool rival = std::any_of(game.rivals.begin(), game.rivals.end(),
                                 [&](const Rival& r) { return r.alive && r.side == game.side; });
  if (!rival) return false;
  if (wild_home_near(game, tile) || hero_near(game, tile)) return true;
  const TileXY p = tile_xy(tile);
  return std::any_of(game.towers.begin(), game.towers.end(), [&](const auto& t) {
    const std::uint8_t side = tower_side(game, t);
    if (side == game.side || are_allies(game, game.side, side) || t.tile >= game.map.t.size()) return false;
    const TileXY q = tile_xy(static_cast<std::size_t>(t.tile));
    const float dx = static_cast<float>(p.x) - static_cast<float>(q.x), dy = static_cast<float>(p.y) - static_cast<float>(q.y);
    const float r = tower_range(t.kind, t.level);
    return dx * dx + dy * dy <= r * r;
  });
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
