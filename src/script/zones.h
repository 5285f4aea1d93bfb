#pragma once
// Zone geometry: the tiles a zone covers and whether a point lies in it.
//
// A tile (x, y) is the unit square from (x, y) to (x + 1, y + 1); a circle is centred on
// the middle of its tile `at`. All arithmetic is in 32-bit floats, coordinates becoming
// tile numbers by saturating truncation (or floor where said). Only tiles inside the
// current map are listed, and the work is bounded by the map, not by the zone: a zone a
// billion tiles wide costs no more than one that covers the map.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "campaign/zone_doc.h"
#include "script/work.h"

namespace vt {

// The covered tiles of the current map (MAP_SIZE), as tile indices: rectangles and
// circles row by row (y, then x, ascending), lines from `from` to `to`, tile lists in
// their own order (a tile listed twice is listed twice).
std::vector<std::uint64_t> zone_tiles(const ZoneDoc& zone);
// Calls `visit` with every tile zone_tiles lists, in its order, without the list.
void for_zone_tiles(const ZoneDoc& zone, const std::function<void(std::uint64_t)>& visit);

// The first zone of the list named exactly `name` (byte for byte), or null, by a walk
// over the list: running scripts look names up through their index (names.h).
const ZoneDoc* find_zone(const std::vector<ZoneDoc>& zones, std::string_view name);

// The zone's tiles as zone_tiles lists them, listed once per run of the scripts (the
// zones and the map size do not change within a run). The caller pays for the walk.
const std::vector<std::uint64_t>& zone_tiles(const ZoneDoc& zone, ScriptWork& work);

// Whether the point lies in the zone; a line has no inside. The map is not looked at.
bool zone_contains(const ZoneDoc& zone, float x, float y);

// The work of marking a tile list of `listed` tiles on a map of `map_tiles` tiles, one
// flag per map tile (ZonePoints).
inline std::uint64_t zone_marking_work(std::size_t listed, std::size_t map_tiles) { return listed + map_tiles / 64; }

// zone_contains for many points in a row (every unit of the world, say), at the cost of
// one work unit each, which the caller pays. A tile list would be searched for every
// point; here its tiles become one flag per map tile, built once per run and paid for
// when built.
class ZonePoints {
 public:
  ZonePoints(const ZoneDoc& zone, ScriptWork& work);
  bool contains(float x, float y) const;

 private:
  const ZoneDoc& zone_;
  const std::vector<bool>* members_ = nullptr;
};

}  // namespace vt
