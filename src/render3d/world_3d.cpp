/*
 * Runs one frame of the 3D view: it brings the chunk meshes up to date, chooses the destination,
 * sets the lights, draws the passes and then switches to the interface pass for the labels. With
 * the pixel look the scene goes into a small target held in the cache, which is then enlarged over
 * the window; without it the scene goes straight to the window's destination. The order of the
 * passes matters, since a material is set for a group of passes and stays in force until the next
 * change.
 */
#include "render3d/world_3d.h"

#include <algorithm>
#include <cmath>

#include "platform/draw.h"
#include "platform/shapes.h"
#include "render3d/chunk_cache.h"
#include "render3d/editor_overlay.h"
#include "render3d/frame_passes.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "render3d/wall_plans.h"
#include "render3d/world_target.h"
#include "ui/draw_log.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

// Makes the world target (or the window) the destination of the 3D passes.
// Returns the target's size when the pixel look draws into it.
std::optional<WorldTargetSize> choose_destination(RenderCache& cache, const Camera3D& camera, float window_w,
                                                  const RenderTarget* window_target) {
  // No size means that this frame does without the pixel look, so a target left from before is
  // released.
  const auto size = world_target_size(window_w, ui_pixel_factor(), PIXEL_ROWS, cache.pixel_rows);
  if (!size) {
    release_world_target(cache);
    set_camera(camera, window_target);
    return std::nullopt;
  }
  // The target is rebuilt only when its size changes. Nearest filtering keeps each world pixel a
  // hard-edged block when it is enlarged.
  if (!cache.world_target || cache.target_w != size->w || cache.target_h != size->h) {
    release_world_target(cache);
    cache.world_target = create_render_target(static_cast<int>(size->w), static_cast<int>(size->h));
    set_texture_filter(cache.world_target->texture, TextureFilter::Nearest);
    cache.target_w = size->w;
    cache.target_h = size->h;
  }
  set_camera(camera, &*cache.world_target);
  clear({WORLD_CLEAR_R, WORLD_CLEAR_G, WORLD_CLEAR_B, 1.0f});
  return size;
}

}  // namespace

FrameView make_frame_view(const Cam& cam, double time, float window_w, float window_h) {
  FrameView v;
  v.cam = cam;
  v.time = time;
  v.t = static_cast<float>(time);
  v.pulse = std::sin(3.0f * v.t);
  v.sy = std::sin(cam.yaw);
  v.cy = std::cos(cam.yaw);
  v.right = {v.cy, 0.0f, -v.sy};
  v.dir = camera_dir(cam);
  // At least 1 in both directions, so a window of zero height cannot cause a division by zero in
  // the aspect ratio.
  v.screen_w = std::max(window_w, 1.0f);
  v.screen_h = std::max(window_h, 1.0f);
  v.view_proj = camera_matrix(orbit_camera(cam, v.screen_w, v.screen_h), v.screen_w / v.screen_h);
  return v;
}

void draw_world_3d(RenderCache& cache, const Game& game, const TextureSet& textures, const Cam& cam, double time,
                   const PointerOverlay& overlay, const RenderTarget* window_target,
                   const std::function<void()>& extras) {
  const UiWindow window = ui_window();
  const FrameView view = make_frame_view(cam, time, window.width, window.height);
  const Camera3D camera = orbit_camera(cam, view.screen_w, view.screen_h);
  const ChunkViewport chunk_view{view.view_proj, view.screen_w, view.screen_h};
  // Set before the early return, so it is also current in a frame that only records labels.
  CAMERA_DIR = view.dir;
  // A log that records without drawing reads only the labels; the passes under them
  // would cost the most of the frame and show nothing.
  if (!ui_drawing()) {
    draw_screen_labels(game, textures, view);
    return;
  }

  update_chunk_cache(cache.chunks, game, chunk_view);
  upload_chunk_meshes(cache.chunks);
  const auto target = choose_destination(cache, camera, view.screen_w, window_target);

  std::vector<PointLight> lights = gather_point_lights(game, view);
  // The limit keeps the front of the list; lights beyond it reach neither terrain nor units.
  if (lights.size() > cache.max_lights) lights.resize(cache.max_lights);
  // Both lit materials get the same lights, because the billboards switch between them and
  // neighbouring units would otherwise be shaded differently.
  set_lit_uniforms(cache.lit, lights, time);
  set_lit_uniforms(cache.solid_lit, lights, time);

  draw_chunk_terrain(cache.chunks, cache.lit, cache.solid_lit, textures.terrain_atlas, chunk_view, lights);
  draw_unit_billboards(cache, game, textures, view);

  use_default_material();
  draw_landmarks(game, view);
  draw_tower_models(game, view);
  draw_props(game, textures, view);
  draw_particles_early(game, view);
  draw_fading_marks(game, view);
  draw_traps_and_doors(game, view);
  draw_boulders(game, view);

  use_material(cache.glow);
  draw_chunk_overlays(cache.chunks, cache.glow, cache.outlines, chunk_view);
  draw_torch_flames(game, view);
  draw_unit_shadows_and_rings(game, view);
  draw_map_markers(cache, game, overlay, view);
  draw_scorch_marks(game, view);
  draw_core_spirits(game, view);
  draw_portal_vortices(game, view);
  draw_gate_glow(game, view);
  draw_tower_tops(game, view);
  draw_unit_auras(game, view);
  draw_room_activity(game, view);
  draw_effects(game, view);
  draw_trap_glows(game, view);
  draw_particles_late(game, view);
  draw_weather(game, view);
  use_default_material();
  // This still comes before the interface pass, so with the pixel look the extras and the wall
  // plans are part of the enlarged picture.
  if (extras) extras();
  draw_wall_plans(game, time);

  begin_ui_pass();
  if (target && cache.world_target) {
    // One world pixel covers k x k interface pixels; target rows run bottom-up.
    use_material(cache.opaque);
    // For example, a 480 x 270 target with k = 4 fills 1920 x 1080.
    draw_texture(cache.world_target->texture,
                 ScreenRect{0.0f, 0.0f, static_cast<float>(target->w * target->k),
                            static_cast<float>(target->h * target->k)},
                 WHITE, TextureParams{.source = {}, .flip_y = true});
    use_default_material();
  }
  // The labels come after the enlarged picture, so they lie on top of it and are not made coarse
  // with it.
  draw_screen_labels(game, textures, view);
}

void draw_world_3d(RenderCache& cache, const Game& game, const TextureSet& textures, const Cam& cam, double time,
                   const EditorOverlay& overlay, const RenderTarget* window_target) {
  draw_world_3d(cache, game, textures, cam, time, pointer_overlay_of(overlay), window_target);
}

}  // namespace vt
