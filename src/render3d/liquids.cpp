// Water and lava channels of the world mesh: the flowing surface (its motion
// lives in the lit material, driven by the alpha code and the flow direction in
// the normal), the stone banks, and what stands over the liquid: bridge decks,
// drawbridges lowered or raised, the obsidian crust. Shards get their crystal here.
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "render3d/chunk_tile.h"
#include "render3d/floors.h"
#include "render3d/light_field.h"
#include "render3d/liquids.h"

namespace vt {

// The kind alone is tested, so a channel runs on beneath decks, raised drawbridges and obsidian:
// liquid_flow counts those tiles and build_banks puts no bank beside them.
bool is_liquid_bed(TileKind k) {
  return k == TileKind::Water || k == TileKind::Lava || k == TileKind::Bridge || k == TileKind::LavaBridge ||
         k == TileKind::Drawbridge || k == TileKind::Obsidian;
}

// The row and the column through (x, y) are counted over seven tiles each; the tile itself is in
// both, and a dry gap does not end a count. A channel one tile wide along x gives 7 against 1, an
// even crossing 7 against 7.
glm::vec3 liquid_flow(const Map& map, std::int32_t x, std::int32_t y) {
  int across = 0, down = 0;
  for (std::int32_t k = -3; k <= 3; ++k) {
    if (in_map(x + k, y) && is_liquid_bed(map.t[tile_index(x + k, y)].k)) ++across;
    if (in_map(x, y + k) && is_liquid_bed(map.t[tile_index(x, y + k)].k)) ++down;
  }
  return across > down ? glm::vec3{0.5f, 1.0f, 0.0f} : glm::vec3{0.0f, 1.0f, 0.5f};
}

namespace {

constexpr KindSet BRIDGE_LANDING_KINDS = WALKABLE_KINDS | kind_bit(TileKind::Drawbridge);
// Bridge decks are taken out, so a raised panel is not hinged to a neighbouring Bridge or
// LavaBridge tile.
constexpr KindSet DRAWBRIDGE_ANCHOR_KINDS =
    WALKABLE_KINDS & ~(kind_bit(TileKind::Bridge) | kind_bit(TileKind::LavaBridge));

// A position off the map is in no set, so callers may probe past the edge.
bool neighbour_in(const Map& map, std::int32_t x, std::int32_t y, KindSet set) {
  return in_map(x, y) && kind_in(set, map.t[tile_index(x, y)].k);
}

std::array<glm::vec2, 4> top_face_uv(const AtlasUv& c) {
  return {glm::vec2{c.u_left, c.v_top}, {c.u_right, c.v_top}, {c.u_right, c.v_bottom}, {c.u_left, c.v_bottom}};
}

void push_flat(MeshBatch& batch, float x, float y, float height, const std::array<glm::vec2, 4>& uv, ColorBytes c) {
  const glm::vec3 up{0, 1, 0};
  push_quad(batch, {glm::vec3{x, height, y}, {x + 1, height, y}, {x + 1, height, y + 1}, {x, height, y + 1}}, uv,
            {c, c, c, c}, {up, up, up, up});
}

// A strip from p to q widened by `across` x (q - p) to the half-width, moved by offset.
void push_strip(MeshBatch& batch, glm::vec3 p, glm::vec3 q, glm::vec3 across, float half_width, glm::vec3 offset,
                glm::vec3 normal, ColorBytes c) {
  // The cross product gives the width's direction but not its size. Where p equals q, or the strip
  // runs along `across`, its length is 0 and the scale infinite; the width then becomes zero, so
  // that no vertex turns into a non-number.
  glm::vec3 w = glm::cross(q - p, across);
  const float scale = half_width / std::sqrt(glm::dot(w, w));
  w = (std::isfinite(scale) && scale > 0.0f) ? w * scale : glm::vec3{0.0f};
  const glm::vec2 uv{0, 0};
  push_quad(batch, {p - w + offset, q - w + offset, q + w + offset, p + w + offset}, {uv, uv, uv, uv}, {c, c, c, c},
            {normal, normal, normal, normal});
}

// Light at the tile's centre, sampled once and shared by all its parts. `lava` is the glow
// arriving there, `is_lava` what fills the tile: water beside lava has a high `lava` but a false
// `is_lava`.
struct LiquidLight {
  float amb, lava;
  bool is_lava;
};

void build_surface(TileBuild& b, const LiquidLight& l) {
  ColorBytes colour{255, 242, 229, LIQ_LAVA_A};
  if (!l.is_lava) {
    colour = glow_colour(0.9f * l.amb + 0.25f, l.lava);
    // Has to follow glow_colour, whose result replaces the whole colour, alpha code included.
    colour[3] = LIQ_WATER_A;
  }
  // Water uses cells 96 to 99 and lava 100 to 103, chosen by the low two bits of v. Lava with v =
  // 6 gives 96 + (4 | 2) = 102: column 6, row 6, centre texel (104, 104) of the 256 x 224 atlas.
  const std::uint32_t cell = 96u + ((l.is_lava ? 4u : 0u) | (b.tile->v & 3u));
  // The lit material finds the texel from the world position inside this cell.
  const glm::vec2 centre{static_cast<float>(16 * (cell % 16) + 8) / 256.0f,
                         static_cast<float>(16 * (cell / 16) + 8) / 224.0f};
  const glm::vec3 flow = liquid_flow(b.map, b.x, b.y);
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
  // The surface lies at -0.3, above the banks' lower edge at -0.4, so no gap opens between them.
  push_quad(b.terrain, {glm::vec3{x, -0.3f, y}, {x + 1, -0.3f, y}, {x + 1, -0.3f, y + 1}, {x, -0.3f, y + 1}},
            {centre, centre, centre, centre}, {colour, colour, colour, colour}, {flow, flow, flow, flow});
}

// The four tile edges in DIRS4 order, as (start, end) on the floor.
std::array<glm::vec2, 2> bank_edge(std::size_t s, float x, float y) {
  // build_banks uses one s for both the neighbour and its edge, so these cases must keep to the
  // order of DIRS4.
  switch (s) {
    case 0: return {glm::vec2{x, y}, {x + 1, y}};
    case 1: return {glm::vec2{x + 1, y}, {x + 1, y + 1}};
    case 2: return {glm::vec2{x + 1, y + 1}, {x, y + 1}};
    default: return {glm::vec2{x, y + 1}, {x, y}};
  }
}

// Lava banks are a fixed grey; water banks follow the light, 0.5 x 0.15 + 0.18 = 0.255 in the
// dark.
void build_banks(TileBuild& b, const LiquidLight& l) {
  ColorBytes colour{178, 178, 178, 255};
  if (!l.is_lava) colour = glow_colour(0.5f * l.amb + 0.18f, l.lava);
  const AtlasUv stone = atlas_uv(56);
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
  for (std::size_t s = 0; s < DIRS4.size(); ++s) {
    const std::int32_t nx = b.x + DIRS4[s].dx, ny = b.y + DIRS4[s].dy;
    // A side at the map's edge fails in_map and so gets a bank, which closes the channel there.
    if (in_map(nx, ny) && is_liquid_bed(b.map.t[tile_index(nx, ny)].k)) continue;
    const auto [p, q] = bank_edge(s, x, y);
    const glm::vec3 n{static_cast<float>(-DIRS4[s].dx), 0.0f, static_cast<float>(-DIRS4[s].dy)};
    push_quad(b.terrain, {glm::vec3{p.x, 0, p.y}, {q.x, 0, q.y}, {q.x, -0.4f, q.y}, {p.x, -0.4f, p.y}},
              top_face_uv(stone), {colour, colour, colour, colour}, {n, n, n, n});
  }
}

// In the dark, with an ambient of 0.15, a deck over lava still gets 0.6 and one over water 0.15.
float deck_light(const LiquidLight& l) { return l.is_lava ? std::max(l.amb, 0.6f) : std::max(l.amb, 0.0f); }

void build_deck(TileBuild& b, const LiquidLight& l) {
  const Tile& t = *b.tile;
  const std::uint32_t cell =
      (t.k == TileKind::Drawbridge && (t.rs & RS_OVER_LAVA) != 0) ? 106 + (t.v & 1u) : b.cell;
  const AtlasUv c = atlas_uv(cell);
  // Each sum is 0 to 2. Landings left and right with none above or below give 2 > 0, so the deck
  // is walked along x; one of each is a tie and counts as walked along y.
  const int h2 = neighbour_in(b.map, b.x - 1, b.y, BRIDGE_LANDING_KINDS) +
                 neighbour_in(b.map, b.x + 1, b.y, BRIDGE_LANDING_KINDS);
  const int v2 = neighbour_in(b.map, b.x, b.y - 1, BRIDGE_LANDING_KINDS) +
                 neighbour_in(b.map, b.x, b.y + 1, BRIDGE_LANDING_KINDS);
  const bool across = h2 > v2;
  // Planks run across the way the bridge is walked.
  const std::array<glm::vec2, 4> uv = across ? std::array{glm::vec2{c.u_left, c.v_top}, glm::vec2{c.u_left, c.v_bottom},
                                                          glm::vec2{c.u_right, c.v_bottom}, glm::vec2{c.u_right, c.v_top}}
                                             : top_face_uv(c);
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
  const float m = deck_light(l);
  push_flat(b.terrain, x, y, 0.03f, uv, glow_colour(m, l.lava));
  if (t.k == TileKind::Drawbridge) {
    const ColorBytes grey{81, 81, 81, 255};
    if (across) {
      push_flat_strip(b.outlines, x + 0.18f, y, x + 0.18f, y + 1, 0.028f, 0.041f, grey);
      push_flat_strip(b.outlines, x + 0.82f, y, x + 0.82f, y + 1, 0.028f, 0.041f, grey);
    } else {
      push_flat_strip(b.outlines, x, y + 0.18f, x + 1, y + 0.18f, 0.028f, 0.041f, grey);
      push_flat_strip(b.outlines, x, y + 0.82f, x + 1, y + 0.82f, 0.028f, 0.041f, grey);
    }
  }
  // A skirt is needed only where open liquid bares the deck's side; ground, another deck or
  // obsidian gets none.
  static constexpr KindSet OPEN_LIQUID = kind_bit(TileKind::Water) | kind_bit(TileKind::Lava);
  const ColorBytes skirt{76, 76, 76, 255};
  for (std::size_t s = 0; s < DIRS4.size(); ++s) {
    const float dx = static_cast<float>(DIRS4[s].dx), dz = static_cast<float>(DIRS4[s].dy);
    if (!neighbour_in(b.map, b.x + DIRS4[s].dx, b.y + DIRS4[s].dy, OPEN_LIQUID)) continue;
    glm::vec2 p, q;
    // Start and end are swapped against bank_edge, because a skirt faces outwards while a bank
    // faces into the tile.
    switch (s) {
      case 0: p = {x + 1, y}, q = {x, y}; break;
      case 1: p = {x + 1, y + 1}, q = {x + 1, y}; break;
      case 2: p = {x, y + 1}, q = {x + 1, y + 1}; break;
      default: p = {x, y}, q = {x, y + 1}; break;
    }
    const glm::vec3 n{dx, 0, dz};
    // The deck looks 0.14 thick, its skirt ending at -0.11, well above the liquid. The texture
    // band is 0.002 high, under half a texel of the atlas's 224 rows, so no plank pattern is
    // squeezed onto it.
    push_quad(b.terrain, {glm::vec3{p.x, 0.03f, p.y}, {q.x, 0.03f, q.y}, {q.x, -0.11f, q.y}, {p.x, -0.11f, p.y}},
              {glm::vec2{c.u_left, c.v_top}, {c.u_right, c.v_top}, {c.u_right, c.v_top + 0.002f},
               {c.u_left, c.v_top + 0.002f}},
              {skirt, skirt, skirt, skirt}, {n, n, n, n});
    push_flat_strip(b.outlines, p.x + 0.01f * dx, p.y + 0.01f * dz, q.x + 0.01f * dx, q.y + 0.01f * dz, 0.0175f,
                    0.036f, {8, 5, 6, 150});
  }
}

// A raised drawbridge stands as an upright panel hinged to each bank it meets,
// held by two chains.
void build_raised_panels(TileBuild& b, const LiquidLight& l) {
  const float m = deck_light(l) * 0.85f;
  const ColorBytes colour = glow_colour(m, l.lava);
  const AtlasUv c = atlas_uv(l.is_lava ? 106 : 104);
  const std::array<glm::vec2, 4> uv = {glm::vec2{c.u_left, c.v_bottom}, {c.u_right, c.v_bottom},
                                       {c.u_right, c.v_top}, {c.u_left, c.v_top}};
  const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
  for (std::size_t s = 0; s < DIRS4.size(); ++s) {
    // Each anchoring neighbour gets its own panel, so a tile between two banks shows two; without
    // an anchor nothing stands here.
    if (!neighbour_in(b.map, b.x + DIRS4[s].dx, b.y + DIRS4[s].dy, DRAWBRIDGE_ANCHOR_KINDS)) continue;
    const float dx = static_cast<float>(DIRS4[s].dx), dz = static_cast<float>(DIRS4[s].dy);
    glm::vec2 p, q;
    switch (s) {
      case 0: p = {x, y + 0.12f}, q = {x + 1, y + 0.12f}; break;
      case 1: p = {x + 0.88f, y}, q = {x + 0.88f, y + 1}; break;
      case 2: p = {x + 1, y + 0.88f}, q = {x, y + 0.88f}; break;
      default: p = {x + 0.12f, y + 1}, q = {x + 0.12f, y}; break;
    }
    const glm::vec3 front{-dx, 0, -dz}, back{dx, 0, dz};
    push_quad(b.terrain, {glm::vec3{p.x, 0, p.y}, {q.x, 0, q.y}, {q.x, 1, q.y}, {p.x, 1, p.y}}, uv,
              {colour, colour, colour, colour}, {front, front, front, front});
    // The same panel with its ends swapped and its normal turned, for the side facing the bank.
    push_quad(b.terrain, {glm::vec3{q.x, 0, q.y}, {p.x, 0, p.y}, {p.x, 1, p.y}, {q.x, 1, q.y}}, uv,
              {colour, colour, colour, colour}, {back, back, back, back});
    // The lines lie 0.006 in front of the panel; in its own plane they would flicker against it.
    const glm::vec3 ahead = 0.006f * front;
    // Top edge line, widened up and down in the panel's plane.
    push_strip(b.outlines, {p.x, 1, p.y}, {q.x, 1, q.y}, front, 0.0175f, ahead, front, {8, 5, 6, 150});
    for (int end = 0; end < 2; ++end) {
      const glm::vec2 along = q - p;
      const glm::vec2 start = end == 0 ? p + 0.1f * along : q - 0.1f * along;
      // Adding 0.12 undoes the panel's inset and reaches the tile's edge; a further 0.6 lands on
      // the bank. On the +x side of tile (5, 7), p is (5.88, 7), the chain starts at (5.88, 7.1)
      // and its anchor is (6.6, 7).
      const glm::vec2 edge_end = (end == 0 ? p : q) + 0.12f * glm::vec2{dx, dz};
      const glm::vec2 anchor = edge_end + 0.6f * glm::vec2{dx, dz};
      const glm::vec3 from{start.x, 1.0f, start.y}, to{anchor.x, 1.3f, anchor.y};
      push_strip(b.outlines, from, to, front, 0.01225f, ahead, front, {140, 140, 140, 255});
    }
  }
}

// The crust lies just under floor level and hides the lava surface 0.28 below it; its light is
// held to at least 0.45.
void build_obsidian_crust(TileBuild& b, const LiquidLight& l) {
  push_flat(b.terrain, static_cast<float>(b.x), static_cast<float>(b.y), -0.02f, top_face_uv(b.uv),
            glow_colour(std::max(l.amb, 0.45f), l.lava));
}

}  // namespace

void build_shard_crystal(TileBuild& b) {
  push_cross_quads(b.terrain, static_cast<float>(b.x) + 0.5f, static_cast<float>(b.y) + 0.5f, 0.7f, 0.8f, 112,
                   {255, 255, 255, 255});
}

// Samples the light first, then builds surface and banks, then whatever stands over them. The kind
// is not checked, so any other tile passed in would get a surface and banks too; b.tile must be
// set.
void build_liquid_tile(TileBuild& b) {
  const Tile& t = *b.tile;
  const float cx = static_cast<float>(b.x) + 0.5f, cz = static_cast<float>(b.y) + 0.5f;
  // The same test as is_lava_tile, which seeds the glow field; if the two differed, a tile could
  // throw a glow without showing lava.
  const bool lava = t.k == TileKind::Lava || t.k == TileKind::LavaBridge || t.k == TileKind::Obsidian ||
                    (t.k == TileKind::Drawbridge && (t.rs & RS_OVER_LAVA) != 0);
  const LiquidLight l{light_sample(b.ambient, cx, cz), tile_lava_sample(b, cx, cz), lava};
  build_surface(b, l);
  build_banks(b, l);
  switch (t.k) {
    case TileKind::Obsidian: build_obsidian_crust(b, l); break;
    case TileKind::Bridge: case TileKind::LavaBridge: build_deck(b, l); break;
    case TileKind::Drawbridge:
      if ((t.rs & RS_RAISED_OR_LOCKED) != 0) build_raised_panels(b, l);
      else build_deck(b, l);
      break;
    default: break;
  }
}

}  // namespace vt
