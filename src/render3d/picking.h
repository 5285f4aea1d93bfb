#pragma once
// What lies under a point of the window: the camera ray through it, the tile it
// hits and the unit drawn nearest to it. They use the 3D frame's own orbit
// camera, so what is picked is what is drawn. Points and the window size are in
// logical window units (pixels divided by the display's scale); each function is
// pure in its arguments.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render3d/cam.h"

namespace vt {

struct Ent;
struct Map;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 dir{0.0f, -1.0f, 0.0f};  // unit length
};

struct TilePick {
  std::int32_t x = 0, z = 0;  // z is the map's y
  glm::vec3 hit{0.0f};        // world x, height, world z
};

// The orthographic ray through window point p of a window of size `window`.
Ray screen_ray(const Cam& cam, glm::vec2 p, glm::vec2 window);

// Marches the ray from height 1.25 down to the floor in steps of 0.03: the first
// solid block or unexplored cover met below 0.95 wins, else the floor tile where
// the ray reaches height 0; nothing off the map or for a ray not pointing down.
std::optional<TilePick> pick_tile(const Cam& cam, const Map& map, glm::vec2 p, glm::vec2 window);

// The living unit not in the hand whose drawn position (at height 0.3) lies
// nearest to p on screen, within 0.4 tiles (at least 10 units); the first of
// equals. Returns its index in `units`.
std::optional<std::size_t> pick_unit(std::span<const Ent> units, const Cam& cam, glm::vec2 p, glm::vec2 window);

// Where a world point lands in the window (for probes and labels).
glm::vec2 project_to_window(const Cam& cam, glm::vec3 world, glm::vec2 window);

}  // namespace vt
