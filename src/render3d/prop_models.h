#pragma once
// What the furniture models share inside the props module: the tile being drawn,
// the frame's animation values, colour and placement helpers, and the pieces
// table most fixed models are written as. Not for use outside props.
#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

#include "platform/batch.h"
#include "render3d/props.h"

namespace vt {

struct Map;

// One tile of the walk.
struct PropTile {
  const Map& map;
  const Tile& tile;
  std::int32_t x = 0, y = 0;
  float X = 0.0f, Z = 0.0f;  // floor centre
  std::uint32_t h = 0;       // prop_tile_hash
  float f = 0.55f;           // owner shade
};

// The values of one frame every model reads.
struct PropFrame {
  const PropUsage& usage;
  std::uint64_t w = 0;  // MAP_SIZE
  std::uint64_t h = 0;
  float a6 = 0.0f;   // training dummy spin: 6 t
  float a15 = 0.0f;  // torture wheel: 1.5 t
  float s14 = 0.0f;  // target shake: 0.05 sin(14 t)
};

// A colour of 0..1 channels, multiplied by the shade (alpha 1).
constexpr Color shaded(float r, float g, float b, float f) { return {r * f, g * f, b * f, 1.0f}; }
constexpr Color plain(float r, float g, float b) { return {r, g, b, 1.0f}; }

// A local floor offset (u, v) turned by the angle whose cosine and sine are c, s.
struct Turn {
  float X = 0.0f, Z = 0.0f, c = 1.0f, s = 0.0f;
  glm::vec3 at(float u, float v, float height) const {
    return {X + u * c - v * s, height, Z + u * s + v * c};
  }
};

// One cube of a fixed model: centre offset from the tile centre (dx, y, dz),
// full size, colour and whether the owner shade applies.
struct PropPiece {
  float dx, y, dz;
  float sx, sy, sz;
  float r, g, b;
  bool shade = true;
};

// Draws the pieces in order about the floor point (X, Z).
void draw_pieces(std::span<const PropPiece> pieces, float X, float Z, float f);

// Room furniture with state.
void draw_treasury_chest(const PropTile& t);
void draw_training_dummy(const PropTile& t, const PropFrame& frame);
void draw_weapon_rack(const PropTile& t);
void draw_archery_target(const PropTile& t, const PropFrame& frame);
void draw_bookshelf(const PropTile& t);
void draw_lectern(const PropTile& t);
void draw_torture_wheel(const PropTile& t, const PropFrame& frame);
void draw_iron_maiden(const PropTile& t);
void draw_brazier(const PropTile& t);
void draw_prison_bars(const PropTile& t, const PropFrame& frame);

// Fixed furniture.
void draw_temple_altar(const PropTile& t);
void draw_candle_stand(const PropTile& t);
void draw_great_altar(const PropTile& t);
void draw_spring_rim(const PropTile& t);
void draw_rune_chest(const PropTile& t);
void draw_anvil(const PropTile& t);
void draw_hearth(const PropTile& t);
void draw_headstone(const PropTile& t);
void draw_weapon_stand(const PropTile& t);
void draw_arena_post(const PropTile& t);
void draw_perch(const PropTile& t);

// After the tile walk, inside `rect`, without a fog test.
void draw_grave_markers(const Game& game, const TileRect& rect);
void draw_unit_chains(const Game& game, const TileRect& rect);

}  // namespace vt
