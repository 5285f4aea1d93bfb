#pragma once
// Whole-map passes that pick a handful of tiles among tens of thousands: testing
// eight tiles at once without a branch and skipping the block keeps them close to
// the cost of reading the map once.
#include <cstddef>
#include <span>
#include <utility>

namespace vt {

// Runs visit(i) for every tile i that `noted` picks, in index order.
template <class T, class Noted, class Visit>
void for_noted_tiles(std::span<T> tiles, Noted noted, Visit visit) {
  constexpr std::size_t BLOCK = 8;
  T* const t = tiles.data();
  const std::size_t n = tiles.size();
  std::size_t i = 0;
  for (; i + BLOCK <= n; i += BLOCK) {
    const bool any = [&]<std::size_t... J>(std::index_sequence<J...>) {
      return (noted(t[i + J]) | ...);
    }(std::make_index_sequence<BLOCK>{});
    if (!any) continue;
    for (std::size_t j = i; j < i + BLOCK; ++j)
      if (noted(t[j])) visit(j);
  }
  for (; i < n; ++i)
    if (noted(t[i])) visit(i);
}

}  // namespace vt
