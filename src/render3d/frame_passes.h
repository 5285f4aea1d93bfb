#pragma once
// The passes of the 3D frame, in the order draw_world_3d runs them. Each draws one
// family of things from the world record under the material the frame made current.
#include <vector>

#include "render3d/frame_view.h"
#include "render3d/materials.h"

namespace vt {

struct Game;
struct PointerOverlay;
struct RenderCache;
struct TextureSet;

// Torches, cores, portals, the gate, lava, bridges, towers, traps, effects and
// glowing particles, sorted so that the important and near ones come first.
std::vector<PointLight> gather_point_lights(const Game& game, const FrameView& view);

// Under the lit materials; leaves the lit one in use.
void draw_unit_billboards(const RenderCache& cache, const Game& game, const TextureSet& textures,
                          const FrameView& view);

// Under the default material.
void draw_landmarks(const Game& game, const FrameView& view);  // torch bodies, pedestals, stones, snares, portals, gate
void draw_tower_models(const Game& game, const FrameView& view);
void draw_props(const Game& game, const TextureSet& textures, const FrameView& view);
void draw_particles_early(const Game& game, const FrameView& view);  // chips, coins, lava embers
void draw_fading_marks(const Game& game, const FrameView& view);  // spent bolts and other fading ground marks
void draw_traps_and_doors(const Game& game, const FrameView& view);
void draw_boulders(const Game& game, const FrameView& view);

// Under the glow material, after the chunk outlines and marks.
void draw_torch_flames(const Game& game, const FrameView& view);
void draw_unit_shadows_and_rings(const Game& game, const FrameView& view);
void draw_map_markers(const RenderCache& cache, const Game& game, const PointerOverlay& overlay,
                      const FrameView& view);  // markers, the pointer overlay, planned hero entries
void draw_scorch_marks(const Game& game, const FrameView& view);  // all in one batch
void draw_core_spirits(const Game& game, const FrameView& view);
void draw_portal_vortices(const Game& game, const FrameView& view);
void draw_gate_glow(const Game& game, const FrameView& view);
void draw_tower_tops(const Game& game, const FrameView& view);
void draw_unit_auras(const Game& game, const FrameView& view);
void draw_room_activity(const Game& game, const FrameView& view);
void draw_effects(const Game& game, const FrameView& view);
void draw_trap_glows(const Game& game, const FrameView& view);  // the second trap pass
void draw_particles_late(const Game& game, const FrameView& view);  // sparks, smoke, glows, rings, drops
void draw_weather(const Game& game, const FrameView& view);

// In the interface pass: names, bars and numbers projected from the 3D camera.
void draw_screen_labels(const Game& game, const TextureSet& textures, const FrameView& view);

}  // namespace vt
