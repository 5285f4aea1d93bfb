// The map editor's placing tools: places, units, towers, traps and doors, fortresses
// and rival masters, and the eraser. Tools that do not apply to a tile do nothing.
#include <algorithm>

#include "base/num.h"
#include "campaign/mission_setup.h"
#include "economy/rival.h"
#include "editor/map_edit.h"
#include "game/rules.h"
#include "game/units.h"
#include "mapgen/fortress.h"
#include "script/statements.h"
#include "script/words.h"

namespace vt {

namespace {

// A rival's core centre is held 10 tiles off every edge, as mission set-up does;
// on a side below 20 tiles there is no such place.
constexpr std::int32_t RIVAL_MARGIN = 10;

// Fills the 3 x 3 tiles whose top-left corner is (x0, y0), not the centre. Tiles off the map are
// skipped, and an empty owner leaves each tile's present owner alone.
void set_block(Map& map, std::int32_t x0, std::int32_t y0, TileKind kind, std::optional<Side> owner) {
  for (std::int32_t y = y0; y < y0 + 3; ++y)
    for (std::int32_t x = x0; x < x0 + 3; ++x) {
      if (!in_map(x, y)) continue;
      Tile& t = map.t[tile_index(x, y)];
      t.k = kind;
      if (owner) t.o = *owner;
    }
}

// The core, portal and gate are 3 x 3 blocks whose top-left corner is recorded: on
// the outer ring that corner would fall off the map and later index outside it.
bool block_fits(std::int32_t x, std::int32_t y) { return in_map(x - 1, y - 1) && in_map(x + 1, y + 1); }

// Turns an index into the script's kind names into a creature kind. An index above 29 reads entry
// 29, and a name that is no creature gives the caller's fallback, so the result can always be
// spawned from.
CreatureKind kind_of(std::uint64_t unit_kind, CreatureKind fallback) {
  const std::uint8_t k = creature_kind_by_name(SCRIPT_KIND_NAMES[std::min<std::uint64_t>(unit_kind, 29)].name);
  return k == NO_CREATURE_KIND ? fallback : static_cast<CreatureKind>(k);
}

bool walkable_at(const Tile& t) { return is_walkable_tile(t); }

void place_place(MapEdit& m, std::int32_t x, std::int32_t y, std::size_t i) {
  Game& g = m.game;
  Map& map = g.map;
  const std::string_view name = PLACE_PALETTE[std::min<std::uint64_t>(m.item, PLACE_PALETTE.size() - 1)];
  // Refusing here, before the old core or gate is cleared, means that a click too near the edge
  // changes nothing.
  if ((name == "core" || name == "portal" || name == "gate") && !block_fits(x, y)) return;
  if (name == "core") {
    // The old core goes to floor before the new one is laid, because the two may overlap: moving
    // the centre from x 10 to 11 shares columns 10 and 11, which would otherwise be wiped again.
    for (std::int32_t by = map.core.y; by < map.core.y + 3; ++by)
      for (std::int32_t bx = map.core.x; bx < map.core.x + 3; ++bx)
        if (in_map(bx, by)) map.t[tile_index(bx, by)].k = TileKind::Floor;
    // Works over the 7 x 7 tiles around the centre: the inner 3 x 3 becomes core, solid tiles in
    // the ring are opened to floor, and other ring tiles keep their kind. All of them go to the
    // player.
    for (std::int32_t by = y - 3; by <= y + 3; ++by)
      for (std::int32_t bx = x - 3; bx <= x + 3; ++bx) {
        if (!in_map(bx, by)) continue;
        Tile& t = map.t[tile_index(bx, by)];
        if (std::abs(bx - x) <= 1 && std::abs(by - y) <= 1) t.k = TileKind::Core;
        else if (kind_in(EDIT_SOLID_SET, t.k)) t.k = TileKind::Floor;
        t.o = Side::Player;
      }
    map.core = {x - 1, y - 1};
  } else if (name == "portal") {
    set_block(map, x - 1, y - 1, TileKind::Portal, Side::None);
    // Portals add up, unlike the core and the gate, which have one recorded corner that is
    // overwritten.
    map.portals.push_back({x - 1, y - 1});
  } else if (name == "gate") {
    // Only tiles that are still gate are reset, so whatever has since been painted over the old
    // gate survives.
    for (std::int32_t by = map.gate.y; by < map.gate.y + 3; ++by)
      for (std::int32_t bx = map.gate.x; bx < map.gate.x + 3; ++bx)
        if (in_map(bx, by) && map.t[tile_index(bx, by)].k == TileKind::Gate) map.t[tile_index(bx, by)].k = TileKind::Floor;
    set_block(map, x - 1, y - 1, TileKind::Gate, Side::Hero);
    map.gate = {x - 1, y - 1};
    g.gate_hp = 3000.0f;
    g.gate_on = true;
  } else if (name == "spring") {
    map.t[i].k = TileKind::ManaSpring;
    map.t[i].o = Side::None;
  } else if (name == "shard") {
    map.t[i].k = TileKind::Shard;
  } else if (name == "chest") {
    map.t[i].k = TileKind::RuneChest;
    map.t[i].o = Side::None;
  } else {
    // Every other palette name places a unit at the tile's centre. The spawn hands back an id, so
    // the entity is looked up by it to be chained.
    const std::uint32_t id = spawn_unit(g, kind_of(m.unit_kind, CreatureKind::Ogre), false, static_cast<float>(x) + 0.5f,
                                        static_cast<float>(y) + 0.5f, m.level);
    for (Ent& e : g.ents)
      if (e.id == id) e.chained = true;
  }
}

void place_tower(MapEdit& m, std::size_t i) {
  Game& g = m.game;
  if (kind_in(EDIT_SOLID_SET, g.map.t[i].k)) return;
  const std::uint64_t kind = std::min<std::uint64_t>(m.item, 3);
  const bool hero = m.owner == 1;
  // Must come before the new tower is added, since it erases by tile index and would take that
  // tower too. It also keeps a tile from holding two towers.
  remove_objects_at(g, i);
  g.map.t[i].k = TileKind::Tower;
  g.map.t[i].o = hero ? Side::Hero : Side::Player;
  // Held to 1 to 3 because level - 1 indexes the factor table below; level 0 counts as 1.
  const std::uint32_t level = m.level == 0 ? 1 : std::min<std::uint32_t>(m.level, 3);
  Tower tower;
  tower.id = g.next_id++;
  tower.kind = static_cast<TowerKind>(kind);
  tower.tile = i;
  tower.level = level;
  tower.hp = TOWER_BASE_HP[kind] * TOWER_LEVEL_FACTOR[level - 1];
  tower.cd = 1.0f;
  tower.hero = hero;
  g.towers.push_back(tower);
}

void place_trap(MapEdit& m, std::size_t i) {
  Game& g = m.game;
  if (!walkable_at(g.map.t[i])) return;
  // One trap per tile: a second placing is refused and does not replace the first.
  if (std::ranges::any_of(g.traps, [&](const Trap& t) { return t.tile == i; })) return;
  const auto kind = static_cast<TrapKind>(std::min<std::uint64_t>(m.item, 9));
  Trap trap;
  trap.id = g.next_id++;
  trap.kind = kind;
  trap.tile = i;
  trap.stage = TrapStage::Armed;
  trap.hp = TRAP_HP;
  // Doors are traps that also change the tile's kind. Their hit points are indexed by distance
  // from WoodDoor, so the door kinds must stay consecutive from there, in the order of DOOR_HP.
  if (is_door_kind(kind)) {
    g.map.t[i].k = TileKind::Door;
    trap.hp = DOOR_HP[static_cast<std::size_t>(kind) - static_cast<std::size_t>(TrapKind::WoodDoor)];
  }
  trap.fired = 99.0f;
  g.traps.push_back(trap);
}

void place_fort(MapEdit& m, std::int32_t x, std::int32_t y) {
  Game& g = m.game;
  const auto w = static_cast<std::int32_t>(g.map.w), h = static_cast<std::int32_t>(g.map.h);
  // Also keeps the clamps below valid: std::clamp needs low <= high, and a side of 20 gives
  // exactly 10 and 10.
  if (w < 2 * RIVAL_MARGIN || h < 2 * RIVAL_MARGIN) return;
  const std::uint32_t level = m.level == 0 ? 1 : std::min<std::uint32_t>(m.level, 3);
  const std::uint64_t item = std::min<std::uint64_t>(m.item, 4);
  if (item <= 1) {
    FortSpec fort;
    fort.entrances = {3};
    fort.towers = {TowerKind::Arrow, TowerKind::Arrow};
    // The layout takes its position as a fraction of the map: x 32 on a map 64 wide is 0.5.
    fort.x = static_cast<float>(x) / static_cast<float>(w);
    fort.y = static_cast<float>(y) / static_cast<float>(h);
    // Size, garrison and gold grow with the level: level 2 gives 19 x 17 tiles, a garrison of 6
    // and 1600 gold in the vault.
    fort.width = 2 * level + 15;
    fort.height = 2 * level + 13;
    fort.captain = NO_CREATURE;
    fort.captain_level = 0;
    fort.tower_level = level;
    fort.garrison = 2 * level + 2;
    fort.patrols = level;
    fort.level = level;
    fort.vaults = 1;
    fort.vault_gold = 800 * level;
    fort.shards = item == 1 ? 1 : 0;
    fort.gate = false;
    // The layout keeps 3 tiles off each edge; a fort wider than that leaves no room.
    if (w - static_cast<std::int32_t>(fort.width) - 3 < 3 || h - static_cast<std::int32_t>(fort.height) - 3 < 3) return;
    build_fortress(g, fort_layout(fort, g.map.w, g.map.h));
  } else {
    // Items 2 to 4 are passed on as the rival's number, and levels 1 to 3 become 0 to 2. A click
    // near an edge is moved inwards instead of refused.
    place_rival(g, static_cast<std::uint8_t>(item), std::clamp(x, RIVAL_MARGIN, w - RIVAL_MARGIN),
                std::clamp(y, RIVAL_MARGIN, h - RIVAL_MARGIN), static_cast<std::uint8_t>(level - 1));
  }
  recount_rooms(g);
}

}  // namespace

// Drops the towers, traps and entities on a tile but leaves the tile's kind as it is, so callers
// must set that themselves. Entities carry no tile index and are matched by their converted
// coordinates.
void remove_objects_at(Game& game, std::size_t i) {
  const TileXY p = tile_xy(i);
  std::erase_if(game.towers, [&](const Tower& t) { return t.tile == i; });
  std::erase_if(game.traps, [&](const Trap& t) { return t.tile == i; });
  std::erase_if(game.ents, [&](const Ent& e) {
    return sat_cast<std::int64_t>(e.x) == static_cast<std::int64_t>(p.x) &&
           sat_cast<std::int64_t>(e.y) == static_cast<std::int64_t>(p.y);
  });
}

void place_at(MapEdit& m, std::int32_t x, std::int32_t y) {
  // Has to precede tile_index, as the tools below use the index without checking it again.
  if (!in_map(x, y)) return;
  const std::size_t i = tile_index(x, y);
  Game& g = m.game;
  switch (m.category) {
    case MapToolCategory::Places: place_place(m, x, y, i); break;
    case MapToolCategory::Units:
      // Units need a walkable tile. The side index is capped at 5 and a negative choice is raised
      // to 0 before spawning.
      if (walkable_at(g.map.t[i]))
        spawn_unit_at(g, std::max(SIDE_CHOICES[std::min<std::uint64_t>(m.side, 5)], 0),
                      kind_of(m.unit_kind, CreatureKind::Knight), static_cast<float>(x) + 0.5f,
                      static_cast<float>(y) + 0.5f, m.level);
      break;
    case MapToolCategory::Towers: place_tower(m, i); break;
    case MapToolCategory::Traps: place_trap(m, i); break;
    case MapToolCategory::Forts: place_fort(m, x, y); break;
    case MapToolCategory::Erase:
      remove_objects_at(g, i);
      // With its object gone, a tower or door tile would stand for nothing, so it returns to
      // floor. Other kinds, such as core or gate, are not erased by this tool.
      if (g.map.t[i].k == TileKind::Tower || g.map.t[i].k == TileKind::Door) g.map.t[i].k = TileKind::Floor;
      break;
    default: break;
  }
}

}  // namespace vt
