#pragma once
// The pixel insignia of a creature's rank: bronze chevrons for ranks 2 to 4,
// silver bars for 5 to 7, golden stars for 8 and 9, and a wreath around a star
// from 10 up, on a dark backing. Drawn from filled squares, so it stays crisp at
// every interface scale; the bestiary card and the labels over the 3D view use it.
#include <cstdint>

namespace vt {

// The badge of `rank` built from squares of side `square` (interface pixels), its
// top-left square at (x, y); the backing reaches one square further up and left.
// Nothing for ranks below 2.
void draw_rank_badge(float x, float y, std::uint32_t rank, float square);

}  // namespace vt
