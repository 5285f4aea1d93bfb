// The passes whose drawing comes with their own features. Until a feature lands
// its pass draws nothing, so the frame keeps its order from the start.
#include "render3d/frame_passes.h"

namespace vt {


void draw_room_activity(const Game&, const FrameView&) {}

void draw_screen_labels(const Game&, const TextureSet&, const FrameView&) {}

}  // namespace vt
