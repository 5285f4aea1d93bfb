#include "savegame/edge_worlds.h"

#include <algorithm>
#include <array>

#include "base/check.h"
#include "economy/traps.h"  // trap_start_hp
#include "game/hand.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/units.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/validate.h"
#include "script/mscript.h"

namespace vt {

namespace {

constexpr std::uint64_t STEPS_PER_SECOND = 50;  // fixed steps of 20 ms

// The four corners, then the four edge middles, of the 3 x 3 blocks that the core,
// gate and portals are: each block's corner tile, held on the map.
std::array<TilePos, EDGE_LAYOUTS> spots(std::int32_t w, std::int32_t h) {
  const std::int32_t right = std::max(w - 3, 0), bottom = std::max(h - 3, 0), mx = w / 2, my = h / 2;
  return {{{0, 0}, {right, bottom}, {right, 0}, {0, bottom}, {mx, 0}, {mx, h - 1}, {0, my}, {w - 1, my}}};
}

// The spot across the map from spot k: corners pair with corners, edges with edges.
std::uint32_t opposite(std::uint32_t k) { return k ^ 1u; }

void put_block(Map& map, TilePos at, TileKind kind, Side owner) {
  for (std::int32_t y = at.y; y < at.y + 3; ++y)
    for (std::int32_t x = at.x; x < at.x + 3; ++x)
      if (x >= 0 && y >= 0 && static_cast<std::uint64_t>(x) < map.w && static_cast<std::uint64_t>(y) < map.h) {
        Tile& t = map.t[static_cast<std::size_t>(y) * map.w + static_cast<std::size_t>(x)];
        t.k = kind;
        t.o = owner;
      }
}

// Zones in the corners, along every edge and past them; a tile list names the two
// corners the blocks leave free.
std::string scripts_text(std::int32_t w, std::int32_t h) {
  const std::string W = std::to_string(w - 1), H = std::to_string(h - 1);
  return R"({"zones":[
    {"name":"nw","shape":"circle","at":[0,0],"radius":1.5},
    {"name":"se","shape":"circle","at":[)" + W + "," + H + R"(],"radius":1.5},
    {"name":"north","shape":"rect","from":[-3,-3],"to":[)" + W + R"(,0]},
    {"name":"east","shape":"line","from":[)" + W + R"(,-2],"to":[)" + W + "," + H + R"(]},
    {"name":"corners","shape":"tiles","tiles":[[0,)" + H + "],[" + W + R"(,0]]},
    {"name":"all","shape":"rect","from":[-9,-9],"to":[300,300]}],
  "scripts":{"start":[["Spawn",0,"Kobold",["Num",3],["Num",2],{"p":"Zone","zone":"corners"},"first"]],
   "triggers":[
    {"name":"raid","kind":["Timer",2,true],"once":false,"script":[
      ["Spawn",1,"Knight",["Num",3],["Num",1],{"p":"Zone","zone":"nw"},"raiders"],
      ["Spawn",1,"Archer",["Num",2],["Num",2],{"p":"Zone","zone":"se"}],
      ["Spawn",0,"Spider",["Num",2],["Num",1],{"p":"Zone","zone":"east"}],
      ["Spawn",2,"Ogre",["Num",1],["Num",1],{"p":"Core"}],
      ["Reveal","north"],["Camera","east"]]},
    {"name":"waves","kind":["Timer",5,true],"once":false,"script":[["Wave",["Num",1]]]},
    {"name":"flood","kind":["Timer",9,false],"script":[["Terrain","east","water"],["Weather","storm",["Num",20]]]},
    {"name":"dry","kind":["Timer",14,false],"script":[["Terrain","east","floor"]]},
    {"name":"avenge","kind":["UnitDies",1,"",""],"once":false,"script":[
      ["Spawn",0,"Bat",["Num",1],["Num",1],{"p":"Event"}]]},
    {"name":"cull","kind":["Timer",11,true],"once":false,"script":[["Kill","north",1],["Kill","corners",0]]},
    {"name":"enter","kind":["ZoneEnter","all",1,""],"once":false,"script":[["AddVar","seen",["Num",1]]]}]}})";
}

// Five level-0 Arrow towers of the player along the edges (a level the game never
// builds, but saves have carried: it counts as the top level).
void add_edge_towers(Game& g) {
  const auto w = static_cast<std::int32_t>(g.map.w), h = static_cast<std::int32_t>(g.map.h);
  const TilePos places[] = {{w - 1, 0}, {0, h - 1}, {w / 2, h - 1}, {w - 1, h / 2}, {w / 3, 0}};
  for (const TilePos p : places) {
    const std::uint64_t tile = static_cast<std::uint64_t>(p.y) * g.map.w + static_cast<std::uint64_t>(p.x);
    if (std::ranges::any_of(g.towers, [&](const Tower& t) { return t.tile == tile; })) continue;
    g.map.t[tile].k = TileKind::Tower;
    g.map.t[tile].o = Side::Player;
    g.towers.push_back(Tower{.id = g.next_id++, .kind = TowerKind::Arrow, .tile = tile, .level = 0, .hp = 400.0f});
  }
}

// The kinds of unit a master's side keeps, heroes and the wild; every kind once.
constexpr CreatureKind CREATURES[] = {
    CreatureKind::Worker,  CreatureKind::Kobold,   CreatureKind::Spider,  CreatureKind::Mage,
    CreatureKind::Ogre,    CreatureKind::Jailer,   CreatureKind::Priestess, CreatureKind::Chainbreaker,
    CreatureKind::Bat,     CreatureKind::Gargoyle, CreatureKind::Owl,     CreatureKind::Wyrm,
    CreatureKind::Cogling, CreatureKind::Revenant, CreatureKind::Ram,     CreatureKind::Catapult,
    CreatureKind::Trader};
constexpr CreatureKind HEROES[] = {
    CreatureKind::Knight, CreatureKind::Archer,     CreatureKind::Priest, CreatureKind::Paladin,
    CreatureKind::Giant,  CreatureKind::Fairy,      CreatureKind::BattleMage, CreatureKind::Thief,
    CreatureKind::Monk,   CreatureKind::Ranger,     CreatureKind::Inquisitor};
constexpr CreatureKind WILD[] = {CreatureKind::Dwarf, CreatureKind::CaveBear, CreatureKind::Beetle};

// Points just inside the four corners and the four edge middles, in tile units.
std::array<std::pair<float, float>, 8> edge_points(const Map& map) {
  const float w = static_cast<float>(map.w), h = static_cast<float>(map.h), in = std::min(0.05f, 0.25f * std::min(w, h));
  return {{{in, in}, {w - in, in}, {in, h - in}, {w - in, h - in},
           {0.5f * w, in}, {0.5f * w, h - in}, {in, 0.5f * h}, {w - in, 0.5f * h}}};
}

Ent& spawned(Game& g, CreatureKind kind, bool hero, std::pair<float, float> at, std::uint32_t level) {
  VT_CHECK(spawn_unit(g, kind, hero, at.first, at.second, level) != 0);  // a few units on a new map
  return g.ents.back();
}

// Every kind of unit in the corners and on the edges, at level 10 where every ability
// works, and badly hurt: a Mage without a bed already fighting steps through the
// shadows at once (to beside the core, which lies in a corner), a Gargoyle takes its
// stone form; the four champions among the heroes beside them heal, burn, call knights
// and leap at foes nearer than their leap. A lying prisoner, a chained creature, flyers
// over water on the edge; a creature the hand took up and set down in each corner.
void add_every_kind(Game& g) {
  const auto points = edge_points(g.map);
  std::size_t n = 0;
  std::uint32_t first_hero = 0;
  for (const CreatureKind kind : HEROES) {
    Ent& u = spawned(g, kind, true, points[n++ % points.size()], 1);
    u.hp = 0.25f * u.max_hp;
    if (first_hero == 0) first_hero = u.id;
  }
  for (std::uint8_t boss = 1; boss <= 4; ++boss) {
    Ent& u = spawned(g, CreatureKind::Knight, true, points[boss - 1], 3);
    u.boss = boss;
  }
  for (const CreatureKind kind : CREATURES) {
    Ent& u = spawned(g, kind, false, points[n++ % points.size()], 10);
    u.hp = 0.25f * u.max_hp;
    if (kind == CreatureKind::Mage) u.job = Job::of(JobKind::Attack, first_hero);
    if (kind == CreatureKind::Ram || kind == CreatureKind::Catapult || kind == CreatureKind::Trader)
      u.home = std::pair{u.x, u.y};
  }
  for (const CreatureKind kind : WILD) {
    Ent& u = spawned(g, kind, false, points[n++ % points.size()], 4);
    u.side = SIDE_WILD;
    u.home = std::pair{u.x, u.y};
  }
  Ent& prisoner = spawned(g, CreatureKind::Archer, true, points[3], 2);
  prisoner.captive = 1;
  Ent& chained = spawned(g, CreatureKind::Ogre, false, points[2], 3);
  chained.chained = true;
  // Water along the east edge's middle, with a Bat and a Wyrm above it.
  const std::uint64_t wx = g.map.w - 1, wy = g.map.h / 2;
  g.map.t[wy * g.map.w + wx].k = TileKind::Water;
  spawned(g, CreatureKind::Bat, false, points[7], 5);
  spawned(g, CreatureKind::Wyrm, false, points[7], 7);
  // The hand sets a Kobold down at each corner and edge middle that is the player's
  // floor, as near the edge as the point goes.
  for (std::size_t c = 0; c < points.size(); ++c) {
    const auto [x, y] = points[c];
    const std::size_t tile = pos_to_tile(x, y);
    if (g.map.t[tile].k != TileKind::Floor) continue;
    g.map.t[tile].o = Side::Player;
    const std::uint32_t id = spawned(g, CreatureKind::Kobold, false, points[(c + 1) % points.size()], 5).id;
    pick_up_unit(g, id);
    drop_unit(g, x, y);
  }
}

// Every trap and door kind, armed for the player on the border tiles the fixed places
// leave free (north row, south row, west and east columns, in that order): a unit
// battering a magic door there is pushed towards the edge.
void add_every_trap(Game& g) {
  const auto w = static_cast<std::int32_t>(g.map.w), h = static_cast<std::int32_t>(g.map.h);
  std::vector<TilePos> border;
  for (std::int32_t x = 0; x < w; ++x) border.push_back({x, 0});
  for (std::int32_t x = 0; x < w && h > 1; ++x) border.push_back({x, h - 1});
  for (std::int32_t y = 1; y + 1 < h; ++y) border.push_back({0, y});
  for (std::int32_t y = 1; y + 1 < h && w > 1; ++y) border.push_back({w - 1, y});
  auto kind = static_cast<std::uint8_t>(TrapKind::MagicDoor);  // the doors first: the least room goes to them
  for (const TilePos p : border) {
    const std::uint64_t tile = static_cast<std::uint64_t>(p.y) * g.map.w + static_cast<std::uint64_t>(p.x);
    Tile& t = g.map.t[tile];
    if (t.k != TileKind::Floor) continue;
    const auto trap_kind = static_cast<TrapKind>(kind);
    if (is_door_kind(trap_kind)) t.k = TileKind::Door;
    t.o = Side::Player;
    g.traps.push_back(Trap{.id = g.next_id++, .kind = trap_kind, .tile = tile, .stage = TrapStage::Armed,
                           .hp = trap_start_hp(trap_kind)});
    if (kind-- == 0) break;
  }
}

Game floor_world(std::int32_t w, std::int32_t h, TilePos core, TilePos gate, std::uint32_t seed) {
  Map map;
  map.w = static_cast<std::uint64_t>(w);
  map.h = static_cast<std::uint64_t>(h);
  map.t.assign(map.w * map.h, Tile{.k = TileKind::Floor});
  map.core = core;
  map.gate = gate;
  put_block(map, gate, TileKind::Gate, Side::Hero);
  put_block(map, core, TileKind::Core, Side::Player);
  set_map_size(map.w, map.h);
  Game g = new_game(std::move(map), seed);
  g.wave_timer = 3.0f;
  return g;
}

}  // namespace

EdgeWorld edge_world(std::uint32_t width, std::uint32_t height, std::uint32_t layout, std::uint32_t seed) {
  const auto w = static_cast<std::int32_t>(std::clamp<std::uint32_t>(width, 1, 256));
  const auto h = static_cast<std::int32_t>(std::clamp<std::uint32_t>(height, 1, 256));
  const auto at = spots(w, h);
  const std::uint32_t k = layout % EDGE_LAYOUTS;
  Game g = floor_world(w, h, at[k], at[opposite(k)], seed);
  for (std::uint32_t i = 0; i < EDGE_LAYOUTS; ++i) {
    if (i == k || i == opposite(k)) continue;
    if (i % 2 == 0) {
      put_block(g.map, at[i], TileKind::Portal, Side::None);
      g.map.portals.push_back(at[i]);
    } else {
      g.map.treasures.push_back(at[i]);
    }
  }
  add_edge_towers(g);
  add_every_kind(g);
  add_every_trap(g);
  // Stone rollers heading out over the near edges, through whatever stands there.
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Roller west, north;
  west.x = 0.5f, west.y = fh * 0.5f, west.dx = -1.0f;
  north.x = fw * 0.5f, north.y = 0.5f, north.dy = -1.0f;
  g.rollers = {west, north};
  EdgeWorld out{std::to_string(w) + "x" + std::to_string(h) + " layout " + std::to_string(k), std::move(g), {}, seed};
  auto scripts = read_mission_scripts_file(scripts_text(w, h));
  VT_CHECK(scripts.has_value());
  out.scripts = std::move(*scripts);
  return out;
}

EdgeWorld two_row_towers() {
  Game g = floor_world(12, 2, {0, 0}, {6, 1}, 3);
  add_edge_towers(g);
  return {"five level-0 Arrow towers on a map two rows high", std::move(g), std::nullopt, 3};
}

std::string saves_read_back(const EdgeWorld& world, std::uint32_t seconds, std::uint32_t every) {
  Game game = world.game;
  set_map_size(game.map.w, game.map.h);
  if (auto ok = validate_game(game); !ok) return "the loader refuses the world itself: " + ok.error();
  if (world.scripts) start_mission_scripts(game, *world.scripts, world.seed);
  const std::uint64_t ticks = std::uint64_t{seconds} * STEPS_PER_SECOND;
  const std::uint64_t save_every = std::max<std::uint64_t>(every, 1) * STEPS_PER_SECOND;
  for (std::uint64_t t = 1; t <= ticks; ++t) {
    step_game(game, {}, 1);
    if (t % save_every != 0) continue;
    std::string reason;
    if (!read_save(save_game_text(game), &reason))
      return "the save at " + std::to_string(game.time) + " s is refused: " + reason;
  }
  SaveCheck check;
  check.world = world.game;
  check.scripts = world.scripts;
  check.seed = world.seed;
  check.seconds_a = seconds / 2;
  check.seconds_b = seconds - seconds / 2;
  const auto result = run_save_check(check);
  if (!result) return result.error();
  if (result->difference) return "the loaded game parts from the unbroken one: " + *result->difference;
  return {};
}

}  // namespace vt
