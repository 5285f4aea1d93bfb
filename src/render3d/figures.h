#pragma once
// The flat figures of the 3D frame, the pencil of the renderer: lines that face
// the camera, horizontal discs and upright convex polygons. Every vertex has uv
// (0, 0), the normal straight up and one colour for the whole figure; they are
// drawn untextured under whatever material and camera are current.
#include <array>
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/batch.h"
#include "render3d/mesh_batch.h"

namespace vt {

// A batch stays below this many vertices when discs are pushed into it.
inline constexpr std::uint32_t DISC_BATCH_LIMIT = 59999;

// A quad `width` wide along a..b, turned about the segment to face CAMERA_DIR.
// A line running along the camera direction collapses to nothing.
void draw_line_quad(glm::vec3 a, glm::vec3 b, float width, Color colour);
// Its four corners for the camera direction `dir`: a - o, a + o, b + o, b - o.
std::array<glm::vec3, 4> line_quad_corners(glm::vec3 a, glm::vec3 b, float width, glm::vec3 dir);

// A horizontal circle of `segments` line quads around `centre` at its height:
// segment k runs from the angle 2 pi k / segments to 2 pi (k + 1) / segments.
void draw_ring(glm::vec3 centre, float radius, float width, Color colour, int segments = 32);

// A horizontal disc of n rim points (n >= 4) at the centre's height.
void draw_disc(glm::vec3 centre, float radius, Color colour, std::uint32_t n);
// The same disc appended to a batch; nothing when the batch would pass DISC_BATCH_LIMIT.
void push_disc(MeshBatch& batch, glm::vec3 centre, float radius, Color colour, std::uint32_t n);

// An upright convex polygon: point (u, v) stands at origin + u * axis + (0, v, 0).
// Triangles fan out from the first point.
void draw_polygon_fan(glm::vec3 origin, glm::vec3 axis, std::span<const glm::vec2> points, ColorBytes colour);
MeshBatch polygon_fan_batch(glm::vec3 origin, glm::vec3 axis, std::span<const glm::vec2> points, ColorBytes colour);

}  // namespace vt
