#pragma once
// What the chunk builder hands to the section that builds one tile's kind: the
// tile, its atlas cell, the light fields and the three batches of the chunk.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "map/map.h"
#include "render3d/mesh_batch.h"

namespace vt {

struct TileBuild {
  const Map& map;
  std::span<const float> ambient;
  std::span<const float> lava;
  std::uint32_t n;  // rock subdivision
  MeshBatch& terrain;
  MeshBatch& outlines;
  MeshBatch& marks;
  // The tile in hand.
  std::int32_t x = 0, y = 0;
  std::size_t i = 0;
  const Tile* tile = nullptr;
  std::uint32_t cell = 0;
  AtlasUv uv{};
  bool mushroom = false;
  bool lava_near = true;  // false when no lava glow reaches anything this tile samples
  // Scratch lists reused from tile to tile.
  std::vector<glm::vec3> points;
  std::vector<glm::vec3> line;
  // Displaced top points of the chunk's rock lattice (16 n + 1 per side), shared by
  // neighbouring blocks: their common edge points are the same world points.
  std::vector<glm::vec3> top_points;
  std::vector<std::uint8_t> top_known;
  std::int32_t origin_x = 0, origin_y = 0;
};

// Lava glow at (x, z), or 0 without a look when no lava is near the tile.
float tile_lava_sample(const TileBuild& b, float x, float z);

// Kind sections, called for explored or visible tiles in the builder's order.
void build_rock_block(TileBuild& b);          // solid kinds: base, top, outlines, dig mark, walls
void build_liquid_tile(TileBuild& b);         // water, lava, bridges, drawbridges, obsidian
void build_shard_crystal(TileBuild& b);       // the crystal; the floor follows
void build_floor_tile(TileBuild& b);          // every other kind: floor, outlines, room rings
void build_floor_decorations(TileBuild& b);   // litter, pumpkins, heaps, plants, mushrooms, trees

// True when (x, y) lies in the map (MAP_SIZE) and is not solid.
bool open_neighbour(const Map& map, std::int32_t x, std::int32_t y);

// Colour component to byte for the baked light: clamped to 0..1, times 255, truncated.
std::uint8_t light_byte(float v);
// Light plus lava glow, tinted towards red: (a + 1.3 g, a + 0.56 g, a + 0.1 g).
ColorBytes glow_colour(float a, float g);

}  // namespace vt
