#pragma once
// What finding the objective's tiles (objective_tiles.h) keeps between two frames, held
// by the script state it was found from.
//
// What a frame costs is fixed, whatever the shapes and however many triggers, zones and
// statements a mission or a save holds: at most OBJECTIVE_FRAME_WORK units (a unit is
// about two nanoseconds) of finding the markers and adding or taking away their zones,
// past them by at most one zone's listing; a look at the two flags of each marker found;
// and one look at each covered tile. Each kind of work is priced at what it was measured
// to cost: a statement looked at, a place a zone's listing looked at (a line's sample, a
// tile list's entry, a circle's test), a run of tiles added, a pass over the map.
//
// Three jobs share the work, in this order, each going on from where the last frame's
// share ended:
// - A marker switched (begun or ceased to wait) since it was found: its zone is added
//   to the tiles or taken away, in the order of the switches. A zone costs what it
//   lists, never what other zones list, so a switch shows within a frame or two however
//   large the mission.
// - The markers found but not yet added: their zones are added in the order of the
//   triggers, the first triggers' tiles showing first after a load.
// - Finding the markers: the triggers are looked at in their order, a trigger's script a
//   statement at a time (a long script before its Objective takes several frames).
// Each zone is kept once for each test however many triggers watch it, with a count of
// its triggers that wait. The tiles are counted, not listed: a zone adds one to the
// count of each tile it covers under its test, by a mark at each end of its runs, and a
// frame that changed any count adds them up once over the map.
//
// A cache, never saved and never part of a state's equality: a copied state starts an
// empty one (its lists live at other addresses), a moved one takes it along.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "script/blocks/block.h"
#include "script/zones.h"

namespace vt {

inline constexpr std::uint64_t OBJECTIVE_FRAME_WORK = std::uint64_t{1} << 17;
// The most a share may end past OBJECTIVE_FRAME_WORK: what one zone's listing looks at
// beyond what it was thought to cost before it began.
inline constexpr std::uint64_t OBJECTIVE_OVERRUN_WORK = std::uint64_t{1} << 14;

struct ObjectiveCache {
  // A trigger that, while it waits, marks its zone's tiles still to dig or to claim:
  // its zone under its test is entry `zone` of `zones`.
  struct Marker {
    std::size_t trigger = 0;
    std::uint32_t zone = 0;
    bool waits = false;  // as the last frame saw it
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
  std::size_t trigger_count = 0, zone_count = 0, map_tiles = 0;
  bool began = false;

  // Finding the markers: the triggers looked at whole, and the walk through the script
  // of the next one (the lists entered, each with its next statement).
  std::size_t classified = 0;
  struct Walk {
    const BlockList* list = nullptr;
    std::size_t next = 0;
  };
  std::vector<Walk> walk;
  std::vector<Marker> markers;
  std::vector<MarkedZone> zones;
  std::vector<std::uint32_t> zone_of[2];  // by test (0 claim, 1 dig) and zone: entry + 1, 0 none

  // Zones whose markers switched after they were added, oldest first; the next zone the
  // first adding looks at.
  std::deque<std::uint32_t> switched;
  std::size_t added = 0;

  // Per test, the change of each tile's count at that tile (a run from a to b adds at a
  // and takes at b + 1), in wrapping arithmetic; exact, as no count reaches 2^32.
  std::vector<std::uint32_t> steps[2];
  bool counts_changed = false;
  // The zone being added or taken away (entry + 1, 0 none), its runs and the next one.
  std::uint32_t open = 0;
  bool adding = false;
  std::vector<ZoneRun> runs;
  std::size_t run_at = 0;
  // Each tile some zone covers, ascending: (tile << 2) | 1 when covered to dig | 2 when
  // covered to claim.
  std::vector<std::uint64_t> candidates;
  std::vector<std::uint64_t> shown;

  // What the last frame did: units of finding, adding and counting, and candidate tiles
  // looked at.
  std::uint64_t frame_work = 0, frame_looks = 0;

  // Nothing is left to do: every trigger looked at, every zone counted as it should be.
  bool settled() const {
    return began && classified == trigger_count && added == zones.size() && switched.empty() && open == 0;
  }

  ObjectiveCache() = default;
  ObjectiveCache(const ObjectiveCache&) {}
  ObjectiveCache(ObjectiveCache&&) = default;
  ObjectiveCache& operator=(const ObjectiveCache&) {
    *this = ObjectiveCache{};
    return *this;
  }
  ObjectiveCache& operator=(ObjectiveCache&&) = default;
  bool operator==(const ObjectiveCache&) const { return true; }
};

}  // namespace vt
