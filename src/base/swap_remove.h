#pragma once
// Lists of expiring entries (burning bridges, cooled lava, regrowth, snares) drop an
// entry by moving the last one into its place: cheap, and the order that results is
// part of the rules, so every such list uses this one helper.
#include <cstddef>
#include <utility>
#include <vector>

namespace vt {

// Removes entry i (< size) by moving the last entry into its place.
template <class T>
void swap_remove(std::vector<T>& list, std::size_t i) {
  if (i + 1 != list.size()) list[i] = std::move(list.back());
  list.pop_back();
}

}  // namespace vt
