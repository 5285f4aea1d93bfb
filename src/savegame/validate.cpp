#include "savegame/validate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "game/bosses.h"
#include "game/commands.h"  // COMMAND_REACH
#include "game/sides.h"
#include "savegame/bounds.h"
#include "savegame/records_json.h"
#include "script/statements.h"  // SCRIPT_TEXT_MAX

namespace vt {

namespace {

std::unexpected<std::string> unit_fault(std::size_t n, std::string_view what) {
  return std::unexpected("unit " + std::to_string(n) + ": " + std::string(what));
}

bool on_map(const Map& map, TilePos p) {
  return p.x >= 0 && p.y >= 0 && static_cast<std::uint64_t>(p.x) < map.w && static_cast<std::uint64_t>(p.y) < map.h;
}

// A position in tile units on the map's ground, edges included. The simulation
// turns positions into tile coordinates and neighbourhoods around them: a value
// that is not finite, or far off the map, has no tile and overflows that arithmetic.
// `margin` tiles further out are allowed where the game itself puts things off the
// map (a spell cast at a point beyond the edge).
bool point_on_map(const Map& map, float x, float y, float margin = 0.0f) {
  return std::isfinite(x) && std::isfinite(y) && x >= -margin && y >= -margin &&
         x <= static_cast<float>(map.w) + margin && y <= static_cast<float>(map.h) + margin;
}

std::unexpected<std::string> fault(std::string what) { return std::unexpected(std::move(what)); }

// Offers a visiting trader can make.
constexpr std::uint8_t TRADER_OFFER_COUNT = 5;

}  // namespace

std::expected<void, std::string> validate_map(const Map& map) {
  if (auto ok = check_map(map); !ok) return ok;
  for (const RoomUpgrade& u : map.upgrades)
    if (u.room >= ROOM_TILE_KINDS.size()) return std::unexpected(std::string("upgrade of an unknown room"));
  return {};
}

std::expected<void, std::string> validate_units(const Map& map, std::span<const Ent> units) {
  if (units.size() > WORLD_UNIT_MAX)
    return fault("more units than play makes: " + std::to_string(units.size()) + ", more than " +
                 std::to_string(WORLD_UNIT_MAX));
  const std::size_t tiles = map.t.size();
  for (std::size_t n = 0; n < units.size(); ++n) {
    const Ent& u = units[n];
    if (!std::ranges::all_of(u.path, [&](std::uint64_t i) { return i < tiles; }))
      return unit_fault(n, "path tile off the map");
    if (u.bed && *u.bed >= tiles) return unit_fault(n, "bed off the map");
    if (job_arg_kind(u.job.kind) == JobArg::Tile && u.job.arg >= tiles) return unit_fault(n, "job tile off the map");
    if (u.waypoint && !on_map(map, *u.waypoint)) return unit_fault(n, "waypoint off the map");
    if (!std::ranges::all_of(u.patrol, [&](TilePos p) { return on_map(map, p); }))
      return unit_fault(n, "patrol point off the map");
    if (u.boss > BOSSES.size()) return unit_fault(n, "unknown boss");
    if (!point_on_map(map, u.x, u.y)) return unit_fault(n, "position off the map");
    if (u.home && !point_on_map(map, u.home->first, u.home->second)) return unit_fault(n, "home off the map");
  }
  return {};
}

std::expected<void, std::string> validate_game(const Game& g) {
  if (auto ok = validate_map(g.map); !ok) return ok;
  if (auto ok = validate_units(g.map, g.ents); !ok) return ok;
  const Map& map = g.map;
  const std::size_t tiles = map.t.size();
  auto tile_ok = [&](std::uint64_t i) { return i < tiles; };
  auto all_tiles = [&](std::span<const std::uint64_t> list) { return std::ranges::all_of(list, tile_ok); };
  auto pairs_ok = [&](std::span<const std::pair<std::uint64_t, float>> list) {
    return std::ranges::all_of(list, [&](const auto& p) { return tile_ok(p.first); });
  };
  auto all_on_map = [&](std::span<const TilePos> list) {
    return std::ranges::all_of(list, [&](TilePos p) { return on_map(map, p); });
  };

  if (g.state > STATE_LOST) return fault("match state past 2");
  if (g.route_allowance < ROUTE_ALLOWANCE_FLOOR || g.route_allowance > ROUTE_ALLOWANCE_CAP)
    return fault("route allowance outside " + std::to_string(ROUTE_ALLOWANCE_FLOOR) + ".." +
                 std::to_string(ROUTE_ALLOWANCE_CAP));
  // The turn names a unit made: an id below the next one given.
  if (g.route_turn >= g.next_id && g.route_turn != 0) return fault("route turn of a unit never made");
  // An Objective statement sets it, filled no longer than a script's text.
  if (g.objective && g.objective->size() > SCRIPT_TEXT_MAX)
    return fault("objective longer than a script writes: " + std::to_string(g.objective->size()) + " bytes, more than " +
                 std::to_string(SCRIPT_TEXT_MAX));
  // The core and the gate are the corners of 3 x 3 blocks that the rules step around
  // (core.x + 1 is the heart); the portals and treasure caves are where arrivals and
  // heroes head for.
  if (!on_map(map, map.core) || !on_map(map, map.gate)) return fault("core or gate off the map");
  if (!all_on_map(map.portals) || (map.portal && !on_map(map, *map.portal)) || !all_on_map(map.treasures))
    return fault("portal or treasure off the map");
  if (g.flag && !tile_ok(*g.flag)) return fault("flag off the map");
  if (!all_tiles(g.snares) || !all_tiles(g.guard_marks) || !all_tiles(g.attack_marks))
    return fault("snare or mark off the map");
  if (!all_on_map(g.entry_history) || !all_on_map(g.planned_entries)) return fault("entry point off the map");
  for (const Torch& t : g.torches)
    if (!tile_ok(t.wall) || t.dir > 3) return fault("torch off the map or facing nowhere");
  for (const Tower& t : g.towers)
    if (!tile_ok(t.tile) || t.level > 3) return fault("tower off the map or past level 3");
  // Traps, rollers and clouds serve a master: sides 0 to 5 (an unread trap side is
  // settled from its tile once the world is ready).
  for (const Trap& t : g.traps)
    if (!tile_ok(t.tile) || !tile_ok(t.crate_tile) || static_cast<std::uint8_t>(t.stage) > 3 ||
        (t.side >= SIDE_WILD && t.side != TRAP_SIDE_UNREAD))
      return fault("trap off the map, of an unknown stage or side");
  // A roller rolls one tile axis at a time (dx, dy each -1, 0 or 1 in its runs).
  for (const Roller& v : g.rollers)
    if (v.side >= SIDE_WILD || !point_on_map(map, v.x, v.y) || !(std::fabs(v.dx) <= 1.0f) || !(std::fabs(v.dy) <= 1.0f))
      return fault("roller of an unknown side, off the map or too fast");
  for (const Cloud& v : g.clouds)
    if (v.side >= SIDE_WILD || !point_on_map(map, v.x, v.y)) return fault("cloud of an unknown side or off the map");
  for (const std::array<float, 3>& r : g.reveals)  // x, y, seconds left
    if (!point_on_map(map, r[0], r[1], static_cast<float>(COMMAND_REACH))) return fault("revealed place off the map");
  for (const Rival& v : g.rivals)
    if (v.side > 4 || (v.focus && *v.focus > 3) || !on_map(map, v.core))
      return fault("rival of an unknown side, focus or heart");
  for (const Grave& v : g.graves)
    if (!tile_ok(v.tile)) return fault("grave off the map");
  for (const Memorial& v : g.memorials)
    if (!tile_ok(v.tile)) return fault("memorial off the map");
  for (const DwarfCave& v : g.dwarf_caves)
    if (!on_map(map, v.at)) return fault("dwarf cave off the map");
  for (const WallPlan& v : g.wall_plans)
    if (!tile_ok(v.tile)) return fault("wall plan off the map");
  if (!pairs_ok(g.bridgework.burning) || !pairs_ok(g.bridgework.wear) || !pairs_ok(g.bridgework.cooled))
    return fault("bridge timer off the map");
  if (!pairs_ok(g.woodwork.regrow) || !all_tiles(g.woodwork.growing)) return fault("regrowing plant off the map");
  if (g.weather.kind > 3 || g.weather.shown > 3) return fault("unknown weather");
  if (g.trading.here && g.trading.here->offer >= TRADER_OFFER_COUNT) return fault("unknown trader offer");

  std::vector<std::uint8_t> parked;
  for (const MasterState& m : g.masters) {
    if (m.side == g.side || std::ranges::find(parked, m.side) != parked.end())
      return fault("parked side " + std::to_string(m.side) + " twice or current");
    parked.push_back(m.side);
    if (m.flag && !tile_ok(*m.flag)) return fault("parked flag off the map");
    if (!all_tiles(m.guard_marks) || !all_tiles(m.attack_marks)) return fault("parked mark off the map");
    if (!std::ranges::all_of(m.incoming, [&](const Income& in) { return !in.tile || tile_ok(*in.tile); }))
      return fault("parked income off the map");
  }
  // Every list within its row of the table; the scripts' are checked with the scripts.
  if (auto past = bounds_refusal(g, BoundsOf::World)) return fault(std::move(*past));
  return {};
}

}  // namespace vt
