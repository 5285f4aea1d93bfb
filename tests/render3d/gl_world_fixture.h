#pragma once
// What the GL tests of the 3D view share: a hidden window of a given size with the
// painted textures and the renderer's cache, opened once per suite.
#include <expected>
#include <string>

#include "../platform/gl_test_window.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "ui/ui_pass.h"

namespace vt::testing {

struct GlWorld {
  TextureSet textures;
  RenderCache cache;
};

inline std::expected<void, std::string> open_gl_world(GlWorld& world, const char* title, int width, int height) {
  if (auto opened = open_test_window(title, width, height); !opened) return opened;
  world.textures = make_texture_set();
  auto cache = make_render_cache();
  if (!cache) return std::unexpected(cache.error());
  world.cache = std::move(*cache);
  return {};
}

inline void close_gl_world(GlWorld& world) {
  release_ui_pass();
  release_render_cache(world.cache);
  destroy_texture_set(world.textures);
  close_window();
}

}  // namespace vt::testing
