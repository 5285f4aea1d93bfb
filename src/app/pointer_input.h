#pragma once
// The frame's pointer, fingers and wheel while the game (not the editor) has the
// window: touches become taps and two-finger view moves, the mouse turns and pans
// the camera and clicks the HUD or the world, and the wheel scrolls the language
// picker or the open chat's log. A click is taken where its button went down.
#include <cstdint>

#include "app/app_state.h"
#include "ui/ui_values.h"

namespace vt {

struct Input;

// Taps, the tap recogniser and the two-finger pinch (touch mode only acts on them).
void touch_frame(AppState& app, const Input& in);

// The camera under keys and mouse (still while a page or an overlay covers the
// game), the right click's drop or unmark, the left click on the HUD or in the
// world, the minimap drag and the end of a rectangle stroke.
void pointer_frame(AppState& app, const Input& in, float dt);

// One finger's vertical drag as scroll steps (32 UI pixels times the scale each,
// negative upwards); `at` becomes the finger's point in UI pixels. The drag follows
// the first finger until it lifts.
std::int32_t finger_drag_steps(MenuDrag& drag, const Input& in, UiPoint& at);

// The wheel, or a finger in touch mode, over the language picker scrolls its rows
// and over the open chat's log its lines; a menu page scrolls itself.
void overlay_scroll(AppState& app, const Input& in);

}  // namespace vt
