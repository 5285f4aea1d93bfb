#pragma once
// What finding the objective's tiles (objective_tiles.h) keeps between two frames
// (held by the script state's ObjectiveCache, objective_cache.h).
//
// What a frame costs is fixed, whatever the shapes and however many triggers, zones,
// statements and covered tiles a mission or a save holds: at most OBJECTIVE_FRAME_WORK
// units (a unit is about two nanoseconds), past it by at most OBJECTIVE_OVERRUN_WORK.
// Each kind of work is priced at what it was measured to cost: a statement looked at, a
// place a zone's listing looked at, a block or a sample counted, a row added up, a
// marker's flags read, a covered tile looked at.
//
// The share goes first to what keeps the screen true: a turn of the covered tiles
// looked at again (OBJECTIVE_TILE_LOOKS a frame: the world changes every step, and a
// tile dug or claimed stops showing within a few frames) and a turn of the markers'
// flags (OBJECTIVE_FLAG_LOOKS a frame, so a switch is seen within a few frames however
// many markers). What is left goes to three jobs, in this order, each going on from
// where the last frame's share ended:
// - A marker switched (begun or ceased to wait) since it was found: its zone is added
//   to the tiles or taken away, in the order of the switches. A zone costs what it
//   lists, never what other zones list.
// - Finding the markers: the triggers are looked at in their order, a trigger's script a
//   statement at a time (a long script before its Objective takes several frames).
// - The markers found but not yet added: their zones are added in the order of the
//   triggers.
// Each zone is kept once for each test however many triggers watch it, with a count of
// its triggers that wait. The tiles are counted, not listed: a zone adds one to the
// count of each tile it covers under its test, as edges (zones.h: a mark where the
// count steps along a row, or one at each end of the rows an edge stays in its
// column) or, for a line whose samples are cheaper, one for each of its samples on the
// tile. The rows whose counts changed are added up again once in
// a frame that switched a zone, after the last zone, or every few frames while the
// first adding goes on; a tile whose tests changed there is looked at at once.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "script/blocks/block.h"
#include "script/objective_cache.h"
#include "script/zones.h"

namespace vt {

inline constexpr std::uint64_t OBJECTIVE_FRAME_WORK = std::uint64_t{1} << 18;
// The most a share may end past OBJECTIVE_FRAME_WORK: what one zone's listing looks at
// beyond what it was thought to cost before it began.
inline constexpr std::uint64_t OBJECTIVE_OVERRUN_WORK = std::uint64_t{1} << 14;
// The markers whose flags, and the map's tiles whose marks, a frame looks at, in turn.
inline constexpr std::size_t OBJECTIVE_FLAG_LOOKS = 4096;
inline constexpr std::size_t OBJECTIVE_TILE_LOOKS = 8192;

struct ObjectiveWork {
  // A trigger that, while it waits, marks its zone's tiles still to dig or to claim:
  // its zone under its test is entry `zone` of `zones`.
  struct Marker {
    std::size_t trigger = 0;
    std::uint32_t zone = 0;
    bool waits = false;  // as the flags were last read
  };
  // A zone under one test, with its markers.
  struct MarkedZone {
    const ZoneDoc* zone = nullptr;
    bool dig = false;
    std::uint32_t waiting = 0;  // its markers that wait
    bool counted = false;       // its tiles are in the counts
    bool switched = false;      // listed in `switched`
  };

  // The lists the markers were found in, and the map's size they were found for.
  const void* triggers_at = nullptr;
  const void* zones_at = nullptr;
  std::size_t trigger_count = 0, zone_count = 0, width = 0, height = 0;
  bool began = false;

  // Finding the markers: the triggers looked at whole, and the walk through the script
  // of the next one (the lists entered, each with its next statement).
  std::size_t classified = 0;
  struct Walk {
    const BlockList* list = nullptr;
    std::size_t next = 0;
  };
  std::vector<Walk> walk;
  // Triggers found to mark a zone, whose zone is looked up with the next few.
  static constexpr std::size_t PENDING_MOST = 16;
  std::vector<std::size_t> pending;
  std::vector<Marker> markers;
  std::vector<MarkedZone> zones;
  std::vector<std::uint32_t> zone_of[2];  // by test (0 claim, 1 dig) and zone: entry + 1, 0 none
  std::size_t flags_at = 0;               // the marker whose flags are read next

  // Zones whose markers switched after they were added, oldest first; the next zone the
  // first adding looks at.
  std::deque<std::uint32_t> switched;
  std::size_t added = 0;

  // Per test, in wrapping arithmetic (exact, as no count reaches 2^32), with rows and
  // columns one wider than the map's: the change of each tile's count along its row (an
  // edge of one row marks its column); the changes whose sums down the columns change
  // the counts (an edge of rows y0..y1 adds at y0 and takes at y1 + 1); and each tile's
  // own count, which a line's samples add to.
  std::vector<std::uint32_t> row_steps[2], block_steps[2], tile_counts[2];
  // Per test, each tile's count from the blocks, as last added up: the sums down the
  // columns above a row are found from it.
  std::vector<std::uint32_t> block_counts[2];
  std::vector<std::uint32_t> column_sums[2];  // scratch of the adding up
  // The rows whose counts changed since they were last added up (none: first > last),
  // and the frames since, with some changed.
  std::size_t changed_first = 1, changed_last = 0;
  std::uint32_t frames_uncounted = 0;
  bool switch_counted = false;  // a switched zone among the changes
  // The rows being added up (none: first > last), the next one, and whether the
  // column sums hold the rows above it. Zones wait while rows are added up.
  std::size_t pass_first = 1, pass_last = 0, pass_at = 1;
  // The zone being added or taken away (entry + 1, 0 none), its edges or a line's
  // samples, and the next one.
  std::uint32_t open = 0;
  bool adding = false;
  std::vector<ZoneRun> runs;      // scratch of the listing
  std::vector<ZoneBlock> blocks;  // scratch of the listing
  std::vector<ZoneEdge> edges;
  std::vector<std::uint32_t> samples;
  std::size_t edge_at = 0, sample_at = 0;
  // Each tile's tests as last added up: 1 covered to dig, 2 covered to claim; and, a
  // bit a tile, whether it showed (still to dig or claim as a test asks) when last
  // looked at. The next tile the turn of looks looks at.
  std::vector<std::uint8_t> tests;
  std::vector<std::uint64_t> showing;
  std::vector<std::uint8_t> row_tests;  // scratch of the adding up: a row's tests before
  std::size_t looks_at = 0;
  std::vector<std::uint64_t> shown;

  // What the last frame did: units of work, and tiles looked at.
  std::uint64_t frame_work = 0, frame_looks = 0;

  bool counts_changed() const { return changed_first <= changed_last; }
  bool adding_up() const { return pass_at <= pass_last; }
};

}  // namespace vt
