/*
 * Keeps the map's meshes in chunks of 16 by 16 tiles and rebuilds a chunk only when it is in view
 * and the hash of what it shows has changed. update_chunk_cache builds vertex batches in memory,
 * upload_chunk_meshes hands them to the graphics card, and the two draw functions draw the
 * uploaded meshes, so a frame needs them in that order. A chunk hash of 0 marks a chunk as stale;
 * changes the content hash does not cover, namely weather light, team view and wall detail, are
 * passed on that way.
 */
#include "render3d/chunk_cache.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/vec4.hpp>

#include "base/check.h"
#include "base/num.h"
#include "game/world.h"
#include "platform/draw.h"
#include "render3d/light_field.h"
#include "render3d/view_keys.h"

namespace vt {

thread_local std::uint32_t WEATHER_LIGHT_KEY = FAIR_WEATHER_LIGHT_KEY;
thread_local std::uint8_t TEAM_VIEW_KEY = 0;

float weather_dim(std::uint8_t shown) {
  switch (shown) {
    case 1: return 0.3f;
    case 2: return 0.2f;
    case 3: return 0.55f;
    default: return 0.0f;
  }
}

std::uint32_t weather_light_key(const Weather& weather) {
  // Rounding to whole steps keeps slowly changing weather from rebuilding meshes every frame. Fair
  // weather gives 16; shown = 3 at level 0.5 gives (1 - 0.275) * 16 = 11.6, so 12.
  return sat_cast<std::uint32_t>(std::round((1.0f - weather_dim(weather.shown) * weather.level) * 1.6f * 10.0f));
}

std::uint8_t team_view_code(std::uint8_t team) { return mark_code(static_cast<Side>(team)); }

void invalidate_chunks(ChunkCache& cache) {
  // The old meshes stay and go on being drawn until update_chunk_cache finds the chunk in view and
  // rebuilds it.
  for (MeshChunk& chunk : cache.chunks) chunk.hash = 0;
}

void set_wall_detail(ChunkCache& cache, std::uint32_t wall_detail) {
  const std::uint32_t n = subdivision_for_wall_detail(wall_detail);
  if (n == cache.subdivision) return;
  cache.subdivision = n;
  invalidate_chunks(cache);
}

namespace {

// Leaves hash and terrain_parts alone, so a chunk kept after this would pass as up to date with
// nothing to draw; both callers discard the chunks straight after.
void release_meshes(MeshChunk& chunk) {
  for (std::optional<Mesh>& mesh : chunk.gpu)
    if (mesh) destroy_mesh(*mesh);
  chunk.gpu = {};
  chunk.built = {};
  chunk.pending_upload = false;
}

}  // namespace

bool fit_chunk_grid(ChunkCache& cache) {
  // Rounds up so that a partial chunk covers the edge: a width of 40 gives 55 / 16 = 3. The 64-bit
  // sum cannot overflow near the 32-bit limit.
  const auto cw = static_cast<std::int32_t>((static_cast<std::int64_t>(MAP_SIZE.w) + 15) / 16);
  const auto ch = static_cast<std::int32_t>((static_cast<std::int64_t>(MAP_SIZE.h) + 15) / 16);
  if (cw == cache.chunks_w && ch == cache.chunks_h) return false;
  for (MeshChunk& chunk : cache.chunks) release_meshes(chunk);
  cache.chunks_w = cw;
  cache.chunks_h = ch;
  cache.chunks.clear();
  if (cw > 0 && ch > 0) cache.chunks.resize(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
  return true;
}

void update_view_keys(ChunkCache& cache, const Game& game) {
  const std::uint32_t key = weather_light_key(game.weather);
  if (key != WEATHER_LIGHT_KEY) {
    WEATHER_LIGHT_KEY = key;
    invalidate_chunks(cache);
  }
  const std::uint8_t code = team_view_code(game.team);
  if (code != TEAM_VIEW_KEY) {
    TEAM_VIEW_KEY = code;
    invalidate_chunks(cache);
  }
}

namespace {

struct Fnv {
  std::uint64_t h = 0x14650fb0739d0383ull;
  // Mixes in a whole 64-bit word at a time where FNV-1a takes a byte. The result depends on the
  // order of the words, so two different tiles swapping places count as a change.
  void add(std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; }
};

std::uint64_t byte_or_zero(const TileFlags& flags, std::size_t i) { return i < flags.size() ? flags[i] : 0; }

// The per-kind state that changes how a tile is drawn.
std::uint64_t tile_detail(const Tile& t) {
  switch (t.k) {
    case TileKind::Treasury:
      return static_cast<std::uint64_t>(static_cast<std::int64_t>(t.g / 50)) + (std::uint64_t{t.rs} << 5);
    case TileKind::Farm: return sat_cast<std::uint32_t>(t.f);
    case TileKind::Drawbridge: return t.rs;
    case TileKind::Mushroom: {
      // t.f = 1 gives stage 0, and 0.3 gives 0.7 * 4 = 2.8 and so 2. A tiny t.f can round up to 4
      // and is held at 3, which keeps stage 4 for values at or below 0.
      const std::uint64_t stage =
          t.f <= 0.0f ? 4 : std::min<std::uint64_t>(sat_cast<std::uint32_t>(std::clamp(1.0f - t.f, 0.0f, 1.0f) * 4.0f), 3);
      return stage + (std::uint64_t{t.rs} << 3);
    }
    default: return 0;
  }
}

std::uint64_t tile_word(const Map& map, std::size_t i) {
  const Tile& t = map.t[i];
  // A map with no explored flags counts as wholly seen; otherwise a tile not yet explored still
  // counts while it is visible.
  const std::uint64_t seen =
      (i >= map.explored.size() || map.explored[i] != 0) ? 1 : byte_or_zero(map.visible, i);
  const std::uint64_t sky = byte_or_zero(map.sky, i);
  return std::uint64_t{static_cast<std::uint8_t>(t.k)} + (std::uint64_t{static_cast<std::uint8_t>(t.o)} << 5) +
         (std::uint64_t{t.m} << 8) + (std::uint64_t{t.rf} << 9) + ((seen + 2 * sky) << 10) + (tile_detail(t) << 11) +
         (std::uint64_t{t.mb} << 58);
}

// What a band tile contributes to the chunk's light: lava glow or rock shadow.
std::uint64_t band_word(const Tile& t) {
  std::uint64_t b = 0;
  if (is_lava_tile(t)) b = 1;
  else if (kind_in(SOLID_KINDS, t.k)) b = 2;
  return 7 + b;
}

}  // namespace

std::uint64_t chunk_content_hash(const Map& map, std::int32_t cx, std::int32_t cz) {
  Fnv f;
  // The upgrades go into each chunk's hash wherever the rooms lie, so one new upgrade rebuilds all
  // chunks in view.
  for (const RoomUpgrade& u : map.upgrades)
    f.add(std::uint64_t{u.side} + (std::uint64_t{u.room} << 8) + (std::uint64_t{u.level} << 16));
  const std::int32_t x0 = 16 * cx, y0 = 16 * cz;
  // Tiles up to 3 outside the chunk count in full, those up to 10 outside only by their light
  // class. For cx = 1 that is x from 13 to 34 and from 6 to 41. Places off the map add 255 here
  // and nothing in the wider band.
  for (std::int32_t y = y0 - 3; y <= y0 + 18; ++y)
    for (std::int32_t x = x0 - 3; x <= x0 + 18; ++x) f.add(in_map(x, y) ? tile_word(map, tile_index(x, y)) : 255);
  for (std::int32_t y = y0 - 10; y <= y0 + 25; ++y)
    for (std::int32_t x = x0 - 10; x <= x0 + 25; ++x)
      if (in_map(x, y)) f.add(band_word(map.t[tile_index(x, y)]));
  return f.h;
}

bool box_in_view(const ChunkViewport& view, const WorldBox& box) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  // The bounds start inside out and NaN coordinates are skipped, so a box with no usable corner
  // fails the final test. That test takes the rectangle around the projected corners, which may
  // also let in a box just outside the view.
  float min_x = INF, max_x = -INF, min_y = INF, max_y = -INF;
  for (int k = 0; k < 8; ++k) {
    const glm::vec4 corner{(k & 1) ? box.hi.x : box.lo.x, (k & 2) ? box.hi.y : box.lo.y,
                           (k & 4) ? box.hi.z : box.lo.z, 1.0f};
    const glm::vec4 clip = view.view_proj * corner;
    const float sx = view.width * (clip.x / clip.w + 1.0f) / 2.0f;
    const float sy = view.height * (1.0f - clip.y / clip.w) / 2.0f;
    if (!std::isnan(sx)) min_x = std::min(min_x, sx), max_x = std::max(max_x, sx);
    if (!std::isnan(sy)) min_y = std::min(min_y, sy), max_y = std::max(max_y, sy);
  }
  return max_x >= 0.0f && min_x <= view.width && max_y >= 0.0f && min_y <= view.height;
}

bool chunk_in_view(const ChunkViewport& view, std::int32_t cx, std::int32_t cz) {
  const glm::vec3 lo{static_cast<float>(16 * cx), 0.0f, static_cast<float>(16 * cz)};
  return box_in_view(view, WorldBox{lo, lo + glm::vec3{16.0f, 1.45f, 16.0f}});
}

std::size_t update_chunk_cache(ChunkCache& cache, const Game& game, const ChunkViewport& view) {
  VT_CHECK(game.map.t.size() == map_tile_count());  // MAP_SIZE must describe the world's map
  fit_chunk_grid(cache);
  // Runs after the grid is fitted, since it marks that grid's chunks, and before the loop, which
  // would otherwise miss a change of weather or team.
  update_view_keys(cache, game);
  std::vector<float> ambient;
  bool fields_built = false;
  std::size_t rebuilt = 0;
  for (std::int32_t cz = 0; cz < cache.chunks_h; ++cz)
    for (std::int32_t cx = 0; cx < cache.chunks_w; ++cx) {
      if (!chunk_in_view(view, cx, cz)) continue;
      MeshChunk& chunk = cache.chunks[static_cast<std::size_t>(cx + cz * cache.chunks_w)];
      const std::uint64_t h = chunk_content_hash(game.map, cx, cz);
      if (h == chunk.hash) continue;
      if (!fields_built) {
        ambient = build_ambient_field(game.map);
        cache.lava_field = build_lava_field(game.map);
        fields_built = true;
      }
      chunk.built = build_chunk_mesh(game.map, ambient, cache.lava_field, cx, cz, cache.subdivision);
      std::optional<MeshBatch>& terrain = chunk.built[CHUNK_TERRAIN];
      // Taken while the batch is still in memory, as the upload drops it. Until that upload these
      // index ranges belong to a mesh the card does not have yet.
      chunk.terrain_parts = terrain ? split_terrain(*terrain) : std::vector<TerrainPart>{};
      chunk.pending_upload = true;
      chunk.hash = h;
      ++rebuilt;
    }
  return rebuilt;
}

void upload_chunk_meshes(ChunkCache& cache) {
  for (MeshChunk& chunk : cache.chunks) {
    if (!chunk.pending_upload) continue;
    for (std::size_t slot = 0; slot < chunk.gpu.size(); ++slot) {
      std::optional<Mesh>& gpu = chunk.gpu[slot];
      std::optional<MeshBatch>& batch = chunk.built[slot];
      if (!batch) {
        // The rebuilt chunk has nothing in this slot; without this its old mesh would go on being
        // drawn.
        if (gpu) destroy_mesh(*gpu);
        gpu.reset();
        continue;
      }
      if (gpu) update_mesh(*gpu, batch->vertices, batch->indices);
      else gpu = create_mesh(batch->vertices, batch->indices);
      batch.reset();  // the graphics card holds it now; a map's worth would be heavy to keep twice
    }
    chunk.pending_upload = false;
  }
}

namespace {

// A terrain part in view and how far from the eye its box's centre lies (depth
// after projection, smaller is nearer).
struct QueuedPart {
  float depth = 0.0f;
  const Mesh* mesh = nullptr;
  const TerrainPart* part = nullptr;
};

float view_depth(const ChunkViewport& view, const WorldBox& box) {
  const glm::vec4 clip = view.view_proj * glm::vec4{0.5f * (box.lo + box.hi), 1.0f};
  const float depth = clip.z / clip.w;
  // A NaN depth would break the ordering the sort relies on.
  return std::isnan(depth) ? 0.0f : depth;
}

// The parts of every chunk in view whose own box is in view, nearest first: the
// depth test then turns away the hidden pixels of the parts behind before the
// lit pixel program runs for them. Each pixel still shows the nearest terrain,
// as in any order (ties stay inside a part, whose triangles keep their order).
std::vector<QueuedPart> parts_nearest_first(const ChunkCache& cache, const ChunkViewport& view) {
  std::vector<QueuedPart> queue;
  for (std::int32_t cz = 0; cz < cache.chunks_h; ++cz)
    for (std::int32_t cx = 0; cx < cache.chunks_w; ++cx) {
      const MeshChunk& chunk = cache.chunks[static_cast<std::size_t>(cx + cz * cache.chunks_w)];
      if (!chunk.gpu[CHUNK_TERRAIN] || !chunk_in_view(view, cx, cz)) continue;
      const Mesh* mesh = &*chunk.gpu[CHUNK_TERRAIN];
      for (const TerrainPart& part : chunk.terrain_parts)
        if (box_in_view(view, part.box)) queue.push_back({view_depth(view, part.box), mesh, &part});
    }
  std::ranges::stable_sort(queue, {}, &QueuedPart::depth);
  return queue;
}

}  // namespace

void draw_chunk_terrain(const ChunkCache& cache, const Material& lit, const Material& solid_lit,
                        const Texture& atlas, const ChunkViewport& view, std::span<const PointLight> lights) {
  // Parts that follow on in one mesh with the same material and lights go in one call.
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  std::uint32_t first = 0, count = 0;
  std::vector<PointLight> run_lights, reaching;
  const auto draw_run = [&] {
    if (count == 0) return;
    use_material(*material);
    if (!lights.empty()) set_lit_lights(*material, run_lights);
    draw_mesh_range(*mesh, first, count, &atlas);
  };
  for (const QueuedPart& queued : parts_nearest_first(cache, view)) {
    const TerrainPart& part = *queued.part;
    const Material* part_material = part.solid ? &solid_lit : &lit;
    if (!lights.empty()) reaching = lights_reaching(lights, part.box);
    // Only neighbours in depth order can join: a run from 0 with 300 indices takes a part that
    // starts at 300 and grows by its length, but one starting at 900 opens a new run. Without
    // lights both lists stay empty and compare equal.
    if (count > 0 && queued.mesh == mesh && part_material == material && part.first_index == first + count &&
        reaching == run_lights) {
      count += part.index_count;
      continue;
    }
    draw_run();
    mesh = queued.mesh;
    material = part_material;
    first = part.first_index;
    count = part.index_count;
    run_lights.swap(reaching);
  }
  draw_run();
  // Each run left its own short list in its material, so the full list goes back for whatever is
  // drawn with it next.
  if (!lights.empty()) {
    set_lit_lights(solid_lit, lights);
    set_lit_lights(lit, lights);
  }
  use_material(lit);
}

void draw_chunk_overlays(const ChunkCache& cache, const Material& glow, bool outlines, const ChunkViewport& view) {
  // Chunks go in grid order, unsorted, and the glow material stays in use afterwards.
  use_material(glow);
  for (std::int32_t cz = 0; cz < cache.chunks_h; ++cz)
    for (std::int32_t cx = 0; cx < cache.chunks_w; ++cx) {
      const MeshChunk& chunk = cache.chunks[static_cast<std::size_t>(cx + cz * cache.chunks_w)];
      if (!chunk_in_view(view, cx, cz)) continue;
      if (outlines && chunk.gpu[CHUNK_OUTLINES]) draw_mesh(*chunk.gpu[CHUNK_OUTLINES]);
      if (chunk.gpu[CHUNK_SPARE]) draw_mesh(*chunk.gpu[CHUNK_SPARE]);
      if (chunk.gpu[CHUNK_MARKS]) draw_mesh(*chunk.gpu[CHUNK_MARKS]);
    }
}

void release_chunk_cache(ChunkCache& cache) {
  for (MeshChunk& chunk : cache.chunks) release_meshes(chunk);
  cache.chunks.clear();
  // A zero grid makes the next fit_chunk_grid see a difference and lay out the chunks of a map
  // afresh.
  cache.chunks_w = cache.chunks_h = 0;
}

}  // namespace vt
