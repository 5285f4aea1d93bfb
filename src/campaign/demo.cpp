/*
 * Builds a ready-made battle between a dungeon and a knights' camp on one small map. The steps
 * after generation reshape it from west to east: a player's base, a river with a dry crossing,
 * then open surface with the hero gate. They run in a fixed order, since later steps test or
 * overwrite the tiles earlier ones left. Two random states are in play: a local one shapes the
 * terrain, while the one in the demo record drives later spawns and tower levels. The calls that
 * place a trap, a tower or a unit also work on a world already running.
 */
#include "campaign/demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "economy/traps.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/torches.h"
#include "game/towers.h"
#include "game/units.h"
#include "mapgen/mapgen.h"

namespace vt {

namespace {

// The generator asks for 72 x 48; its clamp makes the map 72 x 64, and every place
// below lies in the upper 48 rows.
constexpr std::size_t DEMO_W = 72, DEMO_H = 48;
// The base, the crossing and the gate line up on this row: the river is floor on rows 22 to 24,
// and the gate fills the same rows.
constexpr std::int32_t DEMO_CORE_ROW = 23;

// A kind's chance is its weight over the sum of its table, so a Knight with 5 of 16 shares comes
// in 5 of 16 draws.
struct Share {
  CreatureKind kind;
  std::uint32_t weight;
};
// Creatures (20 shares) and knights (16 shares); a draw d picks share d mod total.
constexpr std::array<Share, 12> CREATURE_SHARES = {{
    {CreatureKind::Kobold, 4},
    {CreatureKind::Spider, 3},
    {CreatureKind::Mage, 2},
    {CreatureKind::Ogre, 2},
    {CreatureKind::Jailer, 1},
    {CreatureKind::Priestess, 1},
    {CreatureKind::Bat, 2},
    {CreatureKind::Gargoyle, 1},
    {CreatureKind::Owl, 1},
    {CreatureKind::Wyrm, 1},
    {CreatureKind::Cogling, 1},
    {CreatureKind::Revenant, 1},
}};
constexpr std::array<Share, 8> KNIGHT_SHARES = {{
    {CreatureKind::Knight, 5},
    {CreatureKind::Archer, 3},
    {CreatureKind::Priest, 2},
    {CreatureKind::Dwarf, 2},
    {CreatureKind::Paladin, 1},
    {CreatureKind::Giant, 1},
    {CreatureKind::Fairy, 1},
    {CreatureKind::BattleMage, 1},
}};

// Both ends are inclusive: 22, 25, 19, 21 is four columns by three rows.
struct RoomRect {
  TileKind kind;
  std::int32_t x0, x1, y0, y1;
};
constexpr std::array<RoomRect, 7> BASE_ROOMS = {{
    {TileKind::Treasury, 22, 25, 19, 21},
    {TileKind::Forge, 22, 25, 25, 27},
    {TileKind::Library, 22, 25, 13, 15},
    {TileKind::Temple, 22, 25, 31, 33},
    {TileKind::Lair, 6, 11, 15, 19},
    {TileKind::Training, 9, 14, 29, 33},
    {TileKind::Aerie, 14, 18, 12, 16},
}};

// The centre is in map units, where tile (x, y) has its middle at (x + 0.5, y + 0.5).
struct Outcrop {
  float x, y, radius;
  TileKind kind;
};
constexpr std::array<Outcrop, 13> OUTCROPS = {{
    {12.0f, 10.5f, 1.7f, TileKind::Earth},
    {23.5f, 8.5f, 1.4f, TileKind::Earth},
    {19.0f, 34.0f, 1.9f, TileKind::Earth},
    {27.5f, 38.0f, 1.3f, TileKind::Earth},
    {6.5f, 24.5f, 1.1f, TileKind::Earth},
    {29.0f, 14.0f, 1.2f, TileKind::Earth},
    {47.5f, 9.5f, 1.5f, TileKind::Rock},
    {58.0f, 13.0f, 1.8f, TileKind::Rock},
    {52.0f, 36.5f, 1.7f, TileKind::Rock},
    {62.0f, 29.5f, 1.3f, TileKind::Rock},
    {44.5f, 39.0f, 1.1f, TileKind::Rock},
    {42.0f, 31.5f, 1.2f, TileKind::Rock},
    {31.5f, 20.5f, 0.75f, TileKind::Earth},
}};

// Side 0 is the player's; any other value makes a hero tower.
struct TowerPlace {
  std::int32_t x, y;
  TowerKind kind;
  std::uint8_t side;
};
constexpr std::array<TowerPlace, 7> TOWER_PLACES = {{
    {30, 18, TowerKind::Arrow, 0},
    {32, 28, TowerKind::Cannon, 0},
    {29, 26, TowerKind::Magic, 0},
    {29, 20, TowerKind::Rune, 0},
    {38, 18, TowerKind::Arrow, 1},
    {40, 28, TowerKind::Arrow, 1},
    {43, 15, TowerKind::Cannon, 1},
}};

struct TrapPlace {
  TrapKind kind;
  std::int32_t x, y;
};
// The three doors stand in the gaps build_base opens in the wall at column 27, on rows 17, 23 and
// 29, so the two must change together. Spikes, Poison, Fire, Frost and Mine lie on or right beside
// the river's dry crossing.
constexpr std::array<TrapPlace, 10> TRAP_PLACES = {{
    {TrapKind::WoodDoor, 27, 17},
    {TrapKind::IronDoor, 27, 23},
    {TrapKind::MagicDoor, 27, 29},
    {TrapKind::Spikes, 35, 22},
    {TrapKind::Poison, 37, 24},
    {TrapKind::Fire, 36, 23},
    {TrapKind::Frost, 34, 24},
    {TrapKind::Mine, 38, 22},
    {TrapKind::Roller, 30, 23},
    {TrapKind::Alarm, 31, 18},
}};

// A draw as a fraction: the top 24 bits over 2^24.
float unit_of(std::uint32_t draw) { return static_cast<float>(draw >> 8) / 16777216.0f; }

// Walks the table, taking each weight off the remainder until it falls inside one. For a creature
// draw of 47 the remainder is 47 mod 20 = 7; Kobold leaves 3, Spider leaves 0, and 0 is below
// Mage's 2, so Mage is picked. The weights must not sum to zero.
template <std::size_t N>
CreatureKind pick_share(const std::array<Share, N>& shares, std::uint32_t draw) {
  std::uint32_t total = 0;
  for (const Share& s : shares) total += s.weight;
  std::uint32_t left = draw % total;
  for (const Share& s : shares) {
    if (left < s.weight) return s.kind;
    left -= s.weight;
  }
  // Not reached with a non-zero total, because the remainder starts below the sum of the weights.
  return shares.back().kind;
}

// The river's middle column bends with the row: 1.6 sin(0.3 y), rounded.
std::int32_t river_bend(std::int32_t y) {
  // The result runs from -2 to 2. Row 5 gives 1.6 sin(1.5), about 1.6, so 2, and the river there
  // covers columns 35 to 39. It depends on the row alone, so the cave's ownership border and the
  // river's bed agree.
  return static_cast<std::int32_t>(std::round(1.6f * std::sin(0.3f * static_cast<float>(y))));
}

bool in_rows(std::int32_t y, std::int32_t a, std::int32_t b) { return y >= a && y <= b; }
// The rows where the knights' tunnels leave their camp.
bool tunnel_row(std::int32_t y) { return in_rows(y, 18, 21) || in_rows(y, 24, 28); }

// Opens an ellipse around (36, 24) whose rim is bent by two sine waves and roughened tile by tile.
void carve_cave(Game& game, std::uint32_t& state) {
  const float phase = 6.0f * rand_float(state);
  for (std::int32_t y = 2; y <= 45; ++y) {
    const std::int32_t n = river_bend(y);
    for (std::int32_t x = 2; x <= 69; ++x) {
      const float dx = static_cast<float>(x - 36) / 34.56f, dy = static_cast<float>(y - 24) / 21.12f;
      const float a = std::atan2(dy, dx);
      // The noise is drawn before the tile is tested, so the number of draws does not depend on
      // the cave's shape.
      const float r = 1.0f + 0.11f * std::sin(3.0f * a + phase) + 0.07f * std::sin(7.0f * a - phase) +
                      0.06f * (rand_float(state) - 0.5f);
      Tile& t = game.map.t[tile_index(x, y)];
      // The generator's core and treasury survive; the base is built around them.
      if (dx * dx + dy * dy > r * r || t.k == TileKind::Treasury || t.k == TileKind::Core) continue;
      t.k = TileKind::Floor;
      t.g = 0;
      t.rf = false;
      // On row 23 the bend is 1, so columns up to 33 are the player's, 34 to 38 nobody's and 39
      // onwards the heroes'.
      t.o = x < n + 33 ? Side::Player : x > n + 37 ? Side::Hero : Side::None;
    }
  }
}

// Lays the river over the neutral band of carve_cave, replacing whatever is there, so it must come
// after the cave.
void carve_river(Game& game) {
  for (std::int32_t y = 1; y <= 46; ++y) {
    const std::int32_t n = river_bend(y);
    for (std::int32_t x = n + 33; x <= n + 37; ++x) {
      Tile& t = game.map.t[tile_index(x, y)];
      t.o = Side::None;
      t.g = 0;
      t.rf = false;
      // Lava runs down to row 21 and water starts at row 25; the floor between them is the
      // crossing.
      t.k = y < 22 ? TileKind::Lava : y <= 24 ? TileKind::Floor : TileKind::Water;
    }
  }
  // These tiles widen the crossing at two opposite corners: the first pair was lava at the river's
  // west edge, the second water at its east edge.
  for (auto [x, y] : {TilePos{33, 21}, TilePos{34, 21}, TilePos{38, 25}, TilePos{39, 25}})
    game.map.t[tile_index(x, y)].k = TileKind::Floor;
}

void raise_outcrops(Game& game, std::uint32_t& state) {
  for (const Outcrop& o : OUTCROPS) {
    // The box reaches a full tile past the radius, enough for the rim noise, which adds at most a
    // quarter of a tile.
    const auto y0 = static_cast<std::int32_t>(std::floor(o.y - o.radius - 1.0f));
    const auto y1 = static_cast<std::int32_t>(std::floor(o.y + o.radius + 1.0f));
    const auto x0 = static_cast<std::int32_t>(std::floor(o.x - o.radius - 1.0f));
    const auto x1 = static_cast<std::int32_t>(std::floor(o.x + o.radius + 1.0f));
    for (std::int32_t y = y0; y <= y1; ++y) {
      for (std::int32_t x = x0; x <= x1; ++x) {
        if (!in_map(x, y)) continue;
        const float limit = o.radius + 0.5f * (rand_float(state) - 0.5f);
        const float ex = static_cast<float>(x) + 0.5f - o.x, ey = static_cast<float>(y) + 0.5f - o.y;
        Tile& t = game.map.t[tile_index(x, y)];
        // Floor alone is raised, so the river's lava and water and the core stay as they are.
        if (ex * ex + ey * ey > limit * limit || t.k != TileKind::Floor) continue;
        t.k = o.kind;
        t.o = Side::None;
        t.rf = o.kind == TileKind::Earth && x < 29;
      }
    }
  }
}

// Furnishes the player's side. It needs the cave and the outcrops in place, since the wall and the
// rooms depend on which tiles are still open.
void build_base(Game& game) {
  for (std::int32_t y = 2; y <= 45; ++y) {
    Tile& t = game.map.t[tile_index(27, y)];
    if (kind_in(SOLID_KINDS, t.k)) continue;
    t.k = TileKind::Earth;
    t.o = Side::Player;
    t.rf = true;
  }
  // Comes after the wall so that it cuts through it. The tiles on both sides are cleared as well,
  // so that rock or an outcrop cannot block a doorway.
  for (std::int32_t y : {17, 23, 29}) {
    for (std::int32_t x = 26; x <= 28; ++x) {
      Tile& t = game.map.t[tile_index(x, y)];
      t.k = TileKind::Floor;
      t.o = Side::Player;
      t.rf = false;
    }
  }
  for (const RoomRect& room : BASE_ROOMS) {
    for (std::int32_t y = room.y0; y <= room.y1; ++y) {
      for (std::int32_t x = room.x0; x <= room.x1; ++x) {
        Tile& t = game.map.t[tile_index(x, y)];
        // A room takes just the player's open floor, so a rectangle crossed by an outcrop or the
        // cave's rim comes out smaller.
        if (t.k == TileKind::Floor && t.o == Side::Player) t.k = room.kind;
      }
    }
  }
  // Covers the generator's own treasury tiles as well as the room laid above.
  for (Tile& t : game.map.t)
    if (t.k == TileKind::Treasury) t.g = 300;
  Tile& spring = game.map.t[tile_index(24, 23)];
  spring.k = TileKind::ManaSpring;
  spring.o = Side::Player;
}

// Turns the east into open country under the sky, behind a rock strip two columns wide that is
// pierced on the tunnel rows. It replaces the tiles of columns 54 to 69, so the gate has to be
// raised afterwards.
void open_surface(Game& game, std::uint32_t& state) {
  Map& map = game.map;
  map.sky.assign(map.t.size(), 0);
  const auto sky = [&](std::int32_t x, std::int32_t y) { map.sky[tile_index(x, y)] = 1; };
  for (std::int32_t y = 1; y <= 46; ++y) {
    const std::uint32_t h = 0x9CF4A2EDu + 0x52B8C767u * static_cast<std::uint32_t>(y - 1);
    // The top and bottom rows are marked as sky but keep their tiles.
    if (y == 1 || y == 46) {
      for (std::int32_t x = 56; x <= 70; ++x) sky(x, y);
      continue;
    }
    for (std::int32_t x = 54; x <= 55; ++x) {
      Tile& t = map.t[tile_index(x, y)];
      t.k = tunnel_row(y) ? TileKind::Floor : TileKind::Rock;
      t.o = tunnel_row(y) ? Side::Hero : Side::None;
    }
    for (std::int32_t x = 56; x <= 69; ++x) {
      sky(x, y);
      Tile& t = map.t[tile_index(x, y)];
      t.o = Side::None;
      t.g = 0;
      t.rf = false;
      // Rock met here stays about six times in ten. A draw is spent on rock tiles alone, so the
      // later draws depend on the terrain.
      if (t.k == TileKind::Rock && rand_float(state) < 0.6f) continue;
      // A hash of the position, wrapping in 32 bits, instead of a random draw: trees fall on the
      // same tiles for every seed, except where rock was kept.
      const std::uint32_t b = (h + 0x1DD1B379u * static_cast<std::uint32_t>(x - 54)) >> 24;
      // About two tiles in three qualify, but rows 14 to 32 stay free of trees up to column 65,
      // which leaves room around the gate and where demo_spawn puts knights.
      if (b % 3 != 0 && (std::abs(y - 23) >= 10 || x > 65)) {
        t.k = TileKind::Tree;
        t.h = 6.0f;
      } else {
        t.k = TileKind::Floor;
      }
    }
    sky(70, y);
  }
}

void dig_knight_tunnels(Game& game) {
  for (std::int32_t y = 18; y <= 28; ++y) {
    if (!tunnel_row(y)) continue;
    // Column 54 is the tunnel's mouth, laid with the surface; the tunnel runs west
    // from it until it meets open ground.
    for (std::int32_t x = 53; x >= 40; --x) {
      // A row whose column 53 is already open gets no digging at all; column 40 is the furthest a
      // tunnel goes.
      if (is_walkable(game.map.t, x, y)) break;
      Tile& t = game.map.t[tile_index(x, y)];
      t.k = TileKind::Floor;
      t.o = Side::Hero;
    }
  }
}

void raise_gate(Game& game) {
  for (std::int32_t y = 22; y <= 24; ++y) {
    for (std::int32_t x = 61; x <= 63; ++x) {
      Tile& t = game.map.t[tile_index(x, y)];
      t.k = TileKind::Gate;
      t.o = Side::Hero;
    }
  }
  // The gate is stored by its top left tile, so this must match the loops above.
  game.map.gate = {61, 22};
}

bool trap_on(const Game& game, std::uint64_t tile) {
  return std::ranges::any_of(game.traps, [&](const Trap& t) { return t.tile == tile; });
}

}  // namespace

// Adds an armed trap without looking for one already on the tile; demo_world checks with trap_on
// first. A door changes the tile's kind, other traps leave it, and in both cases the tile becomes
// the player's.
void demo_build_trap(Game& game, std::uint64_t tile, TrapKind kind) {
  Tile& t = game.map.t[tile];
  if (is_door_kind(kind)) t.k = TileKind::Door;
  t.o = Side::Player;
  Trap trap;
  trap.id = game.next_id++;
  trap.kind = kind;
  trap.tile = tile;
  trap.stage = TrapStage::Armed;
  trap.hp = trap_start_hp(kind);
  trap.fired = 99.0f;
  game.traps.push_back(trap);
}

// Tries to add one unit, a creature in the west or a knight in the east, and does nothing in a
// world without a demo record.
void demo_spawn(Game& game, bool creature) {
  if (!game.demo) return;
  std::uint32_t& state = game.demo->seed;
  // Four separate declarations fix the order of the draws, and all are spent even if no unit
  // appears.
  const std::uint32_t d1 = xorshift32(state), d2 = xorshift32(state), d3 = xorshift32(state),
                      d4 = xorshift32(state);
  const CreatureKind kind = creature ? pick_share(CREATURE_SHARES, d1) : pick_share(KNIGHT_SHARES, d1);
  // Creatures land on columns 9 to 14 and knights on 57 to 62; rows run from 16 to 30.
  const float x = (creature ? 9.0f : 57.0f) + 6.0f * unit_of(d4);
  const float y = 23.5f + 14.0f * (unit_of(d3) - 0.5f);
  // A blocked spot is given up, not retried, so a call may add nobody.
  if (!is_walkable(game.map.t, sat_cast<std::int32_t>(x), sat_cast<std::int32_t>(y))) return;
  const std::uint32_t id = spawn_unit(game, kind, !creature, x, y, d2 % 6 + 2);
  for (Ent& u : game.ents) {
    if (u.id != id) continue;
    u.settled = true;
    u.happy = 1.0f;
  }
}

// Returns the tower already on the tile unchanged, even if its kind or side differs from those
// asked for. The reference points into game.towers, so adding another tower may invalidate it.
Tower& demo_place_tower(Game& game, std::int32_t x, std::int32_t y, TowerKind kind, std::uint8_t side) {
  const std::uint64_t tile = tile_index(x, y);
  const auto standing = std::ranges::find_if(game.towers, [&](const Tower& t) { return t.tile == tile; });
  if (standing != game.towers.end()) return *standing;
  Tile& t = game.map.t[tile];
  t.k = TileKind::Tower;
  t.o = side == 0 ? Side::Player : Side::Hero;
  Tower tower;
  tower.id = game.next_id++;
  tower.kind = kind;
  tower.tile = tile;
  // The lowest bit of a draw gives level 1 or 2. The opening towers are placed before the record
  // exists and so start at level 1.
  tower.level = game.demo ? 1 + (xorshift32(game.demo->seed) & 1u) : 1;
  tower.hp = tower_full_hp(kind, tower.level);
  tower.cd = 1.0f;
  tower.aim = 0.5f;
  tower.hero = side != 0;
  game.towers.push_back(tower);
  const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
  spawn_particles(game, 1, cx, cy, 0.2f, 12, 1.2f, 1.0f, 0.8f, TOWER_COLOUR[static_cast<std::size_t>(kind) & 3], 0.12f);
  if (game.effects.size() < MAX_EFFECTS) add_effect(game, 8, cx, cy, cx, cy, 0.5f, 0xff40d0ffu);
  return game.towers.back();
}

DemoWorld demo_world(std::uint32_t seed) {
  // The low bit is forced on because a xorshift state of zero would stay zero. Seeds 6 and 7
  // therefore share their carving draws, though the generator still gets the seed itself.
  std::uint32_t state = seed | 1u;
  MapGenOptions options;
  // Portals, caves and the gate are left out of the generated map; the steps below shape the cave
  // and raise the gate at set places.
  options.portal_count = 0;
  options.cave_count = 0;
  options.core_row = DEMO_CORE_ROW;
  options.hero_gate = false;
  DemoWorld out;
  Game& game = out.game;
  game = new_game(generate_map(seed, DEMO_W, DEMO_H, options), seed);
  game.ents.clear();

  carve_cave(game, state);
  carve_river(game);
  raise_outcrops(game, state);
  build_base(game);
  open_surface(game, state);
  dig_knight_tunnels(game);
  raise_gate(game);

  for (const TrapPlace& p : TRAP_PLACES) {
    const std::uint64_t tile = tile_index(p.x, p.y);
    if (!trap_on(game, tile)) demo_build_trap(game, tile, p.kind);
  }
  game.gate_hp = 3000.0f;
  game.mana = 400.0f;
  game.gate_on = false;
  for (const TowerPlace& p : TOWER_PLACES) demo_place_tower(game, p.x, p.y, p.kind, p.side);
  // Runs once the last trap and tower have changed their tiles.
  refresh_torches(game);

  // The record goes in before the opening spawns: a world without one spawns nothing,
  // and the battle should open with six units a side.
  DemoBattle battle;
  for (const TowerPlace& p : TOWER_PLACES) battle.tower_slots.push_back({p.x, p.y, p.kind, p.side, 0.0f});
  for (const TrapPlace& p : TRAP_PLACES) battle.trap_slots.push_back({tile_index(p.x, p.y), p.kind, 0.0f});
  battle.spawn_t = 0.0f;
  battle.spell_t = 6.0f;
  battle.seed = (seed * 0x2C9277B5u) | 1u;
  game.demo = std::move(battle);
  // Even turns try a creature and odd ones a knight, six of each.
  for (int i = 0; i < 12; ++i) demo_spawn(game, i % 2 == 0);
  return out;
}

}  // namespace vt
