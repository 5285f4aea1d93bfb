#include "savegame/validate.h"

#include <algorithm>
#include <cstdint>

#include "game/bosses.h"

namespace vt {

namespace {

std::unexpected<std::string> unit_fault(std::size_t n, std::string_view what) {
  return std::unexpected("unit " + std::to_string(n) + ": " + std::string(what));
}

bool on_map(const Map& map, TilePos p) {
  return p.x >= 0 && p.y >= 0 && static_cast<std::uint64_t>(p.x) < map.w && static_cast<std::uint64_t>(p.y) < map.h;
}

}  // namespace

std::expected<void, std::string> validate_map(const Map& map) {
  if (auto ok = check_map(map); !ok) return ok;
  for (const RoomUpgrade& u : map.upgrades)
    if (u.room >= ROOM_TILE_KINDS.size()) return std::unexpected(std::string("upgrade of an unknown room"));
  return {};
}

std::expected<void, std::string> validate_units(const Map& map, std::span<const Ent> units) {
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
  }
  return {};
}

}  // namespace vt
