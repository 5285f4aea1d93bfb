#pragma once
// The height of a tower's top by kind and level, shared by the tower models, their
// glowing tops and the health bars above them.
#include <array>
#include <cstdint>

#include "game/records.h"

namespace vt {

struct TowerTopRow {
  float step;  // added per level above the first
  float base;  // at level 1
};

inline constexpr std::array<TowerTopRow, 4> TOWER_TOP = {{
    {0.3f, 1.0f},   // Arrow
    {0.15f, 0.6f},  // Cannon
    {0.3f, 1.2f},   // Magic
    {0.25f, 1.4f},  // Rune
}};

inline float tower_top(TowerKind kind, std::uint32_t level) {
  const TowerTopRow& row = TOWER_TOP[static_cast<std::size_t>(kind) & 3u];
  return (static_cast<float>(level) - 1.0f) * row.step + row.base;
}

}  // namespace vt
