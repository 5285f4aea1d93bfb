#pragma once
// The surface band: every tile east of a wavy edge line opens to the sky as grass
// with trees, rock outcrops and two winding roads; a rock wall along the edge is
// broken by tunnels into the dungeon. Drawn from hashed lattice noise keyed by the
// seed, without a random generator.
#include <cstdint>

namespace vt {

struct Game;

// `fraction` is the share of the width west of the edge (clamped to 0..1);
// `tunnels` the number of openings in the edge wall (callers pass map height / 64
// + 2; at most height / 8 are dug).
void generate_surface(Game& game, std::uint32_t seed, float fraction, std::uint32_t tunnels);

// Smooth value noise in [0, 1] on the integer lattice keyed by `key`, at
// (i + fx, j + fy) with the fractions fx, fy in [0, 1).
float lattice_noise(std::uint32_t key, std::uint32_t i, float fx, std::uint32_t j, float fy);

}  // namespace vt
