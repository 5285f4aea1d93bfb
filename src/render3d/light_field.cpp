#include "render3d/light_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/num.h"
#include "render3d/view_keys.h"

namespace vt {

int room_index(TileKind kind) {
  for (std::size_t i = 0; i < ROOM_TILE_KINDS.size(); ++i)
    if (ROOM_TILE_KINDS[i] == kind) return static_cast<int>(i);
  return -1;
}

std::uint8_t room_upgrade_level(const Map& map, TileKind kind, Side owner) {
  const int room = room_index(kind);
  if (room < 0) return 0;
  for (const RoomUpgrade& u : map.upgrades)
    if (u.side + 1 == static_cast<int>(owner) && u.room == room) return u.level;
  return 0;
}

bool is_lava_tile(const Tile& t) {
  return t.k == TileKind::Lava || t.k == TileKind::LavaBridge || t.k == TileKind::Obsidian ||
         (t.k == TileKind::Drawbridge && (t.rs & RS_OVER_LAVA) != 0);
}

namespace {

float tile_base_light(const Map& map, std::size_t i, float sky_light) {
  const Tile& t = map.t[i];
  float value = 0.0f;
  if (!kind_in(SOLID_KINDS, t.k)) {
    const auto owner = static_cast<std::size_t>(t.o);
    value = owner < AMBIENT_BY_OWNER.size() ? AMBIENT_BY_OWNER[owner] : 0.0f;
  }
  if (i < map.sky.size() && map.sky[i] != 0) value = sky_light;
  if (!map.upgrades.empty()) {
    const std::uint8_t level = room_upgrade_level(map, t.k, t.o);
    if (level >= 2 && value > 0.0f) value += static_cast<float>(level - 1) * 0.25f;
  }
  if (t.k == TileKind::Core) value = 1.0f;
  if (is_lava_tile(t)) value = std::max(value, 0.8f);
  if (t.k == TileKind::Grove || (t.k == TileKind::Mushroom && (t.rs & 1u) != 0)) value = std::max(value, 0.45f);
  return value;
}

// Each pass reads only the field as it was before the pass: a tile keeps at least
// 85 % of its own light, darker tiles rise towards the mean of their 3 x 3 block
// (the part of it inside the map). The block sums are formed separably: three
// across into `rows`, then three down.
void smooth_pass(std::vector<float>& field, std::vector<float>& rows, std::size_t w, std::size_t h) {
  rows.resize(field.size());
  for (std::size_t y = 0; y < h; ++y) {
    const float* in = &field[y * w];
    float* out = &rows[y * w];
    for (std::size_t x = 0; x < w; ++x) {
      float sum = in[x];
      if (x > 0) sum += in[x - 1];
      if (x + 1 < w) sum += in[x + 1];
      out[x] = sum;
    }
  }
  for (std::size_t y = 0; y < h; ++y) {
    const float rows_in = static_cast<float>(1 + (y > 0) + (y + 1 < h));
    for (std::size_t x = 0; x < w; ++x) {
      float sum = rows[y * w + x];
      if (y > 0) sum += rows[(y - 1) * w + x];
      if (y + 1 < h) sum += rows[(y + 1) * w + x];
      const float cols_in = static_cast<float>(1 + (x > 0) + (x + 1 < w));
      const float mean = sum / (rows_in * cols_in);
      float& own = field[y * w + x];
      own = std::isnan(own) ? mean : std::max(0.85f * own, mean);
    }
  }
}

}  // namespace

std::vector<float> build_ambient_field(const Map& map) {
  const auto w = static_cast<std::size_t>(MAP_SIZE.w), h = static_cast<std::size_t>(MAP_SIZE.h);
  std::vector<float> field(w * h);
  const float sky_light = static_cast<float>(WEATHER_LIGHT_KEY) / 10.0f;
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = tile_base_light(map, i, sky_light);
  if (w == 0 || h == 0) return field;
  std::vector<float> rows;
  smooth_pass(field, rows, w, h);
  smooth_pass(field, rows, w, h);
  return field;
}

std::vector<float> build_lava_field(const Map& map) {
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  constexpr std::uint32_t UNREACHED = std::numeric_limits<std::uint32_t>::max();
  constexpr std::uint32_t REACH = 100;
  std::vector<float> field(count, 0.0f);
  std::vector<std::uint32_t> dist(count, UNREACHED);
  // A shortest-path search out from every lava tile. Steps cost 10 or 14 and the
  // search stops at 100, so one bucket per distance serves as the priority queue;
  // the distances come out the same in whatever order equal ones are taken.
  std::vector<std::vector<std::uint32_t>> buckets(REACH + 1);
  for (std::size_t i = 0; i < count; ++i)
    if (is_lava_tile(map.t[i])) {
      dist[i] = 0;
      buckets[0].push_back(static_cast<std::uint32_t>(i));
    }
  for (std::uint32_t d = 0; d <= REACH; ++d)
    for (const std::uint32_t i : buckets[d]) {
      if (d > dist[i]) continue;
      // Walls catch the glow but throw none further.
      if (d > 0 && kind_in(SOLID_KINDS, map.t[i].k)) continue;
      const auto x = static_cast<std::int32_t>(i % static_cast<std::uint32_t>(w));
      const auto y = static_cast<std::int32_t>(i / static_cast<std::uint32_t>(w));
      for (std::size_t k = 0; k < DIRS8.size(); ++k) {
        const std::int32_t nx = x + DIRS8[k].dx, ny = y + DIRS8[k].dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const std::uint32_t n = d + (k < 4 ? 10u : 14u);
        const auto ni = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
        if (n <= REACH && n < dist[ni]) {
          dist[ni] = n;
          buckets[n].push_back(static_cast<std::uint32_t>(ni));
        }
      }
    }
  for (std::size_t i = 0; i < count; ++i)
    if (dist[i] != UNREACHED)
      field[i] = std::pow(std::clamp(1.0f - static_cast<float>(dist[i]) / 100.0f, 0.0f, 1.0f), 1.6f);
  return field;
}

namespace {

float field_cell(std::span<const float> field, std::uint32_t c, std::uint32_t r) {
  const auto w = static_cast<std::uint32_t>(MAP_SIZE.w), h = static_cast<std::uint32_t>(MAP_SIZE.h);
  return field[static_cast<std::size_t>(std::min(r, h - 1)) * w + std::min(c, w - 1)];
}

// Bilinear between tile centres, clamped inside the map.
float bilinear(std::span<const float> field, float x, float z) {
  // max of min rather than std::clamp: a point that is not a number lands on 0.
  const float a = std::max(0.0f, std::min(x - 0.5f, static_cast<float>(MAP_SIZE.w) - 1.001f));
  const float b = std::max(0.0f, std::min(z - 0.5f, static_cast<float>(MAP_SIZE.h) - 1.001f));
  const auto i = sat_cast<std::uint32_t>(std::floor(a)), j = sat_cast<std::uint32_t>(std::floor(b));
  const float fa = a - static_cast<float>(i), fb = b - static_cast<float>(j);
  return (1.0f - fb) * (field_cell(field, i, j) * (1.0f - fa) + field_cell(field, i + 1, j) * fa) +
         fb * (field_cell(field, i, j + 1) * (1.0f - fa) + field_cell(field, i + 1, j + 1) * fa);
}

bool fits_map(std::span<const float> field) {
  return MAP_SIZE.w > 0 && MAP_SIZE.h > 0 && field.size() == MAP_SIZE.w * MAP_SIZE.h;
}

}  // namespace

float light_field_a(std::span<const float> ambient, std::uint32_t c, std::uint32_t r) {
  return field_cell(ambient, c, r);
}

float light_field_b(std::span<const float> lava, std::uint32_t c, std::uint32_t r) { return field_cell(lava, c, r); }

float light_sample(std::span<const float> ambient, float x, float z) {
  // Only sampled during the frame that built the field; an absent field reads dark.
  if (!fits_map(ambient)) return 0.15f;
  return 0.15f + 0.45f * bilinear(ambient, x, z);
}

float lava_light_sample(std::span<const float> lava, float x, float z) {
  if (!fits_map(lava)) return 0.0f;
  return bilinear(lava, x, z);
}

}  // namespace vt
