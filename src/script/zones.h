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
#include <optional>
#include <string_view>
#include <vector>

#include "campaign/zone_doc.h"
#include "script/work.h"

namespace vt {

// The covered tiles of the current map (MAP_SIZE), as tile indices: rectangles and
// circles row by row (y, then x, ascending), lines from `from` to `to`, tile lists in
// their own order (a tile listed twice is listed twice).
std::vector<std::uint64_t> zone_tiles(const ZoneDoc& zone);
// The same into `out` (cleared first), reusing its memory.
void list_zone_tiles(const ZoneDoc& zone, std::vector<std::uint64_t>& out);
// How many places listing the zone's tiles looks at: the map part of a rectangle's or
// a circle's box, every entry of a tile list (on the map or not), the map's width plus
// height for a line (at most what its walk lists).
std::uint64_t zone_walk_length(const ZoneDoc& zone);
// Calls `visit` with every tile zone_tiles lists, in its order, without the list.
void for_zone_tiles(const ZoneDoc& zone, const std::function<void(std::uint64_t)>& visit);

// The tiles zone_tiles lists, as runs of neighbouring tiles of one row (first to last
// index, both listed), in its order: a rectangle or a circle makes a run a row, a line
// or a tile list a run of the tiles it lists one after another along a row. A circle's
// row is found by bisection, so a circle far bigger than the map costs its rows, not
// its box. Returns what the listing looked at: the places a line placed, the entries of
// a tile list, a rectangle's box side and rows, a circle's tests and rows.
struct ZoneRun {
  std::uint64_t first = 0, last = 0;
  bool operator==(const ZoneRun&) const = default;
};
std::uint64_t list_zone_runs(const ZoneDoc& zone, std::vector<ZoneRun>& out);
// A bound of what list_zone_runs looks at, known without listing: a rectangle's
// bisections and rows, a circle's rows and twice its width for each end, a line's walk,
// a list's entries.
std::uint64_t zone_runs_work(const ZoneDoc& zone);

// The same tiles as blocks of whole columns x0..x1 over rows y0..y1: a rectangle is one
// block, found without a run a row; the runs of other shapes go into a block with the
// run of the row before or after when they span the same columns. Each listed tile is
// in as many blocks as the listing lists it. `runs` is scratch, left with the runs
// (none for a rectangle). Returns what the listing looked at, at most zone_runs_work.
struct ZoneBlock {
  std::uint32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool operator==(const ZoneBlock&) const = default;
};
std::uint64_t list_zone_blocks(const ZoneDoc& zone, std::vector<ZoneRun>& runs, std::vector<ZoneBlock>& out);
// The same tiles as edges: an edge adds `by` (1 or -1) to the count of its column x and
// of every column right of it, in each row y0..y1; a tile is listed as often as the
// edges at or left of it in its row add up to. A circle's ends go into one edge for as
// many rows as they stay in one column, so a rim that runs down the map costs the
// columns it crosses; a steep or flat line's tiles come as a run a column (or row),
// found from where the line crosses the next one, and checked there; other shapes
// from their blocks. A line whose runs would be more than one in `LINE_SAMPLES_PER_RUN`
// of its samples, or whose numbers are too big for a sample's step to stay within a
// tile, lists nothing and returns none: its samples are the cheaper listing. Else
// returns what the listing looked at. `runs` and `blocks` are scratch.
struct ZoneEdge {
  std::uint32_t x = 0, y0 = 0, y1 = 0;
  std::int32_t by = 1;
  bool operator==(const ZoneEdge&) const = default;
};
inline constexpr std::uint64_t LINE_SAMPLES_PER_RUN = 8;
std::optional<std::uint64_t> list_zone_edges(const ZoneDoc& zone, std::vector<ZoneRun>& runs, std::vector<ZoneBlock>& blocks,
                                             std::vector<ZoneEdge>& out);

// A line's tiles as the tile of each of its samples on the map, in the walk's order: a
// tile as often as samples fall on it, some ten times quicker than its runs. A tile of
// a line so long that its samples bunch up on tiles comes once. Returns the samples
// placed; nothing for other shapes.
std::uint64_t list_line_samples(const ZoneDoc& zone, std::vector<std::uint32_t>& out);

// The first zone of the list named exactly `name` (byte for byte), or null, by a walk
// over the list: running scripts look names up through their index (names.h).
const ZoneDoc* find_zone(const std::vector<ZoneDoc>& zones, std::string_view name);

// The zone's tiles as zone_tiles lists them, listed once per run of the scripts (the
// zones and the map size do not change within a run). Listing is paid here, at
// ZONE_LIST_WORK a place looked at; the caller pays for its own walk over the list.
inline constexpr std::uint64_t ZONE_LIST_WORK = 2;
const std::vector<std::uint64_t>& zone_tiles(const ZoneDoc& zone, ScriptWork& work);

// Whether the point lies in the zone; a line has no inside. The map is not looked at.
bool zone_contains(const ZoneDoc& zone, float x, float y);

// The work of marking a tile list of `listed` tiles on a map of `map_tiles` tiles, one
// flag per map tile (ZonePoints).
inline std::uint64_t zone_marking_work(std::size_t listed, std::size_t map_tiles) { return listed + map_tiles / 64; }

// zone_contains for many points in a row (every unit of the world, say), at the cost of
// one work unit each, which the caller pays. A tile list would be searched for every
// point; here its tiles become one flag per map tile, built once per run and paid for
// when built. The shape's word and a rectangle's or circle's numbers are read once,
// not for every point: that reading cost several times the test itself.
class ZonePoints {
 public:
  ZonePoints(const ZoneDoc& zone, ScriptWork& work);
  bool contains(float x, float y) const;

 private:
  enum class Test : std::uint8_t { Nothing, Members, Box, Circle };
  const ZoneDoc& zone_;
  const std::vector<bool>* members_ = nullptr;
  Test test_ = Test::Nothing;
  // The box's corners, or the circle's tile (x0_, y0_) and squared radius (r2_).
  float x0_ = 0.0f, x1_ = 0.0f, y0_ = 0.0f, y1_ = 0.0f, r2_ = 0.0f;
};

}  // namespace vt
