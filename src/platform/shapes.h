#pragma once
// Immediate-mode shapes, queued into the current batch and drawn with the
// current camera and material. 2D shapes lie in the plane z = 0; coordinates are
// in the units of the current camera (logical window units by default).
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/batch.h"
#include "platform/camera.h"
#include "platform/gl_texture.h"
#include "platform/render_target.h"

namespace vt {

void draw_rect(float x, float y, float w, float h, Color color);
// A frame of the given thickness inside the rectangle.
void draw_rect_lines(float x, float y, float w, float h, float thickness, Color color);
void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color);
void draw_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color);
void draw_circle(float x, float y, float radius, Color color);

struct TextureParams {
  ScreenRect source;  // in texture pixels; a width or height of 0 means the whole texture
  bool flip_x = false;
  bool flip_y = false;
  float rotation = 0.0f;  // radians about the destination's centre, from +x towards +y
};
// The corners of `dest` turned by `rotation` (as TextureParams::rotation) about its
// centre: top-left, top-right, bottom-right, bottom-left before the turn.
std::array<glm::vec2, 4> turned_corners(ScreenRect dest, float rotation);
void draw_texture(const Texture& texture, ScreenRect dest, Color tint = WHITE, const TextureParams& params = {});
// A render target's picture at (x, y), each of its pixels `scale` by `scale`
// destination units, the right way up.
void draw_render_target(const RenderTarget& target, float x, float y, int scale);

// Lines one pixel wide.
void draw_line_3d(glm::vec3 a, glm::vec3 b, Color color);
// A solid box of full size `size` around `center`; each face shows the whole texture.
void draw_box(glm::vec3 center, glm::vec3 size, Color color, const Texture* texture = nullptr);
// A sphere of as many triangles as its size on screen with the current camera
// needs: a few pixels across, it takes a fraction of a large one's.
void draw_sphere(glm::vec3 center, float radius, Color color);
// A horizontal plane of size (x, z) around `center`, facing up.
void draw_plane(glm::vec3 center, glm::vec2 size, Color color, const Texture* texture = nullptr);

}  // namespace vt
