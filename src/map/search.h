#pragma once
// The one path search behind every variant: a uniform-cost (Dijkstra) search over
// the tile grid with integer step costs. The open list is ordered by cost, then by
// tile index, and a tile's predecessor changes only on a strictly lower cost, so the
// same tiles and arguments always give the same path. The goal is tested when a
// tile is taken from the open list (the start included).
//
// The per-tile arrays and the open list live in a per-thread scratch that is reused
// across calls (a search that starts while another runs on the same thread, e.g.
// from inside a goal test, gets a private one). Resetting costs nothing: a tile's
// entry counts only when its stamp is the current search's.
#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "base/check.h"
#include "map/map.h"

namespace vt {

// Tile indices after the start up to and including the goal; empty when the start
// itself is the goal.
using Path = std::vector<std::size_t>;

struct PathCost {
  Path path;
  std::uint32_t cost = 0;
};

// A neighbour under consideration: tile `to` at (x, y), reached along DIRS8[dir]
// from the tile being expanded. It lies inside the map.
struct SearchStep {
  std::size_t to;
  std::int32_t x;
  std::int32_t y;
  std::size_t dir;
};

// A step rule answers three questions; each may look only at the step it is given.
//   straight(step) -> cost of a straight step onto `to`, 0 when not allowed
//   diagonal(step) -> cost of a diagonal step onto `to`, 0 when not allowed
//   corner(step)   -> whether the straight neighbour `to` leaves a diagonal past it open
// A diagonal step is taken only when both straight neighbours it passes are open
// corners. Rules for four-neighbour searches need only `straight`.
template <class R>
concept StraightRule = requires(R& r, const SearchStep& s) {
  { r.straight(s) } -> std::convertible_to<std::uint32_t>;
};
template <class R>
concept StepRule = StraightRule<R> && requires(R& r, const SearchStep& s) {
  { r.diagonal(s) } -> std::convertible_to<std::uint32_t>;
  { r.corner(s) } -> std::convertible_to<bool>;
};

// Step costs are at most a few thousand, so the open list is a ring of cost buckets
// (all live entries lie within MAX_STEP_COST of the cost being popped). A bucket is
// complete when its turn comes, since every step costs at least 1.
//
// Entries of equal cost leave the open list smallest index first. Within one bucket
// that order matters in two places only, and both are settled without sorting:
//  - the goal: of the goals at the cost being popped the smallest index wins (steps
//    taken at this cost only reach higher costs, so they cannot change its path);
//  - a tile offered the same lowest cost by two tiles popped at the same cost keeps
//    the one with the smaller index as its predecessor (one popped at a lower cost
//    always came first).
inline constexpr std::uint32_t BUCKET_RING = 4096;
inline constexpr std::uint32_t MAX_STEP_COST = BUCKET_RING - 1;
inline constexpr std::size_t PREFETCH_AHEAD = 4;

// One cost bucket: tile indices in items[0, size). Kept small and inlinable, since
// every relaxed step appends to one.
struct SearchBucket {
  std::vector<std::uint32_t> items;
  std::size_t size = 0;

  bool empty() const { return size == 0; }
  void clear() { size = 0; }
  void push(std::uint32_t i) {
    if (size == items.size()) [[unlikely]] items.resize(items.size() * 2 + 16);
    items[size++] = i;
  }
};

struct SearchScratch {
  // A tile's best cost and the DIRS8 step by which it was reached, packed as
  // cost << 3 | dir (path costs stay far below 2^29 on the largest map).
  struct Node {
    std::uint32_t stamp;
    std::uint32_t cost_dir;
  };
  std::vector<Node> nodes;
  std::vector<SearchBucket> buckets;  // BUCKET_RING of them, by cost modulo the ring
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

// Tiles taken from the open list by this thread's searches so far (see tiles_searched).
inline thread_local std::uint64_t tiles_taken = 0;

// Starts a new search over n tiles: a fresh stamp, empty buckets.
void begin(SearchScratch& s, std::size_t n);
Path build_path(const SearchScratch& s, std::size_t start, std::size_t goal, std::size_t row);
// Empties the buckets of costs lo..hi (a search that ends early leaves entries there).
void clear_buckets(SearchScratch& s, std::uint32_t lo, std::uint32_t hi);

// Fetches the three rows around a tile that will be expanded soon: the entries of a
// bucket lie all along the frontier, so each expansion touches fresh cache lines.
inline void prefetch_around(const Tile* tiles, const SearchScratch::Node* nodes, std::size_t i, std::size_t row,
                            std::size_t n) {
  __builtin_prefetch(&nodes[i]);
  __builtin_prefetch(&tiles[i]);
  if (i > row) {
    __builtin_prefetch(&tiles[i - row - 1]);
    __builtin_prefetch(&tiles[i - row + 1]);
  }
  if (i + row + 1 < n) {
    __builtin_prefetch(&tiles[i + row - 1]);
    __builtin_prefetch(&tiles[i + row + 1]);
  }
}

template <bool Diagonals, class Rule, class Goal>
std::optional<PathCost> run_search(std::span<const Tile> tiles, std::size_t start, Rule& rule, Goal& goal) {
  constexpr std::uint32_t COST_LIMIT = std::uint32_t{1} << 29;
  const std::size_t n = tiles.size();
  VT_CHECK(n == map_tile_count());
  VT_CHECK(start < n);
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w);
  const auto h = static_cast<std::int32_t>(MAP_SIZE.h);
  const auto row = static_cast<std::size_t>(w);
  const auto row32 = static_cast<std::uint32_t>(w);
  // Generated maps are mostly 64, 128 or 256 wide: a shift instead of a division.
  const bool row_pow2 = std::has_single_bit(row32);
  const int row_shift = std::countr_zero(row32);
  std::ptrdiff_t offsets[8];  // index offset of each DIRS8 step
  for (std::size_t d = 0; d < 8; ++d) {
    offsets[d] = static_cast<std::ptrdiff_t>(DIRS8[d].dy) * static_cast<std::ptrdiff_t>(row) + DIRS8[d].dx;
  }

  ScratchLease lease;
  SearchScratch& s = lease.get();
  begin(s, n);
  const std::uint32_t stamp = s.stamp;
  SearchScratch::Node* nodes = s.nodes.data();
  SearchBucket* buckets = s.buckets.data();
  std::size_t live = 1;       // entries in the buckets
  std::uint32_t highest = 0;  // highest cost pushed
  std::uint64_t taken = 0;    // tiles taken from the open list, for tiles_searched

  nodes[start] = {stamp, 0};
  buckets[0].push(static_cast<std::uint32_t>(start));
  for (std::uint32_t cost = 0; live > 0; ++cost) {
    SearchBucket& bucket = buckets[cost % BUCKET_RING];
    if (bucket.empty()) continue;
    // Pushes never land in the bucket being popped (every step costs at least 1 and
    // less than the ring), so its items stay put while it is walked.
    const std::uint32_t* items = bucket.items.data();
    const std::size_t size = bucket.size;
    live -= size;
    std::size_t found = n;
    for (std::size_t k = 0; k < size; ++k) {
      const std::size_t i = items[k];
      if ((nodes[i].cost_dir >> 3) != cost) continue;  // stale: reached more cheaply since
      ++taken;
      if (i < found && goal(i)) found = i;
    }
    if (found < n) {
      clear_buckets(s, cost, highest);
      tiles_taken += taken;
      return PathCost{build_path(s, start, found, row), cost};
    }
    for (std::size_t k = 0; k < size; ++k) {
      const std::uint32_t i32 = items[k];
      const std::size_t i = i32;
      if (k + PREFETCH_AHEAD < size) prefetch_around(tiles.data(), nodes, items[k + PREFETCH_AHEAD], row, n);
      if ((nodes[i].cost_dir >> 3) != cost) continue;  // stale
      const std::uint32_t y32 = row_pow2 ? i32 >> row_shift : i32 / row32;
      const auto x = static_cast<std::int32_t>(i32 - y32 * row32);
      const auto y = static_cast<std::int32_t>(y32);
      const bool has[4] = {y > 0, x + 1 < w, y + 1 < h, x > 0};  // N, E, S, W inside the map

      auto relax = [&](std::size_t to, std::uint32_t dir, std::uint32_t step) __attribute__((always_inline)) {
        VT_CHECK(step <= MAX_STEP_COST);
        const std::uint32_t next = cost + step;
        SearchScratch::Node& node = nodes[to];
        if (node.stamp == stamp) {
          const std::uint32_t best = node.cost_dir >> 3;
          if (next > best) return;
          if (next == best) {
            // An equal offer: the predecessor that would have been popped first stays.
            const std::size_t pred = to - static_cast<std::size_t>(offsets[node.cost_dir & 7]);
            if (pred < i || (nodes[pred].cost_dir >> 3) != cost) return;
            node.cost_dir = next << 3 | dir;  // same cost: its entry is already queued
            return;
          }
        }
        VT_CHECK(next < COST_LIMIT);
        node = {stamp, next << 3 | dir};
        buckets[next % BUCKET_RING].push(static_cast<std::uint32_t>(to));
        ++live;
        if (next > highest) highest = next;
      };
      auto neighbour = [&]<std::size_t D>() {
        constexpr Dir dir = DIRS8[D];
        const auto offset = static_cast<std::ptrdiff_t>(dir.dy) * static_cast<std::ptrdiff_t>(row) + dir.dx;
        return SearchStep{static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + offset), x + dir.dx, y + dir.dy, D};
      };
      bool open_corner[4] = {false, false, false, false};
      auto straight = [&]<std::size_t D>() {
        if (!has[D]) return;
        const SearchStep step = neighbour.template operator()<D>();
        if (const std::uint32_t c = rule.straight(step)) relax(step.to, D, c);
        if constexpr (Diagonals) open_corner[D] = rule.corner(step);
      };
      straight.template operator()<0>();
      straight.template operator()<1>();
      straight.template operator()<2>();
      straight.template operator()<3>();
      if constexpr (Diagonals) {
        // NE passes N and E, SE passes E and S, SW passes S and W, NW passes W and N.
        // Both corners open implies both lie inside the map, and so does the diagonal.
        auto diagonal = [&]<std::size_t D>() {
          if (!open_corner[D - 4] || !open_corner[(D - 3) % 4]) return;
          const SearchStep step = neighbour.template operator()<D>();
          if (const std::uint32_t c = rule.diagonal(step)) relax(step.to, D, c);
        };
        diagonal.template operator()<4>();
        diagonal.template operator()<5>();
        diagonal.template operator()<6>();
        diagonal.template operator()<7>();
      }
    }
    bucket.clear();
  }
  tiles_taken += taken;
  return std::nullopt;
}

}  // namespace search_detail

// How many tiles this thread's searches have taken from their open lists, each tile
// at most once a search: the measure of a search's work, the same wherever it runs,
// for rules that ration searching (game/route_budget.h).
inline std::uint64_t tiles_searched() { return search_detail::tiles_taken; }

// Runs the search over eight neighbours (`diagonals`) or the four straight ones.
// `goal(tile index)` tells whether a popped tile ends the search. The tile list must
// be the map in use.
template <class Rule, class Goal>
std::optional<PathCost> dijkstra_search(std::span<const Tile> tiles, std::size_t start, bool diagonals, Rule&& rule,
                                        Goal&& goal) {
  if constexpr (StepRule<std::remove_cvref_t<Rule>>) {
    if (diagonals) return search_detail::run_search<true>(tiles, start, rule, goal);
  } else {
    VT_CHECK(!diagonals);
  }
  return search_detail::run_search<false>(tiles, start, rule, goal);
}

}  // namespace vt
