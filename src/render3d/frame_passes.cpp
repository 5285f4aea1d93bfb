// The passes whose drawing comes with their own features. Until a feature lands
// its pass draws nothing, so the frame keeps its order from the start.
#include "render3d/frame_passes.h"

namespace vt {

void draw_landmarks(const Game&, const FrameView&) {}
void draw_tower_models(const Game&, const FrameView&) {}
void draw_fading_marks(const Game&, const FrameView&) {}
void draw_traps_and_doors(const Game&, const FrameView&) {}
void draw_boulders(const Game&, const FrameView&) {}

void draw_torch_flames(const Game&, const FrameView&) {}
void draw_core_spirits(const Game&, const FrameView&) {}
void draw_portal_vortices(const Game&, const FrameView&) {}
void draw_gate_glow(const Game&, const FrameView&) {}
void draw_tower_tops(const Game&, const FrameView&) {}
void draw_room_activity(const Game&, const FrameView&) {}
void draw_effects(const Game&, const FrameView&) {}
void draw_trap_glows(const Game&, const FrameView&) {}
void draw_weather(const Game&, const FrameView&) {}

void draw_screen_labels(const Game&, const TextureSet&, const FrameView&) {}

}  // namespace vt
