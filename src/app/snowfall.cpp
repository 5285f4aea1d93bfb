/*
 * Each call to let_snow_fall tries a few random points around the camera target and appends a
 * flake to the game's particles where a point lies under open sky. The draws come from the
 * generator passed in, and each one advances its state, so the result depends on their number and
 * order.
 */
#include "app/snowfall.h"

#include <cmath>
#include <optional>

#include "base/num.h"
#include "game/particles.h"
#include "game/world.h"
#include "map/map.h"
#include "render3d/season.h"

namespace vt {

namespace {

constexpr std::uint64_t PCG_MULTIPLIER = 6364136223846793005ull;
constexpr std::uint64_t PCG_INCREMENT = 1442695040888963407ull;
constexpr int SNOW_TRIES = 3;

std::optional<std::size_t> open_sky_tile(const Map& map, float x, float y) {
  // Written as a negated test so that NaN is refused along with negative coordinates.
  if (!(x >= 0.0f && y >= 0.0f)) return std::nullopt;
  const auto tx = sat_cast<std::int32_t>(std::floor(x)), ty = sat_cast<std::int32_t>(std::floor(y));
  if (!in_map(tx, ty)) return std::nullopt;
  const std::size_t i = tile_index(tx, ty);
  return open_to_sky(map, i) ? std::optional{i} : std::nullopt;
}

}  // namespace

std::uint32_t pcg32_next(Pcg32& rng) {
  const std::uint64_t old = rng.state;
  rng.state = old * PCG_MULTIPLIER + PCG_INCREMENT;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // Rotates right by rot; the mask turns the left shift into 0 when rot is 0, where a shift by 32
  // would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// A float holds 24 bits exactly, so the largest output cannot round up to 1.
float pcg32_unit(Pcg32& rng) { return static_cast<float>(pcg32_next(rng) >> 8) / 16777216.0f; }

Pcg32& snow_rng() {
  thread_local Pcg32 rng;
  return rng;
}

void let_snow_fall(Game& game, const Cam& camera, std::uint8_t season, Pcg32& rng) {
  // The limit is tested once per call, so 2999 particles can still become 3002.
  if (season != SEASON_WINTER || game.map.sky.empty() || game.particles.size() >= SNOW_PARTICLE_LIMIT) return;
  const float reach = camera.zoom * 0.8f;
  for (int i = 0; i < SNOW_TRIES; ++i) {
    const float x = camera.tx + (2.0f * pcg32_unit(rng) - 1.0f) * reach;
    const float y = camera.tz + (2.0f * pcg32_unit(rng) - 1.0f) * reach;
    if (!open_sky_tile(game.map, x, y)) continue;
    const float drift = 0.4f * pcg32_unit(rng) - 0.2f;
    game.particles.push_back(Particle{.x = x, .y = y, .z = 4.0f, .vx = drift, .vz = -0.6f, .life = 6.0f,
                                      .colour = rgba(245, 248, 255), .size = 0.04f, .kind = SNOW_PARTICLE_KIND});
  }
}

}  // namespace vt
