#pragma once
// Off-screen destinations: a colour texture and a depth buffer. Drawing with a
// camera whose view has y downwards leaves the picture upside down in the
// texture, so targets are drawn back flipped (draw_render_target does that).
#include <cstdint>

#include "platform/gl_texture.h"

namespace vt {

struct RenderTarget {
  std::uint32_t framebuffer = 0;
  std::uint32_t depth_buffer = 0;
  Texture texture;
};

RenderTarget create_render_target(int width, int height);
void destroy_render_target(RenderTarget& target);

}  // namespace vt
