#pragma once
// Labels drawn flat in the interface's pixel grid at the screen point of a spot
// above things in the world: health bars of wounded units and of every hero, the
// rank badge and gear pip beside them, the sun marks of guards and gold carriers,
// the sleeper's rising "z", and the bars of damaged towers and of the heroes'
// gate. They keep the crisp size of interface pixels whatever the zoom.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/units.h"
#include "render3d/frame_view.h"

namespace vt {

struct Game;
struct UiFont;

// The interface the labels are drawn into.
struct LabelScreen {
  float s = 1.0f;  // ui_scale
  float k = 1.0f;  // interface pixels per logical window unit
  float w = 1.0f, h = 1.0f;  // the window in logical units
};

// How high over a unit's feet its labels hang, before a flyer's lift.
float label_height(CreatureKind kind);
// Where a world point lands in the interface, in whole interface pixels.
glm::vec2 label_anchor(const FrameView& view, const LabelScreen& screen, glm::vec3 world);
// The cells of a unit's health bar at `ppt` interface pixels per tile: 0.6 of a
// tile, 3 to 8 cells.
std::int32_t label_bar_cells(float ppt, float s);

void draw_screen_labels(const Game& game, const UiFont& font, const FrameView& view, const LabelScreen& screen);

}  // namespace vt
