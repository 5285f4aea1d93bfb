/*
 * Manages the scratch that searches reuse and reads paths back out of it: a lease picks the
 * scratch, begin stamps it for a new search, and build_path retraces the recorded steps from goal
 * to start.
 */
#include "map/search.h"

#include <algorithm>

namespace vt {

namespace {
thread_local SearchScratch THREAD_SCRATCH;
}

ScratchLease::ScratchLease() {
  if (THREAD_SCRATCH.busy) {
    own_.emplace();
    scratch_ = &*own_;
  } else {
    scratch_ = &THREAD_SCRATCH;
  }
  scratch_->busy = true;
}

ScratchLease::~ScratchLease() { scratch_->busy = false; }

namespace search_detail {

void begin(SearchScratch& s, std::size_t n) {
  if (s.nodes.size() < n) {
    s.nodes.assign(n, SearchScratch::Node{0, 0});
    // All nodes were just zeroed, so the count can restart: the increment below makes it 1, which
    // no node holds.
    s.stamp = 0;
  }
  if (++s.stamp == 0) {
    // After four billion searches the stamps wrap: clear them once.
    std::fill(s.nodes.begin(), s.nodes.end(), SearchScratch::Node{0, 0});
    s.stamp = 1;
  }
  if (s.buckets.size() != BUCKET_RING) s.buckets.assign(BUCKET_RING, {});
}

void clear_buckets(SearchScratch& s, std::uint32_t lo, std::uint32_t hi) {
  // Costs 4096 apart share a bucket, so one turn of the ring clears everything.
  for (std::uint32_t c = lo; c <= hi && c - lo < BUCKET_RING; ++c) s.buckets[c % BUCKET_RING].clear();
}

Path build_path(const SearchScratch& s, std::size_t start, std::size_t goal, std::size_t row) {
  auto prev = [&](std::size_t i) {
    const Dir d = DIRS8[s.nodes[i].cost_dir & 7];
    return i - static_cast<std::size_t>(static_cast<std::ptrdiff_t>(d.dy) * static_cast<std::ptrdiff_t>(row) + d.dx);
  };
  std::size_t length = 0;
  for (std::size_t i = goal; i != start; i = prev(i)) ++length;
  Path path(length);
  for (std::size_t i = goal; i != start; i = prev(i)) path[--length] = i;
  return path;
}

}  // namespace search_detail
}  // namespace vt
