#pragma once
// The one path search behind every variant: a uniform-cost (Dijkstra) search over
// the tile grid with integer step costs. The open list is ordered by cost, then by
// tile index, and a tile's predecessor changes only on a strictly lower cost, so the
// same tiles and arguments always give the same path. The goal is tested when a
// tile is taken from the open list (the start included).
//
// The per-tile arrays and the heap live in a per-thread scratch that is reused
// across calls (a search that starts while another runs on the same thread, e.g.
// from inside a goal test, gets a private one). Resetting costs nothing: a tile's
// entry counts only when its stamp is the current search's.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "base/check.h"
#include "map.h"

namespace vt {

// Tile indices after the start up to and including the goal; empty when the start
// itself is the goal.
using Path = std::vector<std::size_t>;

struct PathCost {
  Path path;
  std::uint32_t cost = 0;
};

// One step under consideration: from tile `from` at (x, y) along DIRS8[dir] to tile
// `to` at (nx, ny). Both tiles are inside the map.
struct SearchStep {
  std::size_t from;
  std::int32_t x;
  std::int32_t y;
  std::size_t dir;
  std::size_t to;
  std::int32_t nx;
  std::int32_t ny;
};

struct SearchScratch {
  struct Node {
    std::uint32_t stamp;
    std::uint32_t cost;
    std::uint32_t prev;
  };
  std::vector<Node> nodes;
  std::vector<std::uint64_t> heap;  // (cost << 32) | tile: smallest cost, then smallest index
  std::uint32_t stamp = 0;
  bool busy = false;
};

// Hands out this thread's scratch, or a private one while it is busy.
class ScratchLease {
 public:
  ScratchLease();
  ~ScratchLease();
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  SearchScratch& get() { return *scratch_; }

 private:
  SearchScratch* scratch_;
  std::optional<SearchScratch> own_;
};

namespace search_detail {

// Starts a new search over n tiles: a fresh stamp, an empty heap.
void begin(SearchScratch& s, std::size_t n);
Path build_path(const SearchScratch& s, std::size_t start, std::size_t goal);

inline void heap_push(std::vector<std::uint64_t>& heap, std::uint64_t key) {
  std::size_t i = heap.size();
  heap.push_back(key);
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (heap[parent] <= key) break;
    heap[i] = heap[parent];
    i = parent;
  }
  heap[i] = key;
}

inline std::uint64_t heap_pop(std::vector<std::uint64_t>& heap) {
  const std::uint64_t top = heap.front();
  const std::uint64_t last = heap.back();
  heap.pop_back();
  const std::size_t n = heap.size();
  if (n == 0) return top;
  std::size_t i = 0;
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && heap[child + 1] < heap[child]) ++child;
    if (last <= heap[child]) break;
    heap[i] = heap[child];
    i = child;
  }
  heap[i] = last;
  return top;
}

}  // namespace search_detail

// Runs the search. `step_cost(const SearchStep&)` gives the cost of a step or 0 when
// the step is not allowed; `goal(tile index)` tells whether a popped tile ends the
// search. `dirs` is DIRS8 or DIRS4. The tile list must be the map in use.
template <class StepCost, class Goal>
std::optional<PathCost> dijkstra_search(std::span<const Tile> tiles, std::size_t start, std::span<const Dir> dirs,
                                        StepCost&& step_cost, Goal&& goal) {
  constexpr std::uint32_t UNREACHED = std::numeric_limits<std::uint32_t>::max();
  const std::size_t n = tiles.size();
  VT_CHECK(n == map_tile_count());
  VT_CHECK(start < n);
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w);
  const auto h = static_cast<std::int32_t>(MAP_SIZE.h);

  ScratchLease lease;
  SearchScratch& s = lease.get();
  search_detail::begin(s, n);
  const std::uint32_t stamp = s.stamp;
  SearchScratch::Node* nodes = s.nodes.data();
  std::vector<std::uint64_t>& heap = s.heap;

  nodes[start] = {stamp, 0, UNREACHED};
  search_detail::heap_push(heap, static_cast<std::uint64_t>(start));
  while (!heap.empty()) {
    const std::uint64_t key = search_detail::heap_pop(heap);
    const auto cost = static_cast<std::uint32_t>(key >> 32);
    const auto i = static_cast<std::size_t>(key & 0xffffffffu);
    if (cost > nodes[i].cost) continue;  // stale entry
    if (goal(i)) return PathCost{search_detail::build_path(s, start, i), cost};
    const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(w));
    const auto y = static_cast<std::int32_t>(i / static_cast<std::size_t>(w));
    for (std::size_t d = 0; d < dirs.size(); ++d) {
      const std::int32_t nx = x + dirs[d].dx;
      const std::int32_t ny = y + dirs[d].dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const std::size_t to = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
      const std::uint32_t step = step_cost(SearchStep{i, x, y, d, to, nx, ny});
      if (step == 0) continue;
      const std::uint32_t next = cost + step;
      SearchScratch::Node& node = nodes[to];
      if (node.stamp == stamp && next >= node.cost) continue;
      node = {stamp, next, static_cast<std::uint32_t>(i)};
      search_detail::heap_push(heap, (static_cast<std::uint64_t>(next) << 32) | to);
    }
  }
  return std::nullopt;
}

}  // namespace vt
