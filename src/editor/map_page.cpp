/*
 * Runs the map page for one frame: camera, undo keys, pointer strokes, zone marks, the 3D world,
 * then the side panel over it. The pointer is picked to a tile through the camera as just moved,
 * and map_pointer_step turns press, hold and release into calls on the MapEdit. A stroke lives in
 * m.painted or m.drag_start from its press until the button is up. Edits come before drawing, so a
 * painted tile shows in the same frame. When the panel reports done, the world is stored in the
 * mission and the mission page takes over.
 */
#include "editor/map_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <numbers>

#include "base/check.h"
#include "editor/map.h"
#include "editor/palette.h"
#include "game/rules.h"
#include "game/torches.h"
#include "map/fog.h"
#include "render3d/picking.h"
#include "render3d/world_3d.h"
#include "savegame/game_json.h"
#include "script/zones.h"
#include "ui/draw_log.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

constexpr float PAN_SPEED = 0.9f, TURN_SPEED = 1.5f;
// ZOOM_OUT is the inverse of ZOOM_IN, so a wheel step in and one out cancel: 28 becomes 24.64 and
// then 28 again, unless a limit cut one of them short.
constexpr float ZOOM_IN = 0.88f, ZOOM_OUT = 1.13636f, ZOOM_MIN = 6.0f, ZOOM_MAX = 90.0f;
constexpr float DRAG_YAW = -0.008f, DRAG_PITCH = 0.005f, PITCH_MIN = 0.35f, PITCH_MAX = 1.45f;

bool down(const Input& in, Key k) { return key_down(in, k); }

glm::vec2 ground_point(const Cam& cam, glm::vec2 p, glm::vec2 window) {
  const Ray ray = screen_ray(cam, p, window);
  // Finds where the ray meets the plane y = 0: from height 10 with dir.y = -0.5, t is 20. Capping
  // dir.y at -0.001 keeps the divisor negative, so a ray at or above the horizon gives a distant
  // point instead of a division by zero or a point behind the camera.
  const float t = -ray.origin.y / std::min(ray.dir.y, -0.001f);
  return {ray.origin.x + ray.dir.x * t, ray.origin.z + ray.dir.z * t};
}

}  // namespace

void move_map_camera(MapEdit& m, const Input& in, bool over_panel, bool typing, float dt) {
  Cam& cam = m.camera;
  if (!typing) {
    // Forward and right on the ground for the current yaw: at yaw 0 they are (0, -1) and (1, 0).
    // The second component moves along z.
    const glm::vec2 f{-std::sin(cam.yaw), -std::cos(cam.yaw)}, r{std::cos(cam.yaw), -std::sin(cam.yaw)};
    glm::vec2 dir{0.0f};
    if (down(in, Key::W) || down(in, Key::Up)) dir += f;
    if (down(in, Key::S) || down(in, Key::Down)) dir -= f;
    if (down(in, Key::A) || down(in, Key::Left)) dir -= r;
    if (down(in, Key::D) || down(in, Key::Right)) dir += r;
    // Panning scales with the zoom, so the view crosses the screen at a similar pace near and far:
    // at zoom 28 the target moves 25.2 tiles per unit of dt.
    cam.tx += dir.x * cam.zoom * PAN_SPEED * dt;
    cam.tz += dir.y * cam.zoom * PAN_SPEED * dt;
    if (down(in, Key::Q)) cam.yaw -= TURN_SPEED * dt;
    if (down(in, Key::E)) cam.yaw += TURN_SPEED * dt;
  }
  if (in.wheel_y != 0.0f && !over_panel)
    cam.zoom = std::clamp(cam.zoom * (in.wheel_y > 0.0f ? ZOOM_IN : ZOOM_OUT), ZOOM_MIN, ZOOM_MAX);
  const bool middle = mouse_down(in, MouseButton::Middle), right = mouse_down(in, MouseButton::Right);
  if (middle || right) {
    const glm::vec2 now_at{in.mouse_x, in.mouse_y};
    // The first frame of a drag only records the pointer; without an earlier position there is no
    // movement to apply, and the view does not jump.
    if (m.view_drag) {
      const glm::vec2 last{m.view_drag->first, m.view_drag->second};
      if (middle) {
        cam.yaw += (now_at.x - last.x) * DRAG_YAW;
        cam.pitch = std::clamp(cam.pitch + (now_at.y - last.y) * DRAG_PITCH, PITCH_MIN, PITCH_MAX);
      } else {
        const glm::vec2 window{in.width, in.height};
        // Both points are taken with the same camera, before it moves. Shifting the target back by
        // their difference makes the ground follow the pointer. With both buttons down, the middle
        // one wins and the view turns instead.
        const glm::vec2 moved = ground_point(cam, now_at, window) - ground_point(cam, last, window);
        cam.tx -= moved.x;
        cam.tz -= moved.y;
      }
    }
    m.view_drag = std::pair{now_at.x, now_at.y};
  } else {
    m.view_drag.reset();
  }
  cam.tx = std::clamp(cam.tx, 0.0f, static_cast<float>(m.game.map.w));
  cam.tz = std::clamp(cam.tz, 0.0f, static_cast<float>(m.game.map.h));
  ease_cam_view(cam, std::max(dt, 0.0f));
}

namespace {

void press(MapEdit& m, EditTile tile) {
  // Taken before the press changes anything and once per press, so a whole brush stroke is undone
  // in one step.
  push_undo(m);
  const MapToolCategory c = m.category;
  const bool brush_tool = c == MapToolCategory::Terrain || c == MapToolCategory::Rooms;
  if (c == MapToolCategory::Zones || (brush_tool && m.rect)) {
    m.drag_start = tile;
  } else if (brush_tool && m.fill) {
    fill_area(m, tile.first, tile.second);
  } else if (brush_tool) {
    // Nothing is painted here: the flag lets stroke paint, starting in this same frame.
    m.painted = true;
  } else {
    place_at(m, tile.first, tile.second);
    // With a brush of 1, brush_tiles gives the pressed tile and its mirror images, so each image
    // gets the same object. The pressed tile is skipped because it has just been placed.
    if (m.mirror != 0 && m.brush == 1)
      for (const EditTile& t : brush_tiles(m, tile.first, tile.second))
        if (t != tile) place_at(m, t.first, t.second);
  }
}

void stroke(MapEdit& m, MissionDoc& mission, EditTile tile, bool held, bool released) {
  const bool zones = m.category == MapToolCategory::Zones;
  // Index 2 of ZONE_SHAPES is "tiles", the one shape that grows while the button is held; the
  // others wait for the release.
  const bool tiles_shape = m.zone_shape == 2;
  if (zones && tiles_shape && held && m.drag_start) {
    if (m.zone_erase) erase_zone_tiles(m, mission.zones, tile.first, tile.second);
    else add_zone(m, mission, tile.first, tile.second, tile.first, tile.second);
  }
  // A brush click whose release came in the same frame still paints its tile.
  if (m.painted && (held || released))
    for (const EditTile& t : brush_tiles(m, tile.first, tile.second)) paint_tile(m, t.first, t.second);
  if (released && m.drag_start) {
    if (zones) {
      if (tiles_shape && m.zone_erase) erase_zone_tiles(m, mission.zones, tile.first, tile.second);
      else add_zone(m, mission, m.drag_start->first, m.drag_start->second, tile.first, tile.second);
    } else {
      // brush_tiles takes the rectangle from m.drag_start, which is why map_pointer_step resets it
      // only after stroke has run.
      for (const EditTile& t : brush_tiles(m, tile.first, tile.second)) paint_tile(m, t.first, t.second);
    }
  }
}

}  // namespace

void map_pointer_step(MapEdit& m, MissionDoc& mission, UiState& ui, std::optional<EditTile> tile) {
  if (tile) {
    if (ui.clicked) {
      press(m, *tile);
      // The click is used up here so that the side panel, which runs later in the same frame, does
      // not take it too.
      ui.clicked = false;
    }
    stroke(m, mission, *tile, ui.held, ui.released);
  }
  // A stroke ends with the button, also away from the map (a drag released there
  // applies nothing).
  if (!ui.held && (m.painted || m.drag_start)) {
    // Rooms are recounted once at the end of a stroke rather than after each painted tile.
    recount_rooms(m.game);
    m.painted = false;
    m.drag_start.reset();
  }
}

namespace {

// The part of the ground the window may show, in tile units: the box around where the
// rays through its corners meet the floor, a tile wider on each side for the marks'
// widths. A corner looking at or above the horizon sees the ground without end.
struct GroundView {
  float x0, y0, x1, y1;
  // The two corners may come in any order, and a box that merely touches the view's edge counts as
  // meeting it.
  bool meets(float ax, float ay, float bx, float by) const {
    return std::max(ax, bx) >= x0 && std::min(ax, bx) <= x1 && std::max(ay, by) >= y0 && std::min(ay, by) <= y1;
  }
};

GroundView ground_view(const Cam& cam, glm::vec2 window) {
  constexpr float FAR = std::numeric_limits<float>::infinity();
  // Starts as an inside-out box, so the first corner sets all four sides.
  GroundView v{FAR, FAR, -FAR, -FAR};
  for (const glm::vec2 corner : {glm::vec2{0.0f, 0.0f}, glm::vec2{window.x, 0.0f}, glm::vec2{0.0f, window.y}, window}) {
    const Ray ray = screen_ray(cam, corner, window);
    // One corner that misses the ground makes the view boundless, and then nothing is left out.
    // The negated test also catches a direction that is not a number.
    if (!(ray.dir.y < -0.001f)) return {-FAR, -FAR, FAR, FAR};
    const float t = -ray.origin.y / ray.dir.y;
    const float x = ray.origin.x + ray.dir.x * t, z = ray.origin.z + ray.dir.z * t;
    v = {std::min(v.x0, x - 1.0f), std::min(v.y0, z - 1.0f), std::max(v.x1, x + 1.0f), std::max(v.y1, z + 1.0f)};
  }
  return v;
}

// The 32 steps around a circle of radius 1, the first point again at the end: a window
// full of circle zones once spent most of its marks' time on their sines.
const std::array<glm::vec2, 33>& unit_circle() {
  static const std::array<glm::vec2, 33> points = [] {
    std::array<glm::vec2, 33> p{};
    for (std::size_t k = 0; k < p.size(); ++k) {
      // The remainder makes step 32 use angle 0 again, so the last point equals the first exactly
      // and rounding leaves no gap in the circle.
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k % 32) / 32.0f;
      p[k] = {std::cos(a), std::sin(a)};
    }
    return p;
  }();
  return points;
}

}  // namespace

void zone_marks(const MapEdit& m, const MissionDoc& mission, double now, glm::vec2 window, EditorOverlay& overlay) {
  // A mission may hold tens of thousands of zones: only those reaching the window are
  // drawn, and of a tile list only its tiles there.
  const GroundView view = ground_view(m.camera, window);
  for (std::size_t i = 0; i < mission.zones.size(); ++i) {
    const ZoneDoc& z = mission.zones[i];
    const bool selected = i == m.selected_zone && m.category == MapToolCategory::Zones;
    // The selected zone pulses, its opacity swinging between 0.2 and 1.0.
    const Color colour = selected ? Color{1.0f, 0.85f, 0.3f, 0.6f + 0.4f * std::sin(3.0f * static_cast<float>(now))}
                                  : Color{0.4f, 0.85f, 1.0f, 0.7f};
    const auto line = [&](glm::vec3 a, glm::vec3 b, float width) { overlay.lines.push_back({a, b, width, colour}); };
    const auto box = [&](std::uint64_t x, std::uint64_t y) {
      const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (view.meets(fx, fy, fx + 1.0f, fy + 1.0f))
        overlay.boxes.push_back({{fx + 0.5f, 0.08f, fy + 0.5f}, {0.9f, 0.02f, 0.9f}, {colour.r, colour.g, colour.b, 0.35f}});
    };
    if (z.shape == "circle") {
      const ZonePoint at = z.at.value_or(ZonePoint{0.0f, 0.0f});
      // Zone positions name tiles, so half a tile is added to reach the centre. A circle without a
      // radius is drawn with 2.
      const float r = z.radius.value_or(2.0f), cx = at.first + 0.5f, cz = at.second + 0.5f;
      if (!view.meets(cx - std::abs(r), cz - std::abs(r), cx + std::abs(r), cz + std::abs(r))) continue;
      const std::array<glm::vec2, 33>& unit = unit_circle();
      for (std::size_t k = 0; k < 32; ++k)
        line({cx + r * unit[k].x, 0.08f, cz + r * unit[k].y}, {cx + r * unit[k + 1].x, 0.08f, cz + r * unit[k + 1].y},
             0.08f);
    } else if (z.shape == "rect") {
      if (!z.from || !z.to) continue;
      // The far side gets one more tile so that the last one lies inside the frame: from 3 to 5 is
      // drawn from 3 to 6.
      const float x0 = std::min(z.from->first, z.to->first), x1 = std::max(z.from->first, z.to->first) + 1.0f;
      const float y0 = std::min(z.from->second, z.to->second), y1 = std::max(z.from->second, z.to->second) + 1.0f;
      if (!view.meets(x0, y0, x1, y1)) continue;
      const glm::vec3 c[4] = {{x0, 0.08f, y0}, {x1, 0.08f, y0}, {x1, 0.08f, y1}, {x0, 0.08f, y1}};
      for (int k = 0; k < 4; ++k) line(c[k], c[(k + 1) % 4], 0.08f);
    } else if (z.shape == "line") {
      if (!z.from || !z.to) continue;
      const glm::vec2 a{z.from->first + 0.5f, z.from->second + 0.5f}, b{z.to->first + 0.5f, z.to->second + 0.5f};
      if (!view.meets(a.x, a.y, b.x, b.y)) continue;
      line({a.x, 0.13f, a.y}, {b.x, 0.13f, b.y}, 0.14f);
    } else if (z.shape == "tiles") {
      if (!z.tiles) continue;
      for (const auto& [x, y] : *z.tiles)
        if (in_map(x, y)) box(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y));
    } else {
      const std::uint64_t w = MAP_SIZE.w;
      // A tile index counts row by row: with a width of 64, index 130 is x = 2, y = 2.
      for (const std::uint64_t idx : zone_tiles(z)) box(idx % w, idx / w);
    }
  }
}

void store_painted_map(MapEdit& m, MissionDoc& mission) {
  Game& g = m.game;
  g.state = STATE_PLAYING;
  g.time = 0.0f;
  g.messages.clear();
  // Rooms, torches and fog are brought up to date on the edited world itself before it is written
  // as text, since the stored map is exactly what game_to_json sees at the end.
  recount_rooms(g);
  refresh_torches(g);
  reset_fog(g);
  mission.size = {g.map.w, g.map.h};
  mission.map = MapDoc{MapDoc::Kind::Fixed, game_to_json(g)};
}

void map_page(EditorState& state, const Input& in, const UiFont& font, RenderCache& cache, const TextureSet& textures,
              std::uint64_t n, float dt, double now) {
  VT_CHECK(state.map && n < state.doc.missions.size());
  MapEdit& m = *state.map;
  MissionDoc& mission = state.doc.missions[n];
  UiState& ui = state.ui;
  const float s = static_cast<float>(ui_scale());
  const float panel = MAP_PANEL_WIDTH_S * s;
  // An open dropdown list counts as panel wherever the pointer is, because the list may hang over
  // the map and its clicks must not paint.
  const bool over_panel = ui.pointer.x < panel || ui.pointer.y < MAP_STRIP_HEIGHT_S * s || ui.popup_items.has_value();

  // had_focus keeps typed letters out of the camera keys, and likewise keeps Ctrl+Z and Ctrl+Y in
  // a text field from undoing the map.
  move_map_camera(m, in, over_panel, ui.had_focus, dt);
  if (!ui.had_focus && ui.ctrl) {
    if (key_pressed(in, Key::Z)) undo_map(m);
    if (key_pressed(in, Key::Y)) redo_map(m);
  }

  // A press aims where the button went down: a slow frame may end with the pointer
  // elsewhere, or with the button already up again.
  const ButtonPress at = press_point(in, MouseButton::Left);
  std::optional<EditTile> tile;
  if (!over_panel)
    if (const auto pick = pick_tile(m.camera, m.game.map, {at.x, at.y}, {in.width, in.height});
        pick && in_map(pick->x, pick->z))
      tile = EditTile{pick->x, pick->z};
  // Called without a tile as well, so that a button released over the panel still ends the stroke.
  map_pointer_step(m, mission, ui, tile);

  EditorOverlay overlay;
  if (tile) {
    overlay.hover = true;
    overlay.hover_x = tile->first;
    overlay.hover_y = tile->second;
  }
  // The rectangle is previewed for brush drags and for rectangular zones (shape 0); the other zone
  // shapes have no such outline.
  if (ui.held && m.drag_start && tile && (m.category != MapToolCategory::Zones || m.zone_shape == 0)) {
    overlay.rect = true;
    overlay.rect_x0 = m.drag_start->first;
    overlay.rect_y0 = m.drag_start->second;
    overlay.rect_x1 = tile->first;
    overlay.rect_y1 = tile->second;
  }
  overlay.highlight = m.category == MapToolCategory::Terrain;
  zone_marks(m, mission, now, {in.width, in.height}, overlay);
  draw_world_3d(cache, m.game, textures, m.camera, now, overlay);

  begin_ui_pass();
  const bool done = map_side_panel(m, ui, font, mission, panel);
  if (m.drag_start && tile && m.category == MapToolCategory::Zones)
    draw_text(font, "(" + std::to_string(m.drag_start->first) + "," + std::to_string(m.drag_start->second) + ") - (" +
                  std::to_string(tile->first) + "," + std::to_string(tile->second) + ")",
              ui.pointer.x + 24 * s, ui.pointer.y + 16 * s, s, ED_GOLD);
  if (tile)
    draw_text(font, std::to_string(tile->first) + ", " + std::to_string(tile->second), static_cast<float>(ui.screen.w) - 120 * s,
              static_cast<float>(ui.screen.h) - 24 * s, s, ED_GREY);
  if (done) {
    store_painted_map(m, mission);
    // n was passed by value, so it stays valid while the page it came from is replaced.
    state.page = editor_page::Mission{n};
  }
}

}  // namespace vt
