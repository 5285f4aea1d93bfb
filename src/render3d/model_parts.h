#pragma once
// Small helpers the model passes share: colours from bytes, brightened colours,
// tile centres and the fog test of a tile position. The models themselves are
// tables of boxes and line quads in their own files.
#include <cstdint>

#include <glm/vec3.hpp>

#include "game/particles.h"
#include "map/map.h"
#include "platform/batch.h"

namespace vt {

// An opaque colour given as bytes.
constexpr Color byte_rgb(int r, int g, int b, float a = 1.0f) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// Each of r, g and b times k; alpha kept.
constexpr Color brightened(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

constexpr Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// An effect or particle colour packed as RGBA bytes, red in the low byte.
inline Color unpack_rgb(std::uint32_t packed, float alpha) {
  return {static_cast<float>(packed & 0xffu) / 255.0f, static_cast<float>((packed >> 8) & 0xffu) / 255.0f,
          static_cast<float>((packed >> 16) & 0xffu) / 255.0f, alpha};
}

// The fog rule of a tile given by its coordinates (off the map: hidden).
inline bool tile_shown_at(const Map& map, std::int32_t x, std::int32_t y) {
  return in_map(x, y) && tile_shown(map, tile_index(x, y));
}

// The centre of tile i at floor height, as a world point.
inline glm::vec3 tile_centre(std::size_t i) {
  const TileXY p = tile_xy(i);
  return {static_cast<float>(p.x) + 0.5f, 0.0f, static_cast<float>(p.y) + 0.5f};
}

}  // namespace vt
