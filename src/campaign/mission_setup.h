#pragma once
// Mission set-up: one MissionSpec becomes a ready world, with its map generated and
// its rivers, forts, clearings, captive cells and rival masters stamped in, the
// tools of its campaign position known, and the carried creatures, gold, runes and
// talents of the previous mission handed over. The same spec, position, carry and
// match flag always give the same world.
#include <cstdint>
#include <optional>

#include "campaign/mission_spec.h"
#include "campaign/progress.h"
#include "game/world.h"

namespace vt {

// `index` is the campaign position (for a document, the mission's place in it); in a
// match (`match`) the rival masters and every Rivals goal are left out.
Game setup_mission(const MissionSpec& spec, std::uint64_t index, const std::optional<Carry>& carry, bool match);

// Built-in mission `position` (the record at min(position, 29), set up with the
// unclamped position as its index).
Game start_builtin_mission(std::uint64_t position, const std::optional<Carry>& carry, bool match);

}  // namespace vt
