#include "render3d/terrain_parts.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "base/num.h"

namespace vt {

namespace {

// The lit material lifts liquid surfaces by up to 0.05; the rest of the margin
// covers the rounding of positions between vertices.
constexpr float PART_BOX_MARGIN = 0.1f;


struct Triangle {
  std::uint64_t key;    // block row, then block column
  std::uint32_t first;  // its first index in the batch as built
};

// A block number shifted to be positive; it fits in 32 bits.
std::uint64_t block_key(float centre) {
  const auto block = sat_cast<std::int32_t>(std::floor(centre / static_cast<float>(TERRAIN_PART_TILES)));
  return static_cast<std::uint64_t>(std::int64_t{block} + (std::int64_t{1} << 31));
}

}  // namespace

std::vector<TerrainPart> split_terrain(MeshBatch& terrain) {
  const std::vector<MeshVertex>& v = terrain.vertices;
  std::vector<std::uint16_t>& idx = terrain.indices;
  std::vector<Triangle> triangles;
  triangles.reserve(idx.size() / 3);
  for (std::uint32_t i = 0; i + 2 < idx.size(); i += 3) {
    const MeshVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
    const float cx = (a.position.x + b.position.x + c.position.x) / 3.0f;
    const float cz = (a.position.z + b.position.z + c.position.z) / 3.0f;
    triangles.push_back({(block_key(cz) << 32) | block_key(cx), i});
  }
  std::stable_sort(triangles.begin(), triangles.end(),
                   [](const Triangle& p, const Triangle& q) { return p.key < q.key; });

  std::vector<std::uint16_t> sorted;
  sorted.reserve(idx.size());
  std::vector<TerrainPart> parts;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const Triangle& tri = triangles[t];
    if (t == 0 || tri.key != triangles[t - 1].key) {
      const glm::vec3 p = v[idx[tri.first]].position;
      parts.push_back({static_cast<std::uint32_t>(sorted.size()), 0, {p, p}});
    }
    TerrainPart& part = parts.back();
    for (std::uint32_t k = 0; k < 3; ++k) {
      const std::uint16_t i = idx[tri.first + k];
      sorted.push_back(i);
      part.solid = part.solid && v[i].color[3] >= SOLID_ALPHA;
      part.box.lo = glm::min(part.box.lo, v[i].position);
      part.box.hi = glm::max(part.box.hi, v[i].position);
    }
    part.index_count += 3;
  }
  for (TerrainPart& part : parts) {
    part.box.lo -= glm::vec3{PART_BOX_MARGIN};
    part.box.hi += glm::vec3{PART_BOX_MARGIN};
  }
  idx = std::move(sorted);
  return parts;
}

}  // namespace vt
