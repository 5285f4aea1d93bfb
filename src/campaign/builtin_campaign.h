#pragma once
// The built-in story campaign's size. Its mission table is built with the
// campaign's missions; whatever lists them must hold exactly this many.
#include <cstddef>

namespace vt {

inline constexpr std::size_t BUILTIN_MISSION_COUNT = 30;

}  // namespace vt
