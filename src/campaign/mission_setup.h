#pragma once
// Mission set-up: one MissionSpec becomes a ready world, with its map generated and
// its rivers, forts, clearings, captive cells and rival masters stamped in, the
// tools of its campaign position known, and the carried creatures, gold, runes and
// talents of the previous mission handed over. The same mission record, position, carry and
// match flag always give the same world.
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/mission_spec.h"
#include "campaign/progress.h"
#include "game/world.h"
#include "mapgen/fortress.h"

namespace vt {

// `index` is the campaign position (for a document, the mission's place in it); in a
// match (`match`) the rival masters and every Rivals goal are left out.
Game setup_mission(const MissionSpec& spec, std::uint64_t index, const std::optional<Carry>& carry, bool match);

// The fort's layout on a W x H map, for build_fortress (the map editor places forts
// through the same pair).
FortLayout fort_layout(const FortSpec& fort, std::uint64_t width, std::uint64_t height);
// Carves a round clearing (floor, moat, optional spring and hoard) into the tiles.
void carve_clearing(std::vector<Tile>& tiles, const ClearingSpec& clearing, std::uint64_t width, std::uint64_t height,
                    std::uint32_t seed);
// Builds a captive cell, with its chained creature when the cell names one.
void build_cell(Game& game, const CellSpec& cell, std::uint64_t width, std::uint64_t height);

// Built-in mission `position` (the record at min(position, 29), set up with the
// unclamped position as its index).
Game start_builtin_mission(std::uint64_t position, const std::optional<Carry>& carry, bool match);

}  // namespace vt
