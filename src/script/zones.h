#pragma once
// Zone geometry: the tiles a zone covers and whether a point lies in it.
//
// A tile (x, y) is the unit square from (x, y) to (x + 1, y + 1); a circle is centred on
// the middle of its tile `at`. All arithmetic is in 32-bit floats, coordinates becoming
// tile numbers by saturating truncation (or floor where said). Only tiles inside the
// current map are listed, and the work is bounded by the map, not by the zone: a zone a
// billion tiles wide costs no more than one that covers the map.
#include <cstdint>
#include <string_view>
#include <vector>

#include "campaign/zone_doc.h"
#include "script/work.h"

namespace vt {

// The covered tiles of the current map (MAP_SIZE), as tile indices: rectangles and
// circles row by row (y, then x, ascending), lines from `from` to `to`, tile lists in
// their own order (a tile listed twice is listed twice).
std::vector<std::uint64_t> zone_tiles(const ZoneDoc& zone);

// The first zone of the list named exactly `name` (byte for byte), or null.
const ZoneDoc* find_zone(const std::vector<ZoneDoc>& zones, std::string_view name);
// The same, adding to `work` one unit for every zone it compares.
const ZoneDoc* find_zone(const std::vector<ZoneDoc>& zones, std::string_view name, ScriptWork& work);

// Whether the point lies in the zone; a line has no inside. The map is not looked at.
bool zone_contains(const ZoneDoc& zone, float x, float y);
// What one zone_contains costs in work units: a tile list is searched, a shape is not.
std::uint64_t zone_contains_work(const ZoneDoc& zone);

}  // namespace vt
