/*
 * Turns a window point into a camera ray and marches it over the tile grid to find a tile, or
 * projects units into the window to find the nearest one. screen_ray works out the camera's axes
 * by hand while the projection goes through orbit_camera and camera_matrix, so the two must stay
 * in step. Both raise the window size to at least 1 first, which keeps their divisions defined.
 */
#include "render3d/picking.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "base/num.h"
#include "game/units.h"
#include "map/map.h"

namespace vt {

namespace {

constexpr float MARCH_TOP = 1.25f;   // above the tallest block
constexpr float MARCH_STEP = 0.03f;  // the tolerance of a hit on a block's side
constexpr float BLOCK_TOP = 0.95f;   // rock tops and the unexplored cover
constexpr float UNIT_PICK_HEIGHT = 0.3f;

// The visible height: a portrait window keeps `zoom` tiles across.
float visible_height(const Cam& cam, float w, float h) { return h > w ? cam.zoom * h / w : cam.zoom; }

glm::vec2 raised(glm::vec2 window) { return {std::max(window.x, 1.0f), std::max(window.y, 1.0f)}; }

std::int32_t floor_tile(float v) { return sat_cast<std::int32_t>(std::floor(v)); }

// A block face or the black cover over ground never seen.
bool stops_ray(const Map& map, std::int32_t x, std::int32_t z) {
  const std::size_t i = tile_index(x, z);
  if (i >= map.t.size()) return false;
  if (kind_in(SOLID_KINDS, map.t[i].k)) return true;
  // An index past the end of either array counts as explored and as not visible, so it does not
  // stop the ray.
  const bool unexplored = i < map.explored.size() && map.explored[i] == 0;
  const bool visible = i < map.visible.size() && map.visible[i] != 0;
  return unexplored && !visible;
}

glm::mat4 view_proj_for(const Cam& cam, glm::vec2 win) {
  return camera_matrix(orbit_camera(cam, win.x, win.y), win.x / win.y);
}

glm::vec2 to_window(const glm::mat4& view_proj, glm::vec3 world, glm::vec2 win) {
  const glm::vec4 clip = view_proj * glm::vec4(world, 1.0f);
  return {win.x * (clip.x / clip.w + 1.0f) / 2.0f, win.y * (1.0f - clip.y / clip.w) / 2.0f};
}

}  // namespace

Ray screen_ray(const Cam& cam, glm::vec2 p, glm::vec2 window) {
  const glm::vec2 win = raised(window);
  const float sp = std::sin(cam.pitch), cp = std::cos(cam.pitch);
  const float sy = std::sin(cam.yaw), cy = std::cos(cam.yaw);
  const glm::vec3 pos{cam.view_x + CAM_DISTANCE * cp * sy, CAM_DISTANCE * sp, cam.view_z + CAM_DISTANCE * cp * cy};
  const glm::vec3 f{-cp * sy, -sp, -cp * cy};
  const glm::vec3 r = glm::normalize(glm::cross(f, glm::vec3{0.0f, 1.0f, 0.0f}));
  const glm::vec3 u = glm::cross(r, f);
  const float fov = visible_height(cam, win.x, win.y);
  // With zoom 12 in an 800 by 600 window the right edge gives 1 * 6 * 800/600 = 8 tiles from the
  // centre, so 16 tiles fit across.
  const float h = (2.0f * p.x / win.x - 1.0f) * (fov / 2.0f) * (win.x / win.y);
  const float v = (1.0f - 2.0f * p.y / win.y) * (fov / 2.0f);
  return Ray{pos + h * r + v * u, f};
}

std::optional<TilePick> pick_tile(const Cam& cam, const Map& map, glm::vec2 p, glm::vec2 window) {
  const Ray ray = screen_ray(cam, p, window);
  // Written as a negation so that NaN is refused too; the bound also keeps the divisions below
  // away from zero.
  if (!(ray.dir.y < -0.001f)) return std::nullopt;
  const float t0 = (ray.origin.y - MARCH_TOP) / -ray.dir.y;
  // t0 and t1 are the ray lengths to height 1.25 and to the floor. Straight down they lie 1.25
  // apart, which makes 42 samples.
  const float t1 = ray.origin.y / -ray.dir.y;
  for (int k = 0;; ++k) {
    const float t = t0 + MARCH_STEP * static_cast<float>(k);
    if (!(t <= t1)) break;
    const glm::vec3 q = ray.origin + ray.dir * t;
    const std::int32_t x = floor_tile(q.x), z = floor_tile(q.z);
    if (q.y <= BLOCK_TOP && in_map(x, z) && stops_ray(map, x, z)) return TilePick{x, z, q};
  }
  const glm::vec3 q = ray.origin + ray.dir * t1;
  const std::int32_t x = floor_tile(q.x), z = floor_tile(q.z);
  if (!in_map(x, z)) return std::nullopt;
  return TilePick{x, z, q};
}

glm::vec2 project_to_window(const Cam& cam, glm::vec3 world, glm::vec2 window) {
  const glm::vec2 win = raised(window);
  return to_window(view_proj_for(cam, win), world, win);
}

std::optional<std::size_t> pick_unit(std::span<const Ent> units, const Cam& cam, glm::vec2 p, glm::vec2 window) {
  const glm::vec2 win = raised(window);
  const glm::mat4 view_proj = view_proj_for(cam, win);
  // The reach is the starting best, so a unit outside it can't win. A 600 unit high window showing
  // 12 tiles has 50 units a tile and a reach of 20; at 40 tiles it would be 6 and is raised to 10.
  float best = std::max(win.y / visible_height(cam, win.x, win.y) * 0.4f, 10.0f);
  std::optional<std::size_t> pick;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Ent& u = units[i];
    if (!u.alive || u.held) continue;
    const glm::vec2 s = to_window(view_proj, {u.spawn_pos.first, UNIT_PICK_HEIGHT, u.spawn_pos.second}, win);
    const float e = glm::length(s - p);
    if (e < best) {
      best = e;
      pick = i;
    }
  }
  return pick;
}

}  // namespace vt
