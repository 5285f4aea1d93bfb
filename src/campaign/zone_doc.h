#pragma once
// Zones of a campaign document's mission (`ZoneDoc`): named areas that triggers and
// statements refer to. Part of the campaign document; kept in a header of its own
// because the running script state of the world record holds a copy of the list too.
//
// JSON: every member is always written, in declaration order, an absent one as null;
// reading takes an object (any order, other members skipped) or a positional array, and
// every member has a default. The tiles a zone covers are script/zones.h.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/json.h"

namespace vt {

// The most tiles a zone may list: as many as the largest map holds (MAX_MAP_TILES; a
// tile listed twice counts twice). Every statement over a zone walks its list, so a list
// of millions made one statement cost several budgets of the scripts' work.
inline constexpr std::size_t ZONE_TILES_MAX = 256 * 256;

// The most zones a mission may hold, as many as it may hold triggers: the reader stops
// at the one past them, so a hostile list costs no more than this many.
inline constexpr std::size_t ZONE_MAX = 32768;

using ZonePoint = std::pair<float, float>;              // (x, y) in tile units
using ZoneTile = std::pair<std::int32_t, std::int32_t>;  // (x, y) of a tile

struct ZoneDoc {
  std::string name;
  std::string shape = "circle";  // "rect", "line", "tiles"; anything else is a circle
  std::optional<ZonePoint> at;   // the circle's tile
  std::optional<float> radius;
  std::optional<std::vector<ZoneTile>> tiles;
  std::optional<ZonePoint> from;  // rectangle corner, line start
  std::optional<ZonePoint> to;    // opposite corner, line end
  std::optional<float> width;     // carried along; no zone operation reads it
  bool operator==(const ZoneDoc&) const = default;
};

// A list of zones at the reader (text or bytes, by the reader's input mode), at most
// ZONE_MAX of them ("more than 32768 zones").
bool read_zones(json::Reader& r, std::vector<ZoneDoc>& out);
bool read_json(json::Reader& r, ZoneDoc& out);
// The member "zones" with the list, into the object the writer is writing.
void write_zones(json::Writer& w, const std::vector<ZoneDoc>& zones);
void write_json(json::Writer& w, const ZoneDoc& z);
inline ZoneDoc clone_zone_doc(const ZoneDoc& z) { return z; }

}  // namespace vt
