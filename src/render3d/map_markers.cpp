/*
 * Draws the signs that stand over the dungeon: flags, guard and attack marks, popup pennants, the
 * pointer's marks, objective tiles and planned entries. Waving and pulsing are computed from the
 * frame's time, with no animation state kept between frames. Simple shapes are emitted at once,
 * while tile patches are gathered in thread-local batches, each emptied by its drawer before use
 * and sent as one mesh. The list of objective tiles drawn outlives the call, so that callers can
 * read it afterwards.
 */
#include "render3d/map_markers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/world.h"
#include "platform/shapes.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/tile_overlay.h"

namespace vt {

namespace {

// Indexed by a popup's code through pennant_colour; draw_popups replaces the alpha given here with
// the popup's opacity.
constexpr std::array<ColorBytes, 18> PENNANT_COLOURS = {{
    {114, 242, 140, 255}, {89, 216, 255, 255},  {242, 198, 56, 255},  {178, 122, 61, 255},
    {198, 214, 234, 255}, {188, 107, 242, 255}, {255, 147, 45, 255},  {107, 224, 249, 255},
    {249, 239, 89, 255},  {122, 244, 168, 255}, {242, 91, 61, 255},   {224, 45, 45, 255},
    {183, 193, 209, 255}, {183, 193, 209, 255}, {255, 117, 61, 255},  {239, 45, 51, 255},
    {249, 209, 56, 255},  {147, 163, 198, 255},
}};
constexpr ColorBytes PENNANT_OTHER = {224, 45, 45, 255};

constexpr std::array<Color, 5> POLE_COLOURS = {{
    {1.0f, 0.85f, 0.45f, 1.0f},
    {0.85f, 0.55f, 0.25f, 1.0f},
    {0.35f, 0.95f, 0.4f, 1.0f},
    {0.4f, 0.6f, 1.0f, 1.0f},
    {0.85f, 0.75f, 0.3f, 1.0f},
}};
constexpr Color POLE_OTHER = {0.82f, 0.84f, 0.88f, 1.0f};

// The heater shield of a guard mark: outline, inner field, and the cross's bars.
constexpr std::array<glm::vec2, 7> SHIELD_OUTLINE = {
    {{-0.26f, 0.24f}, {0.26f, 0.24f}, {0.26f, 0.02f}, {0.18f, -0.16f}, {0.0f, -0.3f}, {-0.18f, -0.16f}, {-0.26f, 0.02f}}};
// The same point order as the outline, drawn in by about 0.05 at the sides, which leaves the gold
// showing as a rim.
constexpr std::array<glm::vec2, 7> SHIELD_INNER = {{{-0.208f, 0.202f},
                                                    {0.208f, 0.202f},
                                                    {0.208f, 0.026f},
                                                    {0.144f, -0.118f},
                                                    {0.0f, -0.23f},
                                                    {-0.144f, -0.118f},
                                                    {-0.208f, 0.026f}}};
constexpr std::array<glm::vec2, 4> CROSS_UPRIGHT = {{{-0.03f, 0.18f}, {0.03f, 0.18f}, {0.03f, -0.2f}, {-0.03f, -0.2f}}};
constexpr std::array<glm::vec2, 4> CROSS_BAR = {{{-0.16f, 0.06f}, {0.16f, 0.06f}, {0.16f, 0.0f}, {-0.16f, 0.0f}}};
constexpr ColorBytes SHIELD_GOLD = {230, 190, 70, 255};
constexpr ColorBytes SHIELD_BLUE = {50, 80, 170, 255};

// Per-frame batches, kept so that they do not grow anew each frame.
thread_local MeshBatch OVERLAY_PATCHES;
thread_local MeshBatch ENTRY_PATCHES;
thread_local MeshBatch OBJECTIVE_PATCHES;
// Kept after drawing as the record that objective_tiles_drawn hands out; being thread-local, it is
// filled only for the thread that draws.
thread_local std::vector<std::uint64_t> OBJECTIVE_DRAWN;

// The objective's marks: the light blue the editor outlines zones with, pulsing so
// that they stand out from the dig marks' steady skins.
constexpr std::array<float, 3> OBJECTIVE_RGB = {0.4f, 0.85f, 1.0f};

// Clearing keeps the vectors' capacity, so memory is allocated again only when a batch outgrows
// its earlier frames.
MeshBatch& fresh(MeshBatch& batch) {
  batch.vertices.clear();
  batch.indices.clear();
  return batch;
}

glm::vec2 marker_tile_centre(std::uint64_t index) {
  const TileXY p = tile_xy(static_cast<std::size_t>(index));
  return {static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f};
}

// One untextured triangle facing up (pennants).
void emit_triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, ColorBytes colour) {
  std::array<MeshVertex, 3> v;
  const glm::vec3 points[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    v[i].position = points[i];
    for (int k = 0; k < 4; ++k) v[i].color[k] = colour[k];
    // The normal points up whatever the slope, so a pennant's shading does not change as its tip
    // waves.
    v[i].normal = {0.0f, 1.0f, 0.0f, 0.0f};
  }
  const std::uint16_t indices[3] = {0, 1, 2};
  emit_mesh(v, indices);
}

ColorBytes bytes_of(Color c) { return {color_byte(c.r), color_byte(c.g), color_byte(c.b), color_byte(c.a)}; }

// The pole is 1.4 high and centred at 0.7, so it stands on the floor. Only the pennant's tip
// moves, between heights 1.14 and 1.30; its two corners on the pole stay fixed.
void draw_rally_flag(const Game& game, float t) {
  if (!game.flag) return;
  const TileXY p = tile_xy(static_cast<std::size_t>(*game.flag));
  const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
  emit_box({x + 0.4f, 0.7f, y + 0.5f}, {0.05f, 1.4f, 0.05f}, {0.784f, 0.784f, 0.784f, 1.0f});
  emit_triangle({x + 0.4f, 1.38f, y + 0.5f}, {x + 1.0f, 1.22f + 0.08f * std::sin(6.0f * t), y + 0.6f},
                {x + 0.4f, 1.0f, y + 0.5f}, {210, 40, 40, 255});
}

// One face of a shield, its layers 0.004 apart along the map's diagonal.
void draw_shield_face(glm::vec3 base, glm::vec3 axis) {
  // 0.004 / sqrt(2): adding this to both x and z moves a layer 0.004 along the diagonal. Layers
  // sharing a plane would flicker; the cross's two bars may share one, as they have the same
  // colour.
  constexpr float STEP = 0.0028284f;
  draw_polygon_fan(base, axis, SHIELD_OUTLINE, SHIELD_GOLD);
  draw_polygon_fan(base + glm::vec3{STEP, 0.0f, STEP}, axis, SHIELD_INNER, SHIELD_BLUE);
  draw_polygon_fan(base + glm::vec3{2 * STEP, 0.0f, 2 * STEP}, axis, CROSS_UPRIGHT, SHIELD_GOLD);
  draw_polygon_fan(base + glm::vec3{2 * STEP, 0.0f, 2 * STEP}, axis, CROSS_BAR, SHIELD_GOLD);
}

void draw_guard_marks(const Game& game, float t) {
  for (std::uint64_t i : game.guard_marks) {
    const glm::vec2 c = marker_tile_centre(i);
    emit_box({c.x, 0.45f, c.y}, {0.05f, 0.9f, 0.05f}, {0.471f, 0.353f, 0.235f, 1.0f});
    // The tile index shifts the phase, so marks on different tiles bob out of step, each between
    // 0.92 and 0.98.
    const float h = 0.95f + 0.03f * std::sin(static_cast<float>(i) + 2.0f * t);
    draw_shield_face({c.x, h, c.y}, {0.7071f, 0.0f, -0.7071f});
    draw_shield_face({c.x + 0.007071f, h, c.y + 0.007071f}, {-0.7071f, 0.0f, 0.7071f});
  }
}

void draw_attack_marks(const Game& game, float t) {
  for (std::uint64_t i : game.attack_marks) {
    const glm::vec2 c = marker_tile_centre(i);
    // Makes the blade shimmer: at the sine's peak o is 40, giving 240 / 255 and 255 / 255, at its
    // trough 160 / 255 and 175 / 255. The tile index again sets the phase.
    const int o = static_cast<int>(40.0f * std::sin(static_cast<float>(i) + 3.0f * t));
    const float b1 = static_cast<float>(std::clamp(200 + o, 0, 255)) / 255.0f;
    const float b2 = static_cast<float>(std::clamp(215 + o, 0, 255)) / 255.0f;
    emit_box({c.x, 0.4f, c.y}, {0.07f, 0.8f, 0.02f}, {b1, b1, b2, 1.0f});
    emit_box({c.x, 0.82f, c.y}, {0.34f, 0.05f, 0.06f}, {0.588f, 0.471f, 0.196f, 1.0f});
    emit_box({c.x, 0.98f, c.y}, {0.05f, 0.26f, 0.05f}, {0.667f, 0.118f, 0.118f, 1.0f});
    emit_box({c.x, 1.13f, c.y}, {0.08f, 0.06f, 0.08f}, {0.902f, 0.745f, 0.275f, 1.0f});
  }
}

void draw_popups(const Game& game, float t) {
  if (!game.popups_on) return;
  for (const Popup& p : game.popups) {
    // The ticks are unsigned, so an expired popup must get 0 here; the bare difference would wrap
    // to a huge remaining time and show it again.
    const float q = popup_opacity(p.until > game.tick ? p.until - game.tick : 0, p.sticky);
    if (q <= 0.0f) continue;
    Color pole = pole_colour(p.side);
    pole.a = q;
    emit_box({p.x - 0.04f, 0.65f, p.y}, {0.035f, 1.3f, 0.035f}, pole);
    ColorBytes pennant = pennant_colour(p.code);
    pennant[3] = static_cast<std::uint8_t>(255.0f * std::min(q, 1.0f));
    emit_triangle({p.x - 0.04f, 1.28f, p.y}, {p.x + 0.44f, 1.14f + 0.07f * std::sin(6.0f * t), p.y + 0.08f},
                  {p.x - 0.04f, 0.92f, p.y}, pennant);
  }
}

void outline_rect(float x0, float z0, float x1, float z1, float height, Color colour) {
  const glm::vec3 c[4] = {{x0, height, z0}, {x1, height, z0}, {x1, height, z1}, {x0, height, z1}};
  for (int k = 0; k < 4; ++k) draw_line_quad(c[k], c[(k + 1) % 4], 0.06f, colour);
}

// A drag takes precedence over a hover; the area ring, boxes and lines are drawn in either case.
void draw_pointer_overlay(const Game& game, const PointerOverlay& overlay, std::uint32_t n) {
  const Color colour{overlay.colour[0], overlay.colour[1], overlay.colour[2], overlay.colour[3]};
  const ColorBytes rgb = bytes_of(colour);
  // Patches use these fixed alphas; the overlay's own alpha reaches only the outlines and the
  // ring.
  const ColorBytes fill = {rgb[0], rgb[1], rgb[2], 28};
  const ColorBytes edge = {rgb[0], rgb[1], rgb[2], 110};
  MeshBatch& batch = fresh(OVERLAY_PATCHES);
  const std::vector<Tile>& tiles = game.map.t;

  if (overlay.drag) {
    const auto [ax, ay, bx, by] = *overlay.drag;
    const std::int32_t x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
    if (overlay.dig_look || overlay.mark_all) {
      std::size_t patches = 0;
      // Tested before each tile, so both loops stop at either cap, and the last patch may carry
      // the vertices a little past theirs.
      auto room = [&] { return patches < MAX_DRAG_PATCHES && batch.vertices.size() <= MAX_OVERLAY_VERTICES; };
      // Tiles off the map are never patched: walk only the part on it.
      const auto [w, h] = map_size();
      // The size is made signed before the subtraction, so an empty map gives -1 and the loop does
      // not run.
      const std::int64_t xe = std::min<std::int64_t>(x1, static_cast<std::int64_t>(w) - 1);
      const std::int64_t ye = std::min<std::int64_t>(y1, static_cast<std::int64_t>(h) - 1);
      for (std::int64_t y = std::max(y0, 0); y <= ye && room(); ++y) {
        for (std::int64_t x = std::max(x0, 0); x <= xe && room(); ++x) {
          const auto tx = static_cast<std::int32_t>(x), ty = static_cast<std::int32_t>(y);
          const Tile* tile = tile_at(tiles, tx, ty);
          // With dig_look only diggable tiles are patched; mark_all alone patches each tile of the
          // rectangle that lies on the map.
          if (!tile || (overlay.dig_look && !overlay_diggable(*tile))) continue;
          push_tile_overlay(batch, tiles, tx, ty, n, fill, edge, 0.6f, 0.05f);
          ++patches;
        }
      }
    }
    // Follows the whole drag, even where it leaves the map. The added 1 takes in the far tile: a
    // drag from 3 to 5 is outlined from 3 to 6.
    outline_rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1) + 1.0f,
                 static_cast<float>(y1) + 1.0f, overlay.dig_look ? 1.13f : 0.04f, colour);
  } else if (overlay.hover) {
    const auto [x, y] = *overlay.hover;
    const Tile* tile = tile_at(tiles, x, y);
    // A position off the map yields a null tile and gets the floor outline, as open ground does.
    if (tile && kind_in(SOLID_KINDS, tile->k))
      push_tile_overlay(batch, tiles, x, y, n, fill, edge, 0.6f, 0.05f);
    else
      outline_rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + 1.0f,
                   static_cast<float>(y) + 1.0f, 0.04f, colour);
  }
  if (!batch.vertices.empty()) emit_mesh(batch.vertices, batch.indices);
  if (overlay.area) {
    const auto [cx, cz, r] = *overlay.area;
    draw_ring({cx, 0.05f, cz}, r, 0.035f, colour);
  }
  for (const OverlayBox& box : overlay.boxes) draw_box(box.centre, box.size, box.colour);
  for (const OverlayLine& line : overlay.lines) draw_line_quad(line.a, line.b, line.width, line.colour);
}

void draw_objective_tiles(const Game& game, const PointerOverlay& overlay, std::uint32_t n, float t) {
  // Cleared before the early return, so the record never keeps tiles from an earlier frame.
  OBJECTIVE_DRAWN.clear();
  if (overlay.objective_tiles.empty()) return;
  // Runs from 0 to 1, taking the lines' alpha from 0.55 to 0.95 and the fill's from 60 to 130.
  const float pulse = 0.5f + 0.5f * std::sin(4.0f * t);
  const Color line{OBJECTIVE_RGB[0], OBJECTIVE_RGB[1], OBJECTIVE_RGB[2], 0.55f + 0.4f * pulse};
  const ColorBytes rgb = bytes_of(line);
  const ColorBytes fill = {rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(60.0f + 70.0f * pulse)};
  const ColorBytes edge = {rgb[0], rgb[1], rgb[2], 235};
  MeshBatch& batch = fresh(OBJECTIVE_PATCHES);
  for (const std::uint64_t i : overlay.objective_tiles) {
    // The record doubles as the count, so outlined floor tiles, which add nothing to the batch,
    // still use up the cap.
    if (OBJECTIVE_DRAWN.size() == MAX_OBJECTIVE_MARKS || batch.vertices.size() > MAX_OVERLAY_VERTICES) break;
    if (i >= game.map.t.size()) continue;
    const TileXY p = tile_xy(static_cast<std::size_t>(i));
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    // Standing off the block a little further than the dig marks, so both show.
    if (kind_in(SOLID_KINDS, game.map.t[i].k))
      push_tile_overlay(batch, game.map.t, x, y, n, fill, edge, 1.0f, 0.06f);
    else
      outline_rect(static_cast<float>(x) + 0.08f, static_cast<float>(y) + 0.08f, static_cast<float>(x) + 0.92f,
                   static_cast<float>(y) + 0.92f, 0.05f, line);
    OBJECTIVE_DRAWN.push_back(i);
  }
  if (!batch.vertices.empty()) emit_mesh(batch.vertices, batch.indices);
}

// Rock beside ground of the entry's owner: where the wave digs through.
bool entry_rock(const Map& map, std::int32_t x, std::int32_t y, Side owner) {
  const Tile* tile = tile_at(map.t, x, y);
  if (!tile || !overlay_diggable(*tile)) return false;
  // Only the four sides count; open ground that touches at a corner is not enough.
  for (const Dir& d : DIRS4) {
    const Tile* n = tile_at(map.t, x + d.dx, y + d.dy);
    if (n && n->o == owner && !kind_in(SOLID_KINDS, n->k)) return true;
  }
  return false;
}

void draw_planned_entries(const Game& game, std::uint32_t n, float t) {
  if (game.planned_entries.empty()) return;
  // g pulses from 0 to 1 and drives all three colours: the fill's alpha goes from 50 to 140, the
  // edge's from 120 to 240.
  const float g = 0.5f * std::sin(4.0f * t) + 0.5f;
  const float s = 0.6f + 0.6f * g;
  const ColorBytes floor = bytes_of({0.45f + 0.35f * g, 0.12f * s, 0.16f * s, s});
  const ColorBytes fill = {255, 40, 30, static_cast<std::uint8_t>(std::clamp(90.0f * g + 50.0f, 0.0f, 255.0f))};
  const ColorBytes edge = {255, 90, 60, static_cast<std::uint8_t>(std::clamp(120.0f * g + 120.0f, 0.0f, 255.0f))};
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  MeshBatch& batch = fresh(ENTRY_PATCHES);
  for (const TilePos& e : game.planned_entries) {
    const Tile* at = tile_at(game.map.t, e.x, e.y);
    // An entry off the map has no tile to read an owner from and falls back to the player.
    const Side owner = at ? at->o : Side::Player;
    const float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
    push_quad(batch, {glm::vec3{x, 0.03f, y}, glm::vec3{x + 1.0f, 0.03f, y}, glm::vec3{x + 1.0f, 0.03f, y + 1.0f},
                      glm::vec3{x, 0.03f, y + 1.0f}},
              {}, {floor, floor, floor, floor}, {up, up, up, up});
    for (std::int32_t dy = -2; dy <= 2; ++dy) {
      for (std::int32_t dx = -2; dx <= 2; ++dx) {
        // Leaves out the four corners of the 5 x 5 block: (2, 2) sums to 4 and is skipped, (2, -1)
        // sums to 3 and stays. The vertex test skips further rock once the batch is full.
        if (std::abs(dx) + std::abs(dy) > 3 || batch.vertices.size() > MAX_OVERLAY_VERTICES - 1) continue;
        if (entry_rock(game.map, e.x + dx, e.y + dy, owner))
          push_tile_overlay(batch, game.map.t, e.x + dx, e.y + dy, n, fill, edge, 1.0f, 0.04f);
      }
    }
  }
  if (!batch.vertices.empty()) emit_mesh(batch.vertices, batch.indices);
}

}  // namespace

// Shared by the drag marks and entry_rock, so both agree on what can be dug. A mushroom tile
// counts only while its f is zero or below.
bool overlay_diggable(const Tile& tile) {
  switch (tile.k) {
    case TileKind::Earth:
    case TileKind::Gold:
    case TileKind::Silver:
    case TileKind::Ruby:
    case TileKind::Diamond:
    case TileKind::Steel:
    case TileKind::Tree: return true;
    case TileKind::Mushroom: return tile.f <= 0.0f;
    default: return false;
  }
}

// Each tick left counts 0.02, so the fade covers the last 100 ticks: 50 left gives 0.5, while 10
// would give 0.1 but is held at 0.18. At 0 ticks the result is 0, steady or not, and draw_popups
// skips the popup.
float popup_opacity(std::uint64_t ticks_left, bool steady) {
  const float s = static_cast<float>(ticks_left) * 0.02f;
  if (s <= 0.0f) return 0.0f;
  return steady ? 1.0f : std::clamp(s / 2.0f, 0.18f, 1.0f);
}

ColorBytes pennant_colour(std::uint8_t code) { return code < PENNANT_COLOURS.size() ? PENNANT_COLOURS[code] : PENNANT_OTHER; }

// Refers to the calling thread's own list, in drawing order; the next draw_map_markers call on
// that thread overwrites it, so copy it to keep it.
const std::vector<std::uint64_t>& objective_tiles_drawn() { return OBJECTIVE_DRAWN; }

Color pole_colour(std::uint8_t code) { return code < POLE_COLOURS.size() ? POLE_COLOURS[code] : POLE_OTHER; }

// The drawers share no batch, so none relies on another having run. The chunks' subdivision goes
// only to those that patch tiles.
void draw_map_markers(const RenderCache& cache, const Game& game, const PointerOverlay& overlay,
                      const FrameView& view) {
  const std::uint32_t n = cache.chunks.subdivision;
  draw_rally_flag(game, view.t);
  draw_guard_marks(game, view.t);
  draw_attack_marks(game, view.t);
  draw_popups(game, view.t);
  draw_pointer_overlay(game, overlay, n);
  draw_objective_tiles(game, overlay, n, view.t);
  draw_planned_entries(game, n, view.t);
}

}  // namespace vt
