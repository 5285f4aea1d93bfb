/*
 * Turns the map into a small tile image and draws it with live marks over it, at the right of the
 * screen and standing on the bar. draw_minimap takes position and scale from place_minimap, lets
 * refresh_minimap bring the pixels kept in HudLayout up to date, then lays units, flag, goal
 * rings, entries and the camera's view over the image at that same scale. The refresh has to come
 * before the image is drawn, as it settles the size and the texture. The rectangle left in
 * HudLayout is what minimap_click tests later.
 */
#include "ui/hud_minimap.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "game/units.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "render3d/picking.h"
#include "render3d/unit_marks.h"
#include "ui/draw_log.h"
#include "ui/hud_goal_marks.h"

namespace vt {

namespace {

using MinimapRgb = std::array<std::uint8_t, 3>;

// By TileKind; Floor and Core are coloured by owner below.
constexpr std::array<MinimapRgb, TILE_KIND_COUNT> KIND_COLOURS = {{
    {40, 40, 48},     // Rock
    {86, 60, 40},     // Earth
    {220, 180, 50},   // Gold
    {70, 64, 60},     // Floor
    {200, 160, 60},   // Treasury
    {150, 110, 60},   // Lair
    {70, 140, 60},    // Farm
    {160, 100, 60},   // Training
    {150, 40, 60},    // Library
    {255, 60, 60},    // Core
    {190, 90, 240},   // Portal
    {230, 230, 255},  // Gate
    {120, 40, 40},    // Torture
    {255, 140, 60},   // Tower
    {200, 110, 50},   // Temple
    {40, 80, 150},    // Water
    {250, 110, 30},   // Lava
    {150, 110, 60},   // Bridge
    {130, 120, 115},  // LavaBridge
    {255, 60, 120},   // Shard
    {190, 195, 210},  // Silver
    {220, 40, 70},    // Ruby
    {170, 235, 255},  // Diamond
    {170, 140, 90},   // Aerie
    {150, 160, 180},  // Steel
    {90, 230, 255},   // ManaSpring
    {80, 200, 255},   // RuneChest
    {150, 70, 40},    // Forge
    {140, 90, 50},    // Door
    {90, 90, 100},    // Prison
    {70, 90, 60},     // Graveyard
    {150, 50, 50},    // GuardPost
    {200, 170, 110},  // Arena
    {120, 20, 40},    // Altar
    {120, 80, 50},    // Drawbridge
    {60, 40, 70},     // Obsidian
    {150, 90, 200},   // Mushroom
    {40, 100, 40},    // Tree
    {50, 110, 92},    // Grove
}};

// By Side: None, Player, Hero, Rival1, Rival2, Rival3.
constexpr std::array<MinimapRgb, SIDE_COUNT> FLOOR_COLOURS = {{
    {70, 64, 60}, {140, 60, 80}, {170, 175, 190}, {70, 150, 80}, {70, 100, 180}, {150, 130, 50},
}};
// Indexed by the owner's number minus 3, so the order must stay that of Rival1 to Rival3.
constexpr std::array<MinimapRgb, 3> RIVAL_CORE_COLOURS = {{{90, 240, 110}, {100, 150, 255}, {250, 220, 90}}};
constexpr MinimapRgb REINFORCED{120, 70, 70};
constexpr MinimapRgb DIG_MARK{255, 230, 90};

constexpr Color HERO_ENTRY{0.6f, 0.85f, 1.0f, 1.0f};
constexpr Color EYE_FILL{0.95f, 0.85f, 0.35f, 1.0f};
constexpr Color EYE_IRIS{0.85f, 0.3f, 0.08f, 1.0f};
constexpr Color EYE_PUPIL{0.05f, 0.0f, 0.02f, 1.0f};
constexpr Color EYE_OUTLINE{0.2f, 0.05f, 0.08f, 1.0f};
constexpr double REFRESH_SECONDS = 0.25;

// An index past the end counts as not set, so a flag list that is empty or shorter than the map
// can be asked about any tile.
bool flag_at(const TileFlags& flags, std::size_t i) { return i < flags.size() && flags[i] != 0; }

// k is the size of a tile in UI pixels; fx, fy, fw, fh are the frame and iw, ih the image inside
// it, also in UI pixels. cols and rows give the frame in text cells, borders included.
struct MinimapPlace {
  float k = 1.0f, fx = 0.0f, fy = 0.0f, fw = 0.0f, fh = 0.0f;
  std::int32_t cols = 0, rows = 0;
  float iw = 0.0f, ih = 0.0f;
};

MinimapPlace place_minimap(const HudFrame& f) {
  const MapSize size = map_size();
  const auto mw = static_cast<float>(size.w), mh = static_cast<float>(size.h);
  const float c = f.screen.touch ? 10.0f : 14.0f;
  MinimapPlace p;
  // Whole pixels per tile, at least 1, so that tiles stay equally large. With cell_w 16 on a
  // screen without touch, an 85 by 85 map gets floor(224 / 85) = 2: an image 170 wide in a frame
  // of 11 + 2 = 13 columns.
  p.k = std::max(std::floor(c * f.cell_w / std::max(mw, mh)), 1.0f);
  p.iw = mw * p.k;
  p.ih = mh * p.k;
  p.cols = std::max(sat_cast<std::int32_t>(std::ceil(p.iw / f.cell_w)) + 2, 10);
  p.rows = sat_cast<std::int32_t>(std::ceil(p.ih / f.cell_h)) + 2;
  p.fw = f.cell_w * static_cast<float>(p.cols);
  p.fh = f.cell_h * static_cast<float>(p.rows);
  // Rounded down to a whole cell so the frame sits on the text grid; less than one cell may stay
  // free at its right.
  p.fx = f.cell_w * std::floor((f.screen.w - p.fw) / f.cell_w);
  p.fy = f.bar_y - p.fh;
  return p;
}

// Where the ray through a window point meets the ground, in tiles.
glm::vec2 ground_point(const Cam& cam, glm::vec2 p, glm::vec2 window) {
  const Ray ray = screen_ray(cam, p, window);
  // The ground is the plane y = 0. A ray that is level or points upward never meets it, so its
  // slope is held at -0.001: from a height of 10 that gives t = 10000, a far point ahead instead
  // of a division by zero or a point behind the camera.
  const float t = -ray.origin.y / std::min(ray.dir.y, -0.001f);
  const glm::vec3 q = ray.origin + t * ray.dir;
  return {q.x, q.z};
}

// Draws the camera as an eye turned by its yaw. a and b are the ground points of the view's two
// bottom corners; the eye stands 1.6 r behind their middle, and its centre is held at least r
// inside the image when the camera is beyond the map.
void draw_eye(const Cam& cam, const MinimapPlace& p, float ix, float iy, float s, glm::vec2 a, glm::vec2 b) {
  const float sn = std::sin(cam.yaw), cs = std::cos(cam.yaw);
  const float r = std::max(4.0f * s, 2.5f * p.k);
  const float cx = std::clamp(ix + p.k * (a.x + b.x) / 2.0f + 1.6f * r * sn, ix + r, ix + p.iw - r);
  const float cy = std::clamp(iy + p.k * (a.y + b.y) / 2.0f + 1.6f * r * cs, iy + r, iy + p.ih - r);
  std::array<glm::vec2, 9> upper, lower;
  // Nine points per lid, t running from -1 to 1 in steps of 0.25. The height is 0.75 r at t = 0
  // and 0 at both ends, so the lids meet in the corners.
  for (int i = 0; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 4.0f - 1.0f;
    const float u = 1.25f * r * t, v = 0.75f * r * std::sqrt(std::max(1.0f - t * t, 0.0f));
    upper[i] = {cx + cs * u - sn * v, cy - sn * u - cs * v};
    lower[i] = {cx + cs * u + sn * v, cy - sn * u + cs * v};
  }
  for (int i = 0; i < 8; ++i) {
    ui_triangle(cx, cy, upper[i].x, upper[i].y, upper[i + 1].x, upper[i + 1].y, EYE_FILL);
    ui_triangle(cx, cy, lower[i].x, lower[i].y, lower[i + 1].x, lower[i + 1].y, EYE_FILL);
  }
  // Iris and pupil are moved 0.2 r the way the camera looks, which shows the direction of view.
  const float ex = cx - 0.2f * r * sn, ey = cy - 0.2f * r * cs;
  ui_disc(ex, ey, 0.55f * r, EYE_IRIS);
  ui_line(ex + 0.45f * r * cs, ey - 0.45f * r * sn, ex - 0.45f * r * cs, ey + 0.45f * r * sn, std::max(s, 0.22f * r),
          EYE_PUPIL);
  const float thick = std::max(s, 1.0f);
  for (int i = 0; i < 8; ++i) {
    ui_line(upper[i].x, upper[i].y, upper[i + 1].x, upper[i + 1].y, thick, EYE_OUTLINE);
    ui_line(lower[i].x, lower[i].y, lower[i + 1].x, lower[i + 1].y, thick, EYE_OUTLINE);
  }
}

}  // namespace

std::array<std::uint8_t, 3> minimap_tile_colour(const Tile& tile) {
  const auto owner = static_cast<std::size_t>(tile.o);
  switch (tile.k) {
    case TileKind::Earth: return tile.rf ? REINFORCED : KIND_COLOURS[1];
    case TileKind::Floor: return FLOOR_COLOURS[std::min(owner, SIDE_COUNT - 1)];
    case TileKind::Core:
      // Rival1 has the number 3, so it takes entry 0. The range test keeps the index within the
      // three colours; other owners share the table's Core colour.
      if (tile.o >= Side::Rival1 && tile.o <= Side::Rival3) return RIVAL_CORE_COLOURS[owner - 3];
      return KIND_COLOURS[9];
    default: return KIND_COLOURS[std::min<std::size_t>(static_cast<std::size_t>(tile.k), TILE_KIND_COUNT - 1)];
  }
}

// Heroes are told apart before the side is looked at, so they look alike on all sides. The side
// numbers here are not those of the tile owner's Side: 2, 3 and 4 get the green, blue and yellow
// that the floors of Rival1 to Rival3 have.
Color minimap_dot_colour(const Ent& u) {
  if (u.hero) return {0.6f, 0.85f, 1.0f, 1.0f};
  switch (u.side) {
    case 6: return {0.85f, 0.55f, 0.25f, 1.0f};
    case 2: return {0.3f, 0.95f, 0.4f, 1.0f};
    case 3: return {0.35f, 0.55f, 1.0f, 1.0f};
    case 4: return {1.0f, 0.85f, 0.25f, 1.0f};
    default: return u.kind == CreatureKind::Worker ? Color{1.0f, 0.6f, 0.3f, 1.0f} : Color{1.0f, 0.25f, 0.25f, 1.0f};
  }
}

// Goes through the full placement, so the width given to other parts of the HUD cannot drift from
// the frame drawn.
float minimap_frame_width(const HudFrame& frame) { return place_minimap(frame).fw; }

void refresh_minimap(HudLayout& layout, const Map& map, double now) {
  const MapSize size = map_size();
  // The layout keeps the size in 16 bits, hence the cap at 65535.
  const auto mw = static_cast<std::uint16_t>(std::min<std::uint64_t>(size.w, 0xFFFF));
  const auto mh = static_cast<std::uint16_t>(std::min<std::uint64_t>(size.h, 0xFFFF));
  if (layout.minimap_w != mw || layout.minimap_h != mh) {
    layout.minimap_pixels.assign(std::size_t{mw} * mh * 4, 0);
    // The buffer starts as zeros; alpha must be 255 for the image to be opaque black before any
    // tile is coloured.
    for (std::size_t i = 3; i < layout.minimap_pixels.size(); i += 4) layout.minimap_pixels[i] = 255;
    layout.minimap_w = mw;
    layout.minimap_h = mh;
    if (ui_drawing()) {
      if (layout.minimap_texture) destroy_texture(*layout.minimap_texture);
      layout.minimap_texture = create_texture(mw, mh, layout.minimap_pixels);
    }
    // Makes the time test below pass at once, as now + 1 is above 0.25 for any time from 0 on;
    // otherwise a new map could stay black for a moment.
    layout.minimap_refresh_t = -1.0;
  }
  if (!(now - layout.minimap_refresh_t > REFRESH_SECONDS)) return;
  layout.minimap_refresh_t = now;
  // Map and pixel buffer may differ in length; only tiles that both have are coloured.
  const std::size_t n = std::min(map.t.size(), layout.minimap_pixels.size() / 4);
  for (std::size_t i = 0; i < n; ++i) {
    const TileXY xy = tile_xy(i);
    if (xy.x >= mw || xy.y >= mh) continue;
    const Tile& tile = map.t[i];
    // A tile without an entry in explored counts as explored. Being visible now is enough to show
    // a tile not yet marked as explored.
    const bool hidden = i < map.explored.size() && map.explored[i] == 0 && !flag_at(map.visible, i);
    // Hiding is decided first, so a dig mark on unexplored ground stays black.
    const MinimapRgb c = hidden ? MinimapRgb{0, 0, 0} : tile.m ? DIG_MARK : minimap_tile_colour(tile);
    std::uint8_t* px = &layout.minimap_pixels[(static_cast<std::size_t>(xy.y) * mw + static_cast<std::size_t>(xy.x)) * 4];
    px[0] = c[0];
    px[1] = c[1];
    px[2] = c[2];
    px[3] = 255;
  }
  if (!ui_drawing()) return;
  // The pixels are also kept up to date while nothing is drawn, so the first refresh with drawing
  // on may find no texture yet.
  if (!layout.minimap_texture) layout.minimap_texture = create_texture(mw, mh, layout.minimap_pixels);
  else update_texture(*layout.minimap_texture, layout.minimap_pixels);
}

// Walks the segment as a + t * d and narrows the range t0 to t1 side by side: p < 0 means it
// enters across that side, p > 0 that it leaves. From (-10, 5) to (30, 5) on a 20 by 20 map, t0
// becomes 0.25 and t1 0.75, which gives (0, 5) to (20, 5).
std::optional<std::array<float, 4>> clip_to_map(float ax, float ay, float bx, float by, float w, float h) {
  const float dx = bx - ax, dy = by - ay;
  float t0 = 0.0f, t1 = 1.0f;
  const std::array<std::pair<float, float>, 4> sides = {{{-dx, ax}, {dx, w - ax}, {-dy, ay}, {dy, h - ay}}};
  for (const auto& [p, q] : sides) {
    // Parallel to this side: it is either wholly outside or not limited by it, and dividing by p
    // must be avoided.
    if (p == 0.0f) {
      if (q < 0.0f) return std::nullopt;
      continue;
    }
    const float r = q / p;
    if (p < 0.0f) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return std::nullopt;
  }
  return std::array<float, 4>{ax + t0 * dx, ay + t0 * dy, ax + t1 * dx, ay + t1 * dy};
}

void draw_minimap(const HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets, const Cam& cam,
                  double now) {
  const MinimapPlace p = place_minimap(f);
  const float s = f.s;
  draw_titled_frame(assets.font, p.fx, p.fy, p.cols, p.rows, 2.0f * s, false, HUD_PANEL_BORDER, HUD_PANEL_FILL,
                    tr("ui.map"), HUD_TITLE);
  layout.panel_rects.push_back({p.fx, p.fy, p.fw, p.fh});

  refresh_minimap(layout, game.map, now);
  const float ix = std::floor(p.fx + (p.fw - p.iw) / 2.0f), iy = std::floor(p.fy + (p.fh - p.ih) / 2.0f);
  layout.minimap_rect = {ix, iy, p.iw, p.ih};
  ui_image(layout.minimap_texture.value_or(Texture{}), {0.0f, 0.0f, static_cast<float>(layout.minimap_w), static_cast<float>(layout.minimap_h)},
           layout.minimap_rect, WHITE);

  // On a large map a tile can be a single pixel; dots keep a side of at least 2 s to stay visible.
  const float d = std::max(p.k, 2.0f * s);
  for (const Ent& u : game.ents) {
    if (!u.alive || u.held || !unit_shown(game.map, u)) continue;
    // The inner floor picks the tile, so dots line up with the image: 12.7 at k = 2 lands 24
    // pixels from its edge.
    ui_fill({std::floor(std::floor(u.spawn_pos.first) * p.k + ix), std::floor(std::floor(u.spawn_pos.second) * p.k + iy), d, d},
            minimap_dot_colour(u));
  }
  if (game.flag) {
    const TileXY xy = tile_xy(static_cast<std::size_t>(*game.flag));
    ui_fill({static_cast<float>(xy.x) * p.k + ix - s, static_cast<float>(xy.y) * p.k + iy - s, d + 2.0f * s, d + 2.0f * s},
            HUD_RED);
  }
  // What the open goals count ("2 left"), ringed in gold beneath the entries, which
  // blink over them: a ring on an entry still shows.
  draw_goal_marks(assets.font, goal_marks(open_goal_things(game), p.k, ix, iy, s), s);
  // Even thirds of a second show the entries, odd ones hide them: 0.5 s gives 1 and is hidden, 0.7
  // s gives 2 and is shown.
  if (sat_cast<std::int64_t>(3.0 * now) % 2 == 0)
    for (const TilePos& e : game.planned_entries)
      ui_outline({static_cast<float>(e.x) * p.k + ix - 4.0f * s, static_cast<float>(e.y) * p.k + iy - 4.0f * s, 9.0f * s, 9.0f * s},
                 2.0f * s, HERO_ENTRY);

  const glm::vec2 window = f.screen.window_w > 0.0f ? glm::vec2{f.screen.window_w, f.screen.window_h}
                                                    : glm::vec2{f.screen.w, f.screen.h};
  // The corners go round the view, so neighbours form its sides; the last two are the bottom ones
  // that draw_eye needs.
  const std::array<glm::vec2, 4> corners = {
      ground_point(cam, {0.0f, 0.0f}, window), ground_point(cam, {window.x, 0.0f}, window),
      ground_point(cam, window, window), ground_point(cam, {0.0f, window.y}, window)};
  const MapSize size = map_size();
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
    // Clipped in tiles before scaling, because a view that reaches the horizon has corners far off
    // the map.
    if (const auto c = clip_to_map(a.x, a.y, b.x, b.y, static_cast<float>(size.w), static_cast<float>(size.h)))
      ui_line((*c)[0] * p.k + ix, (*c)[1] * p.k + iy, (*c)[2] * p.k + ix, (*c)[3] * p.k + iy, s, HUD_WHITE);
  }
  draw_eye(cam, p, ix, iy, s, corners[2], corners[3]);
}

std::optional<std::pair<float, float>> minimap_click(const HudLayout& layout, float px, float py) {
  // rect_contains includes the borders, so a rectangle of no size would still be hit at its own
  // corner; the width test rules that out.
  if (layout.minimap_rect.w <= 0.0f || !rect_contains(layout.minimap_rect, px, py)) return std::nullopt;
  return minimap_tile_at(layout, px, py);
}

}  // namespace vt
