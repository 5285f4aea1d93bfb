/*
 * Sets up the interface's drawing space and, with the pixel look on, brings its small picture to
 * the window. begin_ui_pass points the camera at a cached target, and end_ui_pass copies that
 * target into a larger one and then to the window. The targets and the material last across frames
 * on their thread until release_ui_pass drops them, which needs the GL context still alive.
 */
#include "ui/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/num.h"
#include "platform/draw.h"
#include "platform/os.h"
#include "platform/shapes.h"
#include "ui/blit_shader.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

struct SizedTarget {
  RenderTarget target;
  std::uint32_t w = 0, h = 0;
};

// Per-thread like the other interface values. They hold GL names only and are
// released explicitly: at thread exit the context is already gone.
thread_local bool UI_PASS_ACTIVE = false;
thread_local std::optional<Material> BLIT_MATERIAL;
thread_local std::optional<SizedTarget> UI_TARGET;
thread_local std::optional<SizedTarget> UPSCALE_TARGET;

// Reuses the cached target while its size holds.
SizedTarget& sized_target(std::optional<SizedTarget>& slot, std::uint32_t w, std::uint32_t h, TextureFilter filter) {
  // Only a change of size costs a new target; the old one is destroyed first, since overwriting
  // the slot would lose its GL names.
  if (!slot || slot->w != w || slot->h != h) {
    if (slot) destroy_render_target(slot->target);
    RenderTarget rt = create_render_target(static_cast<int>(w), static_cast<int>(h));
    set_texture_filter(rt.texture, filter);
    slot = SizedTarget{rt, w, h};
  }
  return *slot;
}

// Made on first use and kept. Without it the pass cannot be shown, so a failure ends the program
// with a message.
const Material& blit_material() {
  if (!BLIT_MATERIAL) {
    // Blending is off so that the copy replaces the pixels of the larger target instead of mixing
    // with them.
    PipelineState pipeline{.depth_test = DepthTest::Always, .depth_write = false, .alpha_blend = false};
    auto made = create_material(OPAQUE_VERTEX_SOURCE, OPAQUE_FRAGMENT_SOURCE, pipeline);
    if (!made) {
      os::stderr_line("Vellorinthas: opaque material: " + made.error());
      std::exit(1);
    }
    BLIT_MATERIAL = *made;
  }
  return *BLIT_MATERIAL;
}

}  // namespace

void begin_ui_pass() {
  const UiWindow window = ui_window();
  const UiSize screen = virtual_screen_for(window, ui_pixel_factor_for(window, PIXEL_ROWS));
  const ScreenRect view{0.0f, 0.0f, static_cast<float>(screen.w), static_cast<float>(screen.h)};
  // Without the pixel look, drawing goes straight to the window and the pass is never marked
  // active, so end_ui_pass has nothing to present.
  if (PIXEL_ROWS == 0) {
    set_camera(Camera2D{view});
    return;
  }
  // A window of no size still gets a target of one pixel, which also keeps the division by its
  // height in end_ui_pass valid.
  SizedTarget& ui = sized_target(UI_TARGET, std::max(screen.w, 1u), std::max(screen.h, 1u), TextureFilter::Nearest);
  set_camera(Camera2D{view}, &ui.target);
  if (!UI_PASS_ACTIVE) clear({0.0f, 0.0f, 0.0f, 0.0f});
  UI_PASS_ACTIVE = true;
}

void end_ui_pass() {
  const bool was_active = UI_PASS_ACTIVE;
  // Reset before the early return, so that the next frame clears its target whichever way this one
  // ends.
  UI_PASS_ACTIVE = false;
  if (!was_active || PIXEL_ROWS == 0 || !UI_TARGET) {
    set_default_camera();
    return;
  }
  const UiWindow window = ui_window();
  const std::uint32_t tw = UI_TARGET->w, th = UI_TARGET->h;
  // Rounded up, so the smooth step shrinks or keeps the height: 360 rows in a window of 1000 give
  // k = 3, and 1080 rows are then fitted to 1000.
  const auto k = std::max(
      sat_cast<std::uint32_t>(std::ceil(static_cast<float>(window.pixel_height) / static_cast<float>(th))), 1u);
  const std::uint32_t w2 = tw * k, h2 = th * k;
  SizedTarget& up = sized_target(UPSCALE_TARGET, w2, h2, TextureFilter::Linear);
  const auto fw2 = static_cast<float>(w2), fh2 = static_cast<float>(h2);
  set_camera(Camera2D{ScreenRect{0.0f, 0.0f, fw2, fh2}}, &up.target);
  clear({0.0f, 0.0f, 0.0f, 1.0f});
  use_material(blit_material());
  // Render-target rows run bottom-up: both blits flip to show the picture upright.
  draw_texture(UI_TARGET->target.texture, ScreenRect{0.0f, 0.0f, fw2, fh2}, WHITE, TextureParams{.source = {}, .flip_y = true});
  // The second copy goes to the window with the default material, so both material and camera are
  // switched back before it.
  use_default_material();
  set_default_camera();
  draw_texture(up.target.texture, ScreenRect{0.0f, 0.0f, window.width, window.height}, WHITE,
               TextureParams{.source = {}, .flip_y = true});
}

void release_ui_pass() {
  UI_PASS_ACTIVE = false;
  if (UI_TARGET) destroy_render_target(UI_TARGET->target);
  if (UPSCALE_TARGET) destroy_render_target(UPSCALE_TARGET->target);
  if (BLIT_MATERIAL) destroy_material(*BLIT_MATERIAL);
  // Emptied slots make a later pass create everything anew rather than use destroyed names.
  UI_TARGET.reset();
  UPSCALE_TARGET.reset();
  BLIT_MATERIAL.reset();
}

}  // namespace vt
