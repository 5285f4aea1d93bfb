#pragma once
// The player's orders and the game's answers on the map: the rally flag, guard
// shields and planted attack swords, event pennants, the pointer's highlight, a
// tool's drag rectangle and circle, and the pulsing warning where the next hero
// wave breaks in. None is hidden by fog. Patches of the pointer overlay and of
// the planned entries each go into one batch per frame, with fixed bounds so that
// a huge drag rectangle costs no more than a small one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/map.h"
#include "platform/batch.h"
#include "render3d/mesh_batch.h"

namespace vt {

// A dig rectangle covers at most this many tiles with patches per frame.
inline constexpr std::size_t MAX_DRAG_PATCHES = 150;
// No patch is added once the overlay batch holds more vertices than this.
inline constexpr std::size_t MAX_OVERLAY_VERTICES = 30000;

// The objective's tiles get patches or outlines up to this many per frame.
inline constexpr std::size_t MAX_OBJECTIVE_MARKS = 400;

// The objective's tiles the last markers pass of this thread drew marked (indices, in
// the overlay's order): what reached the screen, for the checks of tests.
const std::vector<std::uint64_t>& objective_tiles_drawn();

// Rock a dig order can take: earth, ores, steel, trees, and grown mushrooms.
bool overlay_diggable(const Tile& tile);

// A popup's opacity with `ticks_left` ticks to go: 1 when steady, else fading
// over its last 2 seconds but never below 0.18; 0 once it has expired.
float popup_opacity(std::uint64_t ticks_left, bool steady);

// The pennant of an event code (bytes) and the pole of a side code.
ColorBytes pennant_colour(std::uint8_t code);
Color pole_colour(std::uint8_t code);

}  // namespace vt
