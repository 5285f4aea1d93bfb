#pragma once
// Snow in winter: a few flakes a frame start over the open sky around the view and
// drift down. They are decoration of the shell, not of the world's rules, so they
// draw from a generator of their own that is never saved and never touches the
// world's `rng` or `fx_rng`: a game runs the same with or without snow.
#include <cstddef>
#include <cstdint>

#include "render3d/cam.h"

namespace vt {

struct Game;

// The published PCG-32 (XSH-RR output of a 64-bit LCG with the standard multiplier
// and increment); the state starts from the generator's usual default seed.
struct Pcg32 {
  std::uint64_t state = 0x4d595df4d0f33173ull;
};
std::uint32_t pcg32_next(Pcg32& rng);
// Uniform in [0, 1): the top 24 bits of the next output.
float pcg32_unit(Pcg32& rng);

// The generator of the snow on this thread (the frame loop's).
Pcg32& snow_rng();

inline constexpr std::uint8_t SNOW_PARTICLE_KIND = 13;  // falls like a chip and settles
inline constexpr std::size_t SNOW_PARTICLE_LIMIT = 3000;  // more than the world's own 900

// In winter, over a map with open sky and while the world holds fewer than 3000
// particles: three random points in a square of half-side 0.8 zoom around the
// camera's target; each that lies on an open-sky tile of the map gets a flake at
// height 4 falling at 0.6 with a little sideways drift.
void let_snow_fall(Game& game, const Cam& camera, std::uint8_t season, Pcg32& rng);

}  // namespace vt
