// The props pass: the per-frame lookups, the visible rectangle, the tile walk
// with its dispatch from room kind to model, and the grow-in transform that every
// cube and line passes through.
#include "render3d/props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/num.h"
#include "game/particles.h"
#include "game/world.h"
#include "platform/camera.h"
#include "platform/mesh.h"
#include "render3d/cam.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/picking.h"
#include "render3d/prop_models.h"

namespace vt {

// The grow-in transform in force on this thread. It is set only while draw_growing_prop draws a
// part-grown prop; at other times present is false and cubes and lines keep their size.
thread_local PropHighlight PROP_HIGHLIGHT;

PropHighlight& init_prop_highlight() { return PROP_HIGHLIGHT; }

// Scales about the pivot: with pivot (5, 0, 5) and scale 0.5, the point (5.5, 1, 5) moves to
// (5.25, 0.5, 5).
glm::vec3 prop_transform_point(glm::vec3 p) {
  const PropHighlight& hl = init_prop_highlight();
  if (!hl.present) return p;
  return hl.pivot + (p - hl.pivot) * hl.scale;
}

namespace {

// The faces of a cube the camera can see: the top (the camera is always above
// the floor) and the side facing it along x and along z; the driver is spared
// the other half, which the depth test would hide anyway. Wound as the drawing
// layer's own boxes.
void draw_seen_faces(glm::vec3 centre, glm::vec3 size, Color colour) {
  const glm::vec3 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
  // Points from the scene towards the camera, so the sign of each component names the side that is
  // seen. A component of exactly 0 means both sides are edge-on, and neither is drawn.
  const glm::vec3 dir = CAMERA_DIR;
  // Room for three faces, of 4 corners and 6 indices each; n and ni count what was really filled,
  // and only that much is drawn.
  std::array<MeshVertex, 12> v;
  std::array<std::uint16_t, 18> idx{};
  std::size_t n = 0, ni = 0;
  MeshVertex base;
  set_vertex_color(base, colour);
  const auto quad = [&](std::array<glm::vec3, 4> p, glm::vec3 normal) {
    // Indices are relative to the face's first corner, so the second face starts at 4 and its
    // triangles are 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<std::uint16_t>(n);
    for (const glm::vec3 corner : p) {
      v[n] = base;
      v[n].position = corner;
      v[n].normal = glm::vec4(normal, 0.0f);
      ++n;
    }
    for (const int k : {0, 1, 2, 0, 2, 3}) idx[ni++] = static_cast<std::uint16_t>(first + k);
  };
  quad({{{lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}}, {0.0f, 1.0f, 0.0f});
  if (dir.z < 0.0f)
    quad({{{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}}}, {0.0f, 0.0f, -1.0f});
  else if (dir.z > 0.0f)
    quad({{{hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}}}, {0.0f, 0.0f, 1.0f});
  if (dir.x < 0.0f)
    quad({{{lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}}}, {-1.0f, 0.0f, 0.0f});
  else if (dir.x > 0.0f)
    quad({{{hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}}}, {1.0f, 0.0f, 0.0f});
  draw_mesh(std::span(v).first(n), std::span(idx).first(ni));
}

}  // namespace

void prop_cube(glm::vec3 centre, glm::vec3 size, Color colour) {
  const PropHighlight& hl = init_prop_highlight();
  const float k = hl.present ? hl.scale : 1.0f;
  // draw_seen_faces adds the top unconditionally and has no bottom face, so it fits only a camera
  // above the floor. Any other direction, and shape recording, gets the whole box.
  if (recording_shapes() || CAMERA_DIR.y <= 0.0f) {
    emit_box(prop_transform_point(centre), size * k, colour);
    return;
  }
  draw_seen_faces(prop_transform_point(centre), size * k, colour);
}

void prop_line(glm::vec3 a, glm::vec3 b, float width, Color colour) {
  const PropHighlight& hl = init_prop_highlight();
  // The width shrinks with the end points; otherwise a small, growing prop would have lines as
  // thick as a finished one.
  const float k = hl.present ? hl.scale : 1.0f;
  draw_line_quad(prop_transform_point(a), prop_transform_point(b), width * k, colour);
}

void draw_pieces(std::span<const PropPiece> pieces, float X, float Z, float f) {
  for (const PropPiece& p : pieces) {
    const float k = p.shade ? f : 1.0f;
    prop_cube({X + p.dx, p.y, Z + p.dz}, {p.sx, p.sy, p.sz}, {p.r * k, p.g * k, p.b * k, 1.0f});
  }
}

// ---------------------------------------------------------------------------
// Lookups

PropUsage prop_usage_maps(const std::vector<Ent>& units) {
  // One pass over the units gathers what the models ask about, so the tile walk looks things up
  // instead of searching the units for each tile.
  PropUsage usage;
  for (const Ent& u : units) {
    if (!u.alive) continue;
    const JobKind job = u.job.kind;
    const bool at_work = job == JobKind::Train || job == JobKind::Study || job == JobKind::Pray || job == JobKind::Forge;
    // A unit still walking to its job does not make the tile busy: it must be working or have no
    // path left. job.arg is used as the tile's index.
    if (at_work && (u.working || u.path.empty())) usage.busy_tiles.insert(u.job.arg);
    if (u.captive == 3) usage.captive_tiles.insert(pos_to_tile(u.x, u.y));
    // The same numbering as a tile's b, where 0 stands for no bed; hence the id plus one.
    const std::uint32_t key = u.id + 1u;
    // A captive hero's bed is not listed as settled.
    if (u.settled && !(u.hero && u.captive != 0)) {
      usage.bed_owners[key] = BedOwner{u.kind, 1.0f};
    } else if (job == JobKind::MakeBed && u.path.empty()) {
      // The timer starts at 4 seconds and runs down while the unit makes its bed.
      usage.bed_owners[key] = BedOwner{u.kind, std::clamp(1.0f - 0.25f * u.timer, 0.0f, 1.0f)};
    }
  }
  return usage;
}

bool near_any(const std::unordered_set<std::uint64_t>& tiles, std::int32_t x, std::int32_t y, std::uint64_t w) {
  // Looks at the tile itself and its eight neighbours; an empty set is answered without the nine
  // lookups.
  if (tiles.empty()) return false;
  for (std::int32_t dy = -1; dy <= 1; ++dy) {
    const std::int64_t ny = std::int64_t{y} + dy;
    if (ny < 0) continue;
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      const std::int64_t nx = std::int64_t{x} + dx;
      // Without the test against w, a column just past the right edge would become the first tile
      // of the next row. Rows below the map need no test, since their indices match no tile of the
      // map.
      if (nx < 0 || static_cast<std::uint64_t>(nx) >= w) continue;
      if (tiles.contains(static_cast<std::uint64_t>(ny) * w + static_cast<std::uint64_t>(nx))) return true;
    }
  }
  return false;
}

namespace {

std::int32_t to_i32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The tallest prop stands about one tile high.
constexpr float PROP_TOP = 1.0f;

}  // namespace

TileRect visible_tile_rect(const Cam& cam) {
  // The casts saturate and the results are widened to 64 bits, so the sums below cannot overflow
  // even for an extreme camera.
  const std::int64_t cx = sat_cast<std::int32_t>(cam.tx), cz = sat_cast<std::int32_t>(cam.tz);
  const std::int64_t r = sat_cast<std::int32_t>(cam.zoom * 1.1f);
  // Two spare tiles on each side: zoom 20 gives r = 22 and half = 24, so a camera at tx 50 covers
  // columns 26 to 74, cut to the map.
  const std::int64_t half = r + 2;
  // The cap keeps the unsigned size within the signed range, so w - 1 cannot turn negative through
  // the cast.
  const auto w = static_cast<std::int64_t>(std::min<std::uint64_t>(MAP_SIZE.w, std::uint64_t{1} << 40));
  const auto h = static_cast<std::int64_t>(std::min<std::uint64_t>(MAP_SIZE.h, std::uint64_t{1} << 40));
  return TileRect{to_i32(std::max<std::int64_t>(cx - half, 0)), to_i32(std::max<std::int64_t>(cz - half, 0)),
                  to_i32(std::min(w - 1, cx + r + 2)), to_i32(std::min(h - 1, cz + r + 2))};
}

TileRect visible_tile_rect(const Cam& cam, glm::vec2 window) {
  // The zoom-based rectangle is the starting point and is only ever widened, so the result is
  // never smaller than what the other overload gives.
  TileRect rect = visible_tile_rect(cam);
  // Where the rays through the window's corners meet the floor and the height of
  // the tallest prop: every prop the window can show stands between them.
  float lo_x = std::numeric_limits<float>::infinity(), lo_z = lo_x, hi_x = -lo_x, hi_z = -lo_x;
  const std::array<glm::vec2, 4> corners = {
      glm::vec2{0.0f, 0.0f}, glm::vec2{window.x, 0.0f}, glm::vec2{0.0f, window.y}, window};
  for (const glm::vec2 corner : corners) {
    const Ray ray = screen_ray(cam, corner, window);
    // A ray close to level would meet the floor very far away or not at all, so the rectangle is
    // returned as it stands.
    if (!(ray.dir.y < -0.001f)) return rect;
    // Both heights count because a slanted ray passes over different tiles at each: a prop's top
    // can be in the window while its floor is outside.
    for (const float height : {0.0f, PROP_TOP}) {
      const glm::vec3 q = ray.origin + ray.dir * ((ray.origin.y - height) / -ray.dir.y);
      lo_x = std::min(lo_x, q.x), hi_x = std::max(hi_x, q.x);
      lo_z = std::min(lo_z, q.z), hi_z = std::max(hi_z, q.z);
    }
  }
  const auto w = static_cast<std::int64_t>(std::min<std::uint64_t>(MAP_SIZE.w, std::uint64_t{1} << 40));
  const auto h = static_cast<std::int64_t>(std::min<std::uint64_t>(MAP_SIZE.h, std::uint64_t{1} << 40));
  const auto grow = [](std::int32_t& lo, std::int32_t& hi, float a, float b, std::int64_t size) {
    // The floor turns a world coordinate into its tile, also below zero, where a plain cast would
    // round -0.5 up to 0.
    const std::int64_t first = std::max<std::int64_t>(sat_cast<std::int32_t>(std::floor(a)), 0);
    const std::int64_t last = std::min<std::int64_t>(sat_cast<std::int32_t>(std::floor(b)), size - 1);
    if (first > last) return;  // the view lies beside the map along this axis
    lo = to_i32(std::min<std::int64_t>(lo, first));
    hi = to_i32(std::max<std::int64_t>(hi, last));
  };
  grow(rect.x0, rect.x1, lo_x, hi_x, w);
  grow(rect.y0, rect.y1, lo_z, hi_z, h);
  return rect;
}

TileView make_tile_view(const Cam& cam, glm::vec2 window) {
  const float w = std::max(window.x, 1.0f), h = std::max(window.y, 1.0f);
  // The size is raised to at least 1 above, so the aspect ratio is never a division by zero.
  const glm::mat4 m = camera_matrix(orbit_camera(cam, w, h), w / h);
  TileView view;
  // glm is column-major: m[column][row].
  view.row_x = {m[0][0], m[1][0], m[2][0], m[3][0]};
  // Each row, multiplied with a point, gives its clip x or clip y. These two are all that
  // tile_in_view needs, since it does not test depth.
  view.row_y = {m[0][1], m[1][1], m[2][1], m[3][1]};
  // A last row of 0, 0, 0, 1 means w is always 1 and clip coordinates need no division. The box
  // test depends on that.
  view.affine = m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
  return view;
}

bool tile_in_view(const TileView& view, std::int32_t x, std::int32_t y) {
  // With perspective the box test would not hold, so each tile counts as seen: drawing too much is
  // harmless, dropping a visible prop is not.
  if (!view.affine) return true;
  // In an orthographic view the column projects to a box around its centre's
  // image, as wide as the absolute matrix entries times its half sizes.
  const glm::vec3 c{static_cast<float>(x) + 0.5f, 0.5f * TILE_VIEW_TOP, static_cast<float>(y) + 0.5f};
  const glm::vec3 e{0.5f + TILE_VIEW_MARGIN, 0.5f * TILE_VIEW_TOP, 0.5f + TILE_VIEW_MARGIN};
  // The absolute values add up the farthest each half size can reach, whatever the camera's angle.
  // The tile counts when that interval touches -1 to 1, so one that only meets the window's edge
  // is kept.
  const auto reach = [&](const glm::vec4& row) {
    const float centre = row.x * c.x + row.y * c.y + row.z * c.z + row.w;
    const float half = std::abs(row.x) * e.x + std::abs(row.y) * e.y + std::abs(row.z) * e.z;
    return centre - half <= 1.0f && centre + half >= -1.0f;
  };
  return reach(view.row_x) && reach(view.row_y);
}

std::uint32_t prop_tile_hash(std::uint32_t x, std::uint32_t y) {
  // Unsigned arithmetic wraps by definition, so a tile has the same hash in each frame and its
  // furniture stays put. Another constant here would rearrange the furniture of all maps.
  std::uint32_t h = (x * 374761393u) ^ (y * 668265263u) ^ 0x47EBE5CBu;
  h ^= h >> 13;
  h *= 1274126177u;
  h ^= h >> 16;
  return h;
}

float prop_owner_shade(Side owner) { return owner == Side::Player ? 0.85f : 0.55f; }

// ---------------------------------------------------------------------------
// Dispatch

PropModel prop_model_for(const Tile& tile, std::uint32_t x, std::uint32_t y, std::uint32_t h,
                         const PropUsage& usage) {
  const bool even = (x + y) % 2 == 0;
  // A bed needs its owner in the lookup, so it is not drawn once that unit is dead or no longer
  // listed.
  const bool has_bed = tile.b != 0 && usage.bed_owners.contains(tile.b);
  switch (tile.k) {
    // 7 and 13 both leave 1 when divided by 3, so this picks the diagonals where x + y is a
    // multiple of 3: (1, 2) gives 33 and a chest, (1, 1) gives 20 and nothing.
    case TileKind::Treasury: return (7u * x + 13u * y) % 3 == 0 ? PropModel::Chest : PropModel::None;
    case TileKind::Lair: return has_bed ? PropModel::Bed : PropModel::None;
    case TileKind::Training:
      // Only one colour of the checkerboard is furnished, which leaves a free tile beside each
      // piece; the hash then chooses among the three models.
      if (!even) return PropModel::None;
      return std::array{PropModel::Dummy, PropModel::Rack, PropModel::Target}[h % 3];
    case TileKind::Library:
      if (y % 2 == 0) return PropModel::Bookshelf;
      return h % 3 == 0 ? PropModel::Lectern : PropModel::None;
    case TileKind::Torture:
      if (even) return PropModel::None;
      return std::array{PropModel::Wheel, PropModel::IronMaiden, PropModel::Brazier}[h % 3];
    case TileKind::Temple:
      // The middle tile of each 3 by 3 block counted from the map's origin. It is tested first, so
      // an altar wins over a candle stand.
      if (x % 3 == 1 && y % 3 == 1) return PropModel::TempleAltar;
      return even && h % 3 == 0 ? PropModel::CandleStand : PropModel::None;
    case TileKind::Aerie:
      // A tile with a bed number but no listed owner stays bare and does not fall back to a perch.
      if (tile.b != 0) return has_bed ? PropModel::Bed : PropModel::None;
      return h % 3 == 0 ? PropModel::Perch : PropModel::None;
    case TileKind::ManaSpring: return PropModel::SpringRim;
    case TileKind::RuneChest: return PropModel::RuneChest;
    case TileKind::Forge:
      if (even) return PropModel::Anvil;
      return h % 4 == 1 ? PropModel::Hearth : PropModel::None;
    case TileKind::Prison: return PropModel::PrisonBars;
    case TileKind::Graveyard: return h % 4 == 0 ? PropModel::Headstone : PropModel::None;
    case TileKind::GuardPost: return x % 2 == 0 && y % 2 == 0 ? PropModel::WeaponStand : PropModel::None;
    case TileKind::Arena: return h % 5 == 0 ? PropModel::ArenaPost : PropModel::None;
    case TileKind::Altar: return x % 3 == 1 && y % 3 == 1 ? PropModel::GreatAltar : PropModel::None;
    default: return PropModel::None;  // Farm, and every kind that is not a room
  }
}

namespace {

using ModelDraw = void (*)(const PropTile&, const PropFrame&);

void draw_bed(const PropTile& t, const PropFrame& frame) {
  // at() throws for a missing key. That cannot happen here because prop_model_for returns Bed only
  // after finding the same key in the same lookup.
  const BedOwner& owner = frame.usage.bed_owners.at(t.tile.b);
  draw_growing_prop(owner.kind, {t.X, 0.0f, t.Z}, t.h, t.f, owner.progress);
}

// The drawing of each model, in the order of PropModel.
constexpr std::array<ModelDraw, 23> MODEL_DRAWS = {
    [](const PropTile&, const PropFrame&) {},
    [](const PropTile& t, const PropFrame&) { draw_treasury_chest(t); },
    draw_bed,
    draw_training_dummy,
    [](const PropTile& t, const PropFrame&) { draw_weapon_rack(t); },
    draw_archery_target,
    [](const PropTile& t, const PropFrame&) { draw_bookshelf(t); },
    [](const PropTile& t, const PropFrame&) { draw_lectern(t); },
    draw_torture_wheel,
    [](const PropTile& t, const PropFrame&) { draw_iron_maiden(t); },
    [](const PropTile& t, const PropFrame&) { draw_brazier(t); },
    draw_prison_bars,
    [](const PropTile& t, const PropFrame&) { draw_temple_altar(t); },
    [](const PropTile& t, const PropFrame&) { draw_candle_stand(t); },
    [](const PropTile& t, const PropFrame&) { draw_great_altar(t); },
    [](const PropTile& t, const PropFrame&) { draw_spring_rim(t); },
    [](const PropTile& t, const PropFrame&) { draw_rune_chest(t); },
    [](const PropTile& t, const PropFrame&) { draw_anvil(t); },
    [](const PropTile& t, const PropFrame&) { draw_hearth(t); },
    [](const PropTile& t, const PropFrame&) { draw_headstone(t); },
    [](const PropTile& t, const PropFrame&) { draw_weapon_stand(t); },
    [](const PropTile& t, const PropFrame&) { draw_arena_post(t); },
    [](const PropTile& t, const PropFrame&) { draw_perch(t); },
};
// Catches a model added without its drawing, but only the count: the order of the rows must be
// kept by hand, and Perch must remain the last model.
static_assert(MODEL_DRAWS.size() == static_cast<std::size_t>(PropModel::Perch) + 1);

// Treasury to Altar: the kinds that may carry furniture.
constexpr auto FIRST_ROOM_KIND = static_cast<std::uint8_t>(TileKind::Treasury);
// The range test in draw_props relies on the order of TileKind, so a new furnished kind must be
// declared between these two and get its case in prop_model_for.
constexpr auto LAST_ROOM_KIND = static_cast<std::uint8_t>(TileKind::Altar);

}  // namespace

// Builds the lookups and both view tests once, then walks the rectangle row by row: a tile that
// passes the fog, kind and view tests is hashed, given a model and drawn through MODEL_DRAWS.
// `usage` must outlive the walk because PropFrame holds it by reference.
void draw_props(const Game& game, const Cam& cam, float time, glm::vec2 window) {
  const PropUsage usage = prop_usage_maps(game.ents);
  const TileRect rect = visible_tile_rect(cam, window);
  const TileView in_view = make_tile_view(cam, window);
  const Map& map = game.map;
  if (!rect.empty()) {
    const PropFrame frame{.usage = usage,
                          .w = MAP_SIZE.w,
                          .h = MAP_SIZE.h,
                          .a6 = 6.0f * time,
                          .a15 = 1.5f * time,
                          .s14 = 0.05f * std::sin(14.0f * time)};
    for (std::int32_t y = rect.y0; y <= rect.y1; ++y) {
      for (std::int32_t x = rect.x0; x <= rect.x1; ++x) {
        const std::size_t i = tile_index(x, y);
        // The index is checked before tile_shown and the tile are read, since the rectangle comes
        // from MAP_SIZE and not from the length of map.t.
        if (i >= map.t.size() || !tile_shown(map, i)) continue;
        const Tile& tile = map.t[i];
        const auto kind = static_cast<std::uint8_t>(tile.k);
        // The kind test comes first because it is a mere comparison and spares most other ground
        // the projection in tile_in_view.
        if (kind < FIRST_ROOM_KIND || kind > LAST_ROOM_KIND || !tile_in_view(in_view, x, y)) continue;
        const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
        const std::uint32_t h = prop_tile_hash(ux, uy);
        const PropModel model = prop_model_for(tile, ux, uy, h, usage);
        if (model == PropModel::None) continue;
        const PropTile t{.map = map,
                         .tile = tile,
                         .x = x,
                         .y = y,
                         .X = static_cast<float>(x) + 0.5f,
                         .Z = static_cast<float>(y) + 0.5f,
                         .h = h,
                         .f = prop_owner_shade(tile.o)};
        MODEL_DRAWS[static_cast<std::size_t>(model)](t, frame);
      }
    }
  }
  // Outside the test for an empty rectangle, so these two run in either case and must cope with an
  // empty one.
  draw_grave_markers(game, rect);
  draw_unit_chains(game, rect);
}

void draw_props(const Game& game, const TextureSet&, const FrameView& view) {
  draw_props(game, view.cam, view.t, {view.screen_w, view.screen_h});
}

// ---------------------------------------------------------------------------
// Growing beds

float prop_growth_scale(float c) {
  // An ease-out, c * (2 - c), times a wobble of at most 8 percent that dies away as c nears 1. At
  // c = 0.5 it is 0.75 * (1 + 0.04 * sin 4.5), about 0.72; it starts at exactly 0 and ends at
  // exactly 1.
  return (1.0f + (1.0f - c) * 0.08f * std::sin(9.0f * c)) * std::min(c * (2.0f - c), 1.0f);
}

void draw_growing_prop(CreatureKind kind, glm::vec3 pos, std::uint32_t hash, float shade, float progress) {
  // Nothing stands yet at progress 0, and a scale of 0 would only draw cubes without size.
  if (progress <= 0.0f) return;
  if (!(progress < 1.0f)) {  // whole, or not a number
    draw_prop_models(kind, pos, hash, shade);
    return;
  }
  PropHighlight& hl = init_prop_highlight();
  // The pivot is the prop's own position, so for a bed, placed at height 0, the model rises from
  // the floor instead of swelling around its middle.
  hl = PropHighlight{.present = true, .pivot = pos, .scale = prop_growth_scale(progress)};
  draw_prop_models(kind, pos, hash, shade);
  // The transform must be cleared right after the draw, or each later cube and line on this thread
  // would shrink towards this prop's pivot.
  hl = PropHighlight{};
}

}  // namespace vt
