#pragma once
// What finding the objective's tiles (objective_tiles.h) keeps between two frames, held
// by the script state it was found from.
//
// What a frame costs is fixed, however many triggers and zones a mission or a save
// holds: at most OBJECTIVE_FRAME_WORK units of finding and listing (a unit is a place
// looked at, about two nanoseconds), a look at the two flags of each marking trigger,
// and one look at each candidate tile, at most two a map tile. A share may end past its
// units by what one trigger's script costs to look through, as finding the markers
// looks at scripts a trigger at a time.
//
// Which triggers mark tiles is found once for the state's scripts; the tiles their
// zones cover, whenever other triggers of them wait. Both go on from frame to frame
// where a frame's share ends: a listing walks a zone's covered runs of tiles and skips
// what an earlier zone listed at the cost of a few looks, so thousands of map-wide zones
// settle in a few dozen frames; meanwhile the screen keeps the last whole listing, and a
// trigger switched on or off while a listing runs is seen by the next one. An ordinary
// mission lists within the frame that needs it. (Listing every waiting zone whole in
// one frame froze the window for seconds with a few thousand map-wide zones.)
//
// A cache, never saved and never part of a state's equality: a copied state starts an
// empty one (its lists live at other addresses), a moved one takes it along.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/zones.h"

namespace vt {

inline constexpr std::uint64_t OBJECTIVE_FRAME_WORK = std::uint64_t{1} << 17;

// The smallest tile index at or after a given one that a listing has not taken yet:
// taken tiles point further on, and a look shortens the path it walked. Forgetting
// every tile is a new generation, not a write a tile.
class UntakenTiles {
 public:
  // Forgets every tile of a map of `tiles` tiles, writing reset_writes entries.
  void reset(std::size_t tiles);
  std::uint64_t reset_writes(std::size_t tiles) const {
    return (next_.size() != tiles + 1 ? 2 * (tiles + 1) : 0) + (generation_ == UINT32_MAX ? tiles + 1 : 0);
  }
  bool taken(std::uint64_t t) const { return stamp_[t] == generation_; }
  void take(std::uint64_t t) {
    stamp_[t] = generation_;
    next_[t] = static_cast<std::uint32_t>(t + 1);
  }
  // The first untaken index >= t (the tile count when none), walking at most `most`
  // steps, each counted in `looks`: a place still taken when they run out, from which
  // a later walk goes on (one walk may be long before the paths behind it are short).
  std::uint64_t first_from(std::uint64_t t, std::uint64_t& looks, std::uint64_t most);

 private:
  std::vector<std::uint32_t> next_, stamp_;  // one more than the tiles: the end is never taken
  std::uint32_t generation_ = 0;
};

struct ObjectiveCache {
  // A trigger that, while it waits, marks its zone's tiles still to dig or to claim.
  struct Marker {
    std::size_t trigger = 0;
    const ZoneDoc* zone = nullptr;
    bool dig = false;
  };
  // The lists the markers were found in, and the map's size they were found for.
  const void* triggers_at = nullptr;
  const void* zones_at = nullptr;
  std::size_t trigger_count = 0, zone_count = 0, map_tiles = 0;
  bool began = false;
  std::size_t classified = 0;  // triggers looked at so far, in their order
  std::vector<Marker> markers;
  // Which markers wait now, and which waited for the last whole listing.
  std::vector<bool> waiting, waited;
  bool listed = false;
  // Each map tile at most once for each test, in the order the triggers list them:
  // (tile << 2) | 1 for the dig test | 2 when the tile came first under the other test.
  std::vector<std::uint64_t> candidates;
  std::vector<std::uint64_t> shown;

  // The listing under way, for the markers that waited when it began.
  struct Listing {
    bool running = false;
    std::vector<bool> waiting;
    std::size_t marker = 0;             // the next marker to begin
    std::vector<ZoneRun> runs;          // of the marker being listed
    std::size_t run = 0;                // the next run of it
    std::uint64_t at = 0;               // the next tile of that run
    bool open = false, dig = false;     // a marker's runs being listed, under which test
    std::vector<std::uint64_t> candidates;
    UntakenTiles untaken[2];            // by test: 0 claim, 1 dig
    std::vector<std::uint32_t> zone_walked[2];  // by zone: the listing that walked it
    std::uint32_t number = 0;
  } listing;

  // What the last frame did: units of finding and listing, and candidate tiles looked at.
  std::uint64_t frame_work = 0, frame_looks = 0;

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
