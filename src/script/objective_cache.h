#pragma once
// What finding the objective's tiles (objective_tiles.h) keeps between two frames, held
// by the script state it was found from. Which triggers mark tiles is found once for the
// state's scripts; the tiles their zones cover, once whenever other triggers of them
// wait; every frame then only looks again at those tiles, at most two looks a map tile
// however many triggers and zones the mission has (a walk over every marking trigger's
// zone in every frame froze the window with thousands of them).
//
// A cache, never saved and never part of a state's equality: a copied state starts an
// empty one (its lists live at other addresses), a moved one takes it along.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

struct ZoneDoc;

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
  bool classified = false;
  std::vector<Marker> markers;
  // Which markers waited when `candidates` were found, and which wait now.
  std::vector<bool> waited, waiting;
  bool listed = false;
  // Each map tile at most once for each test, in the order the triggers list them:
  // (tile << 2) | 1 for the dig test | 2 when the tile came first under the other test.
  std::vector<std::uint64_t> candidates;
  std::vector<std::uint8_t> tests_of_tile;  // scratch of the listing: 1 dig, 2 claim
  std::vector<std::uint64_t> zone_list;     // scratch of the listing
  std::vector<std::uint64_t> shown;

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
