#pragma once
// One frame of the 3D view of a world: the orbit camera, the cached terrain, the
// lights, and every pass in its fixed order, ending in the interface pass that
// the HUD then draws into.
#include <functional>

#include "render3d/frame_view.h"

namespace vt {

struct EditorOverlay;
struct Game;
struct PointerOverlay;
struct RenderTarget;
struct RenderCache;
struct TextureSet;

// The clear colour of the world picture.
inline constexpr float WORLD_CLEAR_R = 4.0f / 255.0f, WORLD_CLEAR_G = 3.0f / 255.0f, WORLD_CLEAR_B = 5.0f / 255.0f;

// `time` is the application clock in seconds that drives every animation. The
// window must already be cleared; the interface pass stays open afterwards.
// `window_target`, when given, takes the window's place as the destination of a
// direct (not pixel-look) frame, so that tools and tests can read it back.
// `extras`, when given, draws more into the world (the debug drawings) after every
// pass of the world and before the wall plans, under the world's camera.
// Under a draw log that records without drawing, only the labels over units,
// towers and the gate are drawn (that is, logged): nothing else would be read.
void draw_world_3d(RenderCache& cache, const Game& game, const TextureSet& textures, const Cam& cam, double time,
                   const PointerOverlay& overlay, const RenderTarget* window_target = nullptr,
                   const std::function<void()>& extras = {});

// The campaign editor's map view: the same frame with the editor's overlay.
void draw_world_3d(RenderCache& cache, const Game& game, const TextureSet& textures, const Cam& cam, double time,
                   const EditorOverlay& overlay, const RenderTarget* window_target = nullptr);

// The frame's shared values for a window of W x H logical units.
FrameView make_frame_view(const Cam& cam, double time, float window_w, float window_h);

}  // namespace vt
