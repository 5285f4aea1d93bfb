// Small decorations baked into the chunk mesh after a tile's floor: litter,
// pumpkins, gold heaps, farm plants, mushrooms and trees. They vary from tile to
// tile through integer hashes of the tile position, so a map always looks the same.
#include <algorithm>
#include <array>

#include "render3d/chunk_tile.h"
#include "render3d/floors.h"
#include "render3d/light_field.h"
#include "render3d/season.h"

namespace vt {

namespace {

// Light a + lava glow g; a marked plant's light is tinted yellow-red.
ColorBytes lit(float a, float g, bool marked) {
  // The mark's factors apply to the light but not to the lava glow: a marked plant at a = 0.4 gets
  // 0.52, 0.46 and 0.2 before glow.
  const float r = marked ? a * 1.3f : a, gr = marked ? a * 1.15f : a, bl = marked ? a * 0.5f : a;
  return {light_byte(r + 1.3f * g), light_byte(gr + 0.56f * g), light_byte(bl + 0.1f * g), 255};
}

// Both lights at the tile's centre, kept apart because mushrooms and trees raise the ambient part
// to a minimum before adding the glow.
struct DecorLight {
  float amb, lava;
};

void build_pumpkin(TileBuild& b) {
  // Unsigned, so that the hash products wrap around instead of overflowing.
  const auto ux = static_cast<std::uint32_t>(b.x), uy = static_cast<std::uint32_t>(b.y);
  const std::uint32_t h = (ux * 0x85EBCA77u) ^ (uy * 0xC2B2AE3Du);
  // Lets through about one tile in 37. The position below uses bits 3 and 4, which this test does
  // not look at.
  if ((h >> 7) % 37 != 0) return;
  const float p = static_cast<float>(b.x) + 0.3f + 0.1f * static_cast<float>((h >> 3) & 3u);
  const float y = static_cast<float>(b.y);
  // Full white instead of the sampled light, so a pumpkin is not darkened with its surroundings.
  const ColorBytes white{255, 255, 255, 255};
  push_atlas_box(b.terrain, {p - 0.14f, 0.0f, y + 0.21f}, {p + 0.14f, 0.24f, y + 0.49f}, 215, white, white);
}

void build_litter(TileBuild& b, ColorBytes light) {
  if (is_open_ground(b.map, b.i)) return;
  const auto ux = static_cast<std::uint32_t>(b.x), uy = static_cast<std::uint32_t>(b.y);
  std::uint32_t h = (ux * 0x9E3779B1u) ^ (uy * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  const std::uint32_t r = h % 11;
  // About three tiles in eleven get litter: remainders 0 and 1 use cell 124, 2 uses 125.
  if (r >= 3) return;
  const AtlasUv c = atlas_uv(r == 2 ? 125 : 124);
  const std::array<glm::vec2, 4> corners = {glm::vec2{c.u_left, c.v_top}, {c.u_right, c.v_top},
                                            {c.u_right, c.v_bottom}, {c.u_left, c.v_bottom}};
  // Two further hash bits turn the picture by quarter turns, by shifting which corner comes first.
  const std::uint32_t q = (h >> 8) & 3u;
  // The small lift keeps the litter off the floor's plane, where the two surfaces would flicker
  // through each other.
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y), lift = 0.012f;
  const glm::vec3 up{0, 1, 0};
  push_quad(b.terrain, {glm::vec3{x, lift, y}, {x + 1, lift, y}, {x + 1, lift, y + 1}, {x, lift, y + 1}},
            {corners[q], corners[(q + 1) % 4], corners[(q + 2) % 4], corners[(q + 3) % 4]},
            {light, light, light, light}, {up, up, up, up});
}

void build_gold_heap(TileBuild& b, ColorBytes light) {
  const Tile& t = *b.tile;
  // Amounts up to 10 show no heap. Since 7 and 13 both leave 1 when divided by 3, the second test
  // leaves every third diagonal of tiles bare.
  if (t.g <= 10 || (13 * b.y + 7 * b.x) % 3 == 0) return;
  // Grows from about 0.35 to 0.9 and stops at 500; an amount of 250 gives 0.625.
  const float s = 0.35f + 0.55f * std::min(1.0f, static_cast<float>(t.g) / 500.0f);
  static constexpr std::array<std::uint32_t, 4> HEAPS = {63, 121, 122, 123};
  push_cross_quads(b.terrain, static_cast<float>(b.x) + 0.5f, static_cast<float>(b.y) + 0.5f, s, 0.8f * s,
                   HEAPS[t.rs & 3u], light);
}

void build_plants(TileBuild& b, ColorBytes light) {
  static constexpr std::array<std::array<float, 2>, 3> PLACES = {{{0.3f, 0.3f}, {0.7f, 0.4f}, {0.45f, 0.72f}}};
  const AtlasUv c = atlas_uv(61);
  const std::array<glm::vec2, 4> uv = {glm::vec2{c.u_left, c.v_top}, {c.u_right, c.v_top}, {c.u_right, c.v_bottom},
                                       {c.u_left, c.v_bottom}};
  const glm::vec3 up{0, 1, 0};
  for (std::size_t i = 0; i < PLACES.size(); ++i) {
    // Plant i appears once f reaches i + 1, so f = 2.5 shows two of the three.
    if (b.tile->f < static_cast<float>(i + 1)) continue;
    const float px = static_cast<float>(b.x) + PLACES[i][0], pz = static_cast<float>(b.y) + PLACES[i][1];
    // Two upright quads crossing at the plant's centre keep it visible from any side. Their
    // normals point up, so both take the light as level ground does.
    push_quad(b.terrain, {glm::vec3{px - 0.225f, 0.45f, pz}, {px + 0.225f, 0.45f, pz}, {px + 0.225f, 0, pz}, {px - 0.225f, 0, pz}},
              uv, {light, light, light, light}, {up, up, up, up});
    push_quad(b.terrain, {glm::vec3{px, 0.45f, pz - 0.225f}, {px, 0.45f, pz + 0.225f}, {px, 0, pz + 0.225f}, {px, 0, pz - 0.225f}},
              uv, {light, light, light, light}, {up, up, up, up});
  }
}

// A mushroom grows in stages as its regrowth timer runs down; grown it has a pale
// blue-green cap, growing a tan one.
void build_mushroom(TileBuild& b, DecorLight l) {
  const Tile& t = *b.tile;
  int stage = 4;
  // A timer of 0.6 gives stage 1. The cap at 3 matters just above 0, where rounding could reach 4,
  // the stage kept for a grown mushroom.
  if (t.f > 0.0f) stage = std::min(static_cast<int>(4.0f * std::clamp(1.0f - t.f, 0.0f, 1.0f)), 3);
  // The first factor varies the size by tile from 0.85 to 1.15; the second runs from 0.3 at stage
  // 0 to 1 at stage 4.
  const float s = (0.85f + 0.1f * static_cast<float>(t.v & 3u)) * (0.3f + 0.175f * static_cast<float>(stage));
  const float hs = 0.75f * s;
  const ColorBytes stem = lit(std::max(l.amb, 0.35f), l.lava, t.m);
  // The cap's minimum light is twice the stem's, so it stands out on dark ground.
  const float a1 = std::max(l.amb, 0.7f);
  const std::array<float, 3> tint = stage == 4 ? std::array{0.55f, 1.35f, 1.25f} : std::array{0.95f, 0.8f, 0.62f};
  const float mr = t.m ? 1.3f : 1.0f, mg = t.m ? 1.15f : 1.0f, mbl = t.m ? 0.5f : 1.0f;
  // Worked out here and not through lit, because the cap's own tint has to scale the light before
  // the glow is added.
  const ColorBytes cap{light_byte(tint[0] * a1 * mr + 1.3f * l.lava), light_byte(tint[1] * a1 * mg + 0.56f * l.lava),
                  light_byte(tint[2] * a1 * mbl + 0.1f * l.lava), 255};
  const float cx = static_cast<float>(b.x) + 0.5f, cz = static_cast<float>(b.y) + 0.5f;
  auto box = [&](float half, float y0, float y1, std::uint32_t cell, ColorBytes c) {
    push_atlas_box(b.terrain, {cx - half, y0, cz - half}, {cx + half, y1, cz + half}, cell, c, c);
  };
  // The minimum of 0.6 keeps a young stem from getting too thin. The three boxes stack: each cap
  // part starts at the height where the one below ends.
  box(0.12f * std::max(0.6f, s), 0.0f, hs, 199, stem);
  box(0.42f * s, hs, hs + 0.26f, 200, cap);
  box(0.26f * s, hs + 0.26f, hs + 0.38f, 200, cap);
}

void build_tree(TileBuild& b, DecorLight l) {
  const Tile& t = *b.tile;
  const float ts = 0.85f + 0.1f * static_cast<float>(t.v & 3u);
  const float a = std::max(l.amb, 0.3f);
  const float cx = static_cast<float>(b.x) + 0.5f, cz = static_cast<float>(b.y) + 0.5f, y = static_cast<float>(b.y);
  const ColorBytes bark = lit(a, l.lava, t.m);
  push_atlas_box(b.terrain, {cx - 0.12f, 0.0f, cz - 0.12f}, {cx + 0.12f, 0.9f * ts, cz + 0.12f}, 201, bark, bark);
  const ColorBytes side = lit(0.9f * a, l.lava, t.m);
  ColorBytes top = lit(1.1f * a, l.lava, t.m);
  // In winter the crown's top is a brightened grey-white that replaces the lit colour, so neither
  // the mark's tint nor the lava glow shows there; trunk and sides keep both.
  if (current_season() == SEASON_WINTER) {
    const std::uint8_t w = light_byte(std::min(1.0f, 2.2f * a));
    top = {w, w, w, 255};
  }
  const std::uint32_t cell = 202 + (t.v & 1u);
  // The lower crown starts at 0.75 of the tree's scale while the trunk ends at 0.9, so they
  // overlap without a gap. Here y is the tile's row, not a height.
  push_atlas_box(b.terrain, {cx - 0.48f, 0.75f * ts, y + 0.02f}, {cx + 0.48f, 1.55f * ts, y + 0.98f}, cell, side, top);
  push_atlas_box(b.terrain, {cx - 0.3f, 1.55f * ts, y + 0.2f}, {cx + 0.3f, 1.95f * ts, y + 0.8f}, cell, side, top);
}

}  // namespace

void build_floor_decorations(TileBuild& b) {
  const float cx = static_cast<float>(b.x) + 0.5f, cz = static_cast<float>(b.y) + 0.5f;
  // One light sample at the tile's centre serves the whole decoration.
  const DecorLight l{light_sample(b.ambient, cx, cz), tile_lava_sample(b, cx, cz)};
  const ColorBytes light = glow_colour(l.amb, l.lava);
  const Tile& t = *b.tile;
  // Handled before the switch, so that a floor tile can carry both a pumpkin and litter.
  if (t.k == TileKind::Floor && t.o == Side::Player && current_season() == SEASON_AUTUMN) build_pumpkin(b);
  switch (t.k) {
    case TileKind::Floor: build_litter(b, light); break;
    case TileKind::Treasury: build_gold_heap(b, light); break;
    case TileKind::Farm: build_plants(b, light); break;
    case TileKind::Mushroom: build_mushroom(b, l); break;
    case TileKind::Tree: build_tree(b, l); break;
    default: break;
  }
}

}  // namespace vt
