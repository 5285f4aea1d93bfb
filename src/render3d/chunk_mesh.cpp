/*
 * Turns one chunk's tiles into up to three vertex batches. build_chunk_mesh walks the tiles twice:
 * first it sums an upper bound for each batch and reserves the memory, then it loads each tile
 * into one shared TileBuild and passes it to the builder for its kind. A hidden tile gets only a
 * black cover and never reaches those builders. The TileBuild lives for the whole chunk, so its
 * scratch lists and displaced rock points are shared by the tiles, while its per-tile fields must
 * be set again each time.
 */
#include "render3d/chunk_mesh.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "render3d/chunk_tile.h"
#include "render3d/light_field.h"
#include "render3d/outlines.h"
#include "render3d/season.h"
#include "render3d/view_keys.h"

namespace vt {

std::uint32_t subdivision_for_wall_detail(std::uint32_t wall_detail) {
  return wall_detail == 1 ? 2 : wall_detail == 3 ? 4 : 3;
}

// The bounds test must come first, because tile_index is only meaningful inside the map. A
// position off the map counts as not open.
bool open_neighbour(const Map& map, std::int32_t x, std::int32_t y) {
  return in_map(x, y) && !kind_in(SOLID_KINDS, map.t[tile_index(x, y)].k);
}

float tile_lava_sample(const TileBuild& b, float x, float z) {
  return b.lava_near ? lava_light_sample(b.lava, x, z) : 0.0f;
}

std::uint8_t light_byte(float v) {
  // Written so that a value that is not a number lands on 0.
  const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
  // Truncates, so 0.5 becomes 127 and a value just below 1 still gives 254.
  return static_cast<std::uint8_t>(c * 255.0f);
}

ColorBytes glow_colour(float a, float g) {
  return {light_byte(a + 1.3f * g), light_byte(a + 0.56f * g), light_byte(a + 0.1f * g), 255};
}

namespace {

// Each result is the first of four neighbouring cells; the caller adds a variant from 0 to 3.
std::uint32_t floor_cell_base(Side owner) {
  switch (owner) {
    case Side::Player: return 16;
    case Side::Hero: return 20;
    case Side::Rival1: return 135;
    case Side::Rival2: return 139;
    case Side::Rival3: return 189;
    default: return 12;
  }
}

// An index past the end reads as unset, so a flag list that is empty or shorter than the map is
// accepted.
bool flag_set(const TileFlags& flags, std::size_t i) { return i < flags.size() && flags[i] != 0; }

}  // namespace

// The tile's v picks a picture variant: its low two bits for kinds with four cells, its low bit
// for kinds with two. With t.v = 7, Gold gets cell 8 + 3 = 11 and Bridge 104 + 1 = 105. Bridge
// must not use the two-bit variant, or it would run into LavaBridge's cells from 106.
std::uint32_t tile_atlas_cell(const Map& map, std::size_t i) {
  const Tile& t = map.t[i];
  const std::uint32_t v = t.v & 3u, v1 = t.v & 1u;
  switch (t.k) {
    case TileKind::Rock: return v;
    case TileKind::Earth: return t.rf ? (t.o == Side::Hero ? 108 + v : 72 + v) : 4 + v;
    case TileKind::Gold: return 8 + v;
    case TileKind::Floor:
      // Needs both no owner and the sky flag; any other floor takes the cells of its owner, or 12
      // to 15 without one.
      if (t.o == Side::None && flag_set(map.sky, i)) return (current_season() == SEASON_WINTER ? 211 : 204) + v;
      return floor_cell_base(t.o) + v;
    case TileKind::Treasury: return 24 + v;
    case TileKind::Lair: return 28 + v;
    case TileKind::Farm: return 32 + v;
    case TileKind::Training: return 36 + v;
    case TileKind::Library: return 40 + v;
    case TileKind::Core: return 44 + v;
    case TileKind::Portal: return 48 + v;
    case TileKind::Gate: return 52 + v;
    case TileKind::Torture: return 76 + v;
    case TileKind::Tower: return 16 + v;
    case TileKind::Temple: return 84 + v;
    case TileKind::Water: return 96 + v;
    case TileKind::Lava: return 100 + v;
    case TileKind::Bridge: return 104 + v1;
    case TileKind::LavaBridge: return 106 + v1;
    case TileKind::Shard: return 20 + v;
    case TileKind::Silver: return 115 + v1;
    case TileKind::Ruby: return 117 + v1;
    case TileKind::Diamond: return 119 + v1;
    case TileKind::Aerie: return 126 + v;
    case TileKind::Steel: return 130 + v;
    case TileKind::ManaSpring: return 48 + v;
    case TileKind::RuneChest: return 12 + v;
    case TileKind::Forge: return 144 + v;
    case TileKind::Door: return (t.o == Side::Player ? 16 : 12) + v;
    case TileKind::Prison: return 166 + v;
    case TileKind::Graveyard: return 170 + v;
    case TileKind::GuardPost: return 174 + v;
    case TileKind::Arena: return 178 + v;
    case TileKind::Altar: return 182 + v;
    case TileKind::Drawbridge: return 104 + v1;
    case TileKind::Obsidian: return 195 + v;
    case TileKind::Mushroom: return ((t.rs & 1u) != 0 ? 216 : 12) + v;
    case TileKind::Tree: return 204 + v;
    case TileKind::Grove: return 216 + v;
  }
  return 12 + v;
}

// A tile past the end of the explored list counts as explored, so an empty list hides nothing.
bool tile_hidden(const Map& map, std::size_t i) {
  const bool unexplored = i < map.explored.size() && map.explored[i] == 0;
  return unexplored && !flag_set(map.visible, i);
}

namespace {

// A mark shows through the cover only when it was set under the viewing team's own code; marks of
// other teams stay black, so they are not given away.
ColorBytes cover_colour(const Tile& t) {
  if (!t.m || t.mb != TEAM_VIEW_KEY) return {0, 0, 0, 255};
  switch (t.mb) {
    case 2: return {32, 101, 42, 255};
    case 3: return {37, 58, 107, 255};
    case 4: return {107, 91, 26, 255};
    default: return {107, 21, 21, 255};
  }
}

// A black slab at rock height over ground nobody has seen, closed on the sides
// that face known open ground.
void build_unexplored_cover(TileBuild& b) {
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
  // All corners share one texture point, so the hidden tile's picture is not spread over the
  // cover.
  const glm::vec2 uv{b.uv.u_left, b.uv.v_top};
  const ColorBytes top = cover_colour(*b.tile);
  const glm::vec3 up{0, 1, 0};
  push_quad(b.terrain, {glm::vec3{x, 0.95f, y}, {x + 1, 0.95f, y}, {x + 1, 0.95f, y + 1}, {x, 0.95f, y + 1}},
            {uv, uv, uv, uv}, {top, top, top, top}, {up, up, up, up});
  const ColorBytes black{0, 0, 0, 255};
  for (std::size_t d = 0; d < DIRS4.size(); ++d) {
    const std::int32_t nx = b.x + DIRS4[d].dx, ny = b.y + DIRS4[d].dy;
    // open_neighbour has to be asked first: it rejects positions off the map, for which
    // tile_hidden would index outside the tile lists.
    if (!open_neighbour(b.map, nx, ny) || tile_hidden(b.map, tile_index(nx, ny))) continue;
    std::array<glm::vec3, 4> c;
    // The cases depend on the order of DIRS4: towards smaller y, larger x, larger y, smaller x.
    // The normal below comes from the table while the corners are written out here, so reordering
    // the table would separate the two.
    switch (d) {
      case 0: c = {glm::vec3{x + 1, 0.95f, y}, {x, 0.95f, y}, {x, -0.3f, y}, {x + 1, -0.3f, y}}; break;
      case 1: c = {glm::vec3{x + 1, 0.95f, y + 1}, {x + 1, 0.95f, y}, {x + 1, -0.3f, y}, {x + 1, -0.3f, y + 1}}; break;
      case 2: c = {glm::vec3{x, 0.95f, y + 1}, {x + 1, 0.95f, y + 1}, {x + 1, -0.3f, y + 1}, {x, -0.3f, y + 1}}; break;
      default: c = {glm::vec3{x, 0.95f, y}, {x, 0.95f, y + 1}, {x, -0.3f, y + 1}, {x, -0.3f, y}}; break;
    }
    const glm::vec3 n{static_cast<float>(DIRS4[d].dx), 0.0f, static_cast<float>(DIRS4[d].dy)};
    push_quad(b.terrain, c, {uv, uv, uv, uv}, {black, black, black, black}, {n, n, n, n});
  }
}

// Rock and liquid builders finish their tile alone and return. A shard breaks out instead, so that
// it also gets the floor under its crystal, like every kind not listed.
void dispatch_tile(TileBuild& b) {
  switch (b.tile->k) {
    case TileKind::Rock: case TileKind::Earth: case TileKind::Gold: case TileKind::Silver:
    case TileKind::Ruby: case TileKind::Diamond: case TileKind::Steel:
      build_rock_block(b);
      return;
    case TileKind::Water: case TileKind::Bridge: case TileKind::Lava: case TileKind::LavaBridge:
    case TileKind::Obsidian: case TileKind::Drawbridge:
      build_liquid_tile(b);
      return;
    case TileKind::Shard:
      build_shard_crystal(b);
      break;
    default:
      break;
  }
  build_floor_tile(b);
  build_floor_decorations(b);
}

// Vertex counts only. Index counts follow from them at 3/2, since a quad has four vertices and six
// indices.
struct BatchSizes {
  std::size_t terrain = 0, outlines = 0, marks = 0;
};

// A cheap upper bound of what a tile adds, so each batch is allocated once: growing
// by doubling would copy and touch about twice the memory.
void add_tile_bound(BatchSizes& s, const Map& map, std::int32_t x, std::int32_t y, std::size_t n) {
  const std::size_t i = tile_index(x, y);
  // Vertices of one face split n times each way: 16 for n = 3.
  const std::size_t grid = (n + 1) * (n + 1);
  if (tile_hidden(map, i)) {
    // The cover at its largest: a top and four sides of four vertices each.
    s.terrain += 20;
    return;
  }
  const Tile& t = map.t[i];
  if (kind_in(SOLID_KINDS, t.k)) {
    std::size_t open = 0;
    for (const Dir d : DIRS4) open += open_neighbour(map, x + d.dx, y + d.dy);
    s.terrain += 4 + grid * (1 + open);
    s.outlines += 4 * n * (4 + 2 * open);
    if (t.m) s.marks += 5 * grid + 48 * n;
    return;
  }
  s.terrain += 72;  // a floor with its largest decoration, or a liquid with its bridge
  s.outlines += 72;
}

// Whether any lava glow lies within two tiles: every point a tile's surfaces
// sample (displaced, or half a tile out in front of a wall) reads the field only there.
bool lava_near_tile(std::span<const float> lava, std::int32_t x, std::int32_t y) {
  // A field of the wrong size counts as no lava, which also keeps tile_lava_sample from reading
  // it.
  if (lava.size() != map_tile_count()) return false;
  for (std::int32_t yy = y - 2; yy <= y + 2; ++yy)
    for (std::int32_t xx = x - 2; xx <= x + 2; ++xx)
      if (in_map(xx, yy) && lava[tile_index(xx, yy)] != 0.0f) return true;
  return false;
}

// Moves the contents out, so the batch passed in must not be used afterwards.
std::optional<MeshBatch> keep_if_filled(MeshBatch& batch) {
  if (batch.vertices.empty()) return std::nullopt;
  return std::move(batch);
}

}  // namespace

ChunkMeshes build_chunk_mesh(const Map& map, std::span<const float> ambient, std::span<const float> lava,
                             std::int32_t cx, std::int32_t cy, std::uint32_t n) {
  VT_CHECK(map.t.size() == map_tile_count());  // MAP_SIZE must describe this map
  MeshBatch terrain, outlines, marks;
  // The values follow TileBuild's member order, so a member added there must be added here at the
  // same place. The struct holds references to the map and to the local batches and must not
  // outlive this call. A subdivision of 0 is raised to 1; the code below reads b.n, not n.
  TileBuild b{map,  ambient, lava, std::max<std::uint32_t>(n, 1), terrain, outlines, marks, 0, 0, 0, nullptr, 0, {},
              false, true,   {},   {},                             {},      {},       0,     0};
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  // Computed in 64 bits so that the multiplication cannot overflow, then clipped to the map. On a
  // map 40 tiles wide, chunk column 2 covers 32 to 39; a chunk wholly outside has empty ranges and
  // yields no batch.
  const std::int64_t x0 = std::int64_t{cx} * CHUNK_TILES, y0 = std::int64_t{cy} * CHUNK_TILES;
  const std::int64_t xs = std::max<std::int64_t>(x0, 0), xe = std::min(w, x0 + CHUNK_TILES);
  const std::int64_t ys = std::max<std::int64_t>(y0, 0), ye = std::min(h, y0 + CHUNK_TILES);
  BatchSizes bound;
  for (std::int64_t y = ys; y < ye; ++y)
    for (std::int64_t x = xs; x < xe; ++x)
      add_tile_bound(bound, map, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), b.n);
  terrain.vertices.reserve(bound.terrain);
  terrain.indices.reserve(bound.terrain * 3 / 2 + 6);
  outlines.vertices.reserve(bound.outlines);
  outlines.indices.reserve(bound.outlines * 3 / 2);
  // Caps the reservation at MARK_BATCH_LIMIT plus the bound of one marked tile, the same 5 * (n +
  // 1)² + 48 * n as in add_tile_bound.
  marks.vertices.reserve(std::min<std::size_t>(bound.marks, MARK_BATCH_LIMIT + 5 * (b.n + 1) * (b.n + 1) + 48 * b.n));
  marks.indices.reserve(std::min<std::size_t>(bound.marks * 3 / 2, 65536 * 3 / 2));
  // Neighbouring tiles share their edge points, hence one more than 16 n: with n = 3 the lattice
  // has 49 points a side. A flag of 0 in top_known means the point has not been worked out yet.
  const std::size_t side = static_cast<std::size_t>(CHUNK_TILES) * b.n + 1;
  b.top_points.resize(side * side);
  b.top_known.assign(side * side, 0);
  b.origin_x = static_cast<std::int32_t>(xs);
  b.origin_y = static_cast<std::int32_t>(ys);
  for (std::int64_t y = ys; y < ye; ++y)
    for (std::int64_t x = xs; x < xe; ++x) {
      // Every per-tile field is set before a builder runs; one left out would keep the previous
      // tile's value.
      b.x = static_cast<std::int32_t>(x);
      b.y = static_cast<std::int32_t>(y);
      b.i = tile_index(b.x, b.y);
      b.tile = &map.t[b.i];
      b.cell = tile_atlas_cell(map, b.i);
      b.uv = atlas_uv(b.cell);
      b.mushroom = b.tile->k == TileKind::Mushroom;
      b.lava_near = lava_near_tile(lava, b.x, b.y);
      if (tile_hidden(map, b.i)) {
        build_unexplored_cover(b);
        continue;
      }
      dispatch_tile(b);
    }
  ChunkMeshes out;
  out[CHUNK_TERRAIN] = keep_if_filled(terrain);
  out[CHUNK_OUTLINES] = keep_if_filled(outlines);
  out[CHUNK_MARKS] = keep_if_filled(marks);
  return out;
}

}  // namespace vt
