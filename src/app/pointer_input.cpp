#include "app/pointer_input.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "app/camera_controls.h"
#include "app/game_input.h"
#include "app/render_frame.h"
#include "app/tool_clicks.h"
#include "app/touch_input.h"
#include "game/world.h"
#include "platform/input.h"
#include "ui/hud_click.h"
#include "ui/hud_message_log.h"
#include "ui/hud_minimap.h"
#include "ui/hud_overview.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

// A tap in touch mode is the click of touch: on the HUD as a press there, in the
// world the selected tool acts (a double tap slaps with the hand), and a stroke
// started by a tap ends at the next.
void tap_click(AppState& app, const TapEvent& tap, const PointerView& view) {
  if (app.menu.page && !app.hud.hidden && !app.lang_pick) return;
  const float f = ui_pixel_factor();
  const glm::vec2 at{tap.x, tap.y};
  const HudClick click = hud_click(tap.x * f, tap.y * f, app.hud, app.game, app.time);
  if (!std::holds_alternative<hud_click_result::World>(click)) return act_on_hud_click(app, click, view, at, false);
  if (app.game.state != STATE_PLAYING) return;
  if (const auto start = app.input.press_tile) {
    app.input.press_tile.reset();
    apply_tool_at_pointer(app.game, app.hud.selected_tool, start->x, start->y, view, at);
  } else {
    click_tool_at_pointer(app.game, app.hud, app.input, view, at, tap.double_tap, app.time);
  }
}

// One scroll step for what lies under the pointer outside the menu pages: the
// language picker's rows, else the open chat's log.
void scroll_step(AppState& app, std::int32_t step, UiPoint at) {
  if (app.lang_pick) {
    // Not above the first row; the picker stops it at its last row when it draws.
    if (step < 0) app.hud.text_scroll = app.hud.text_scroll > 0 ? app.hud.text_scroll - 1 : 0;
    else ++app.hud.text_scroll;
  } else if (!app.menu.page) {
    scroll_chat_log(app.hud, step, at.x, at.y);
  }
}

// A finger dragged up or down scrolls the picker or the chat's log, as it does the
// menu pages.
void finger_scroll(AppState& app, const Input& in) {
  UiPoint at;
  const std::int32_t steps = finger_drag_steps(app.menu.drag, in, at);
  for (std::int32_t i = 0; i < std::abs(steps); ++i) scroll_step(app, steps < 0 ? -1 : 1, at);
}

}  // namespace

std::int32_t finger_drag_steps(MenuDrag& drag, const Input& in, UiPoint& at) {
  const Touch* finger = nullptr;
  for (const Touch& t : in.touches)
    if (t.phase != TouchPhase::Ended && (!drag.touch || *drag.touch == t.id)) finger = &t;
  if (!finger) {
    drag = MenuDrag{};
    return 0;
  }
  const float f = ui_pixel_factor();
  at = {finger->x * f, finger->y * f};
  if (drag.touch != finger->id) {
    drag = MenuDrag{finger->id, at.y, 0.0f};
    return 0;
  }
  const std::int32_t steps = drag_scroll_steps(drag, at.y - drag.last_y, static_cast<float>(ui_scale()));
  drag.last_y = at.y;
  return steps;
}

void overlay_scroll(AppState& app, const Input& in) {
  if (app.menu.page && !app.lang_pick) return;  // the page scrolls itself
  if (in.wheel_y != 0.0f) {
    const float f = ui_pixel_factor();
    scroll_step(app, in.wheel_y > 0.0f ? -1 : 1, {in.mouse_x * f, in.mouse_y * f});
  }
  if (TOUCH_MODE && (app.lang_pick || app.hud.chat_open)) finger_scroll(app, in);
}

void touch_frame(AppState& app, const Input& in) {
  const bool want_double = app.hud.selected_tool.tag == ToolTag::Hand && !app.menu.page;
  std::vector<TapEvent> taps;
  for (const TapPoint& t : finger_taps(app.input, in, app.time))
    std::ranges::move(tap_gesture(app.input.tap, t, want_double, ui_pixel_factor()), std::back_inserter(taps));
  if (const auto late = flush_pending_tap(app.input.tap, app.time, want_double)) taps.push_back(*late);
  const std::optional<Pinch> pinch = two_finger_gesture(app.input, in);
  if (!TOUCH_MODE) return;
  const float f = ui_pixel_factor();
  TOUCH_POS = in.touches.empty() ? NO_TOUCH : UiPoint{in.touches.back().x * f, in.touches.back().y * f};
  if (pinch && !interface_covers_game(app)) pinch_camera(app.camera, *pinch, {in.width, in.height});
  // Strokes wait for their second tap; nothing acts through a page, the chat or an overlay.
  if (app.hud.chat_open) return;
  const PointerView view{app.camera, {in.width, in.height}};
  for (const TapEvent& tap : taps) tap_click(app, tap, view);
}

void pointer_frame(AppState& app, const Input& in, float dt) {
  const glm::vec2 mouse{in.mouse_x, in.mouse_y};
  const PointerView view{app.camera, {in.width, in.height}};
  const bool over_ui = pointer_over_ui(app, mouse);
  if (!interface_covers_game(app) && in.wheel_y != 0.0f) {
    // The open creature list takes the wheel (the camera does not zoom over the HUD).
    const UiPoint p = pointer_pos();
    overview_wheel(app.hud, in.wheel_y, p.x, p.y);
  }
  const CameraResult cam = control_camera(app.camera, app.input, in, app.settings_view,
                                          {dt, app.time, over_ui, app.mouse_moved, interface_covers_game(app)});
  if (cam.right_click && app.game.state == STATE_PLAYING) right_click(app, *cam.right_click);
  if (!TOUCH_MODE && mouse_pressed(in, MouseButton::Left) && (!app.menu.page || app.hud.hidden || app.lang_pick)) {
    // The click belongs where the button went down, which a slow frame may have
    // left behind by the time it is read.
    const ButtonPress press = press_point(in, MouseButton::Left);
    // So does Shift: held as the button went down, the click slaps, whenever the key
    // came up.
    const float f = ui_pixel_factor();
    act_on_hud_click(app, hud_click(press.x * f, press.y * f, app.hud, app.game, app.time), view, {press.x, press.y},
                     press.shift);
  }
  if (app.input.minimap_drag) {
    const UiPoint p = pointer_pos();
    if (!mouse_down(in, MouseButton::Left)) {
      app.input.minimap_drag = false;
    } else if (const auto to = minimap_click(app.hud, p.x, p.y)) {
      app.camera.tx = to->first;
      app.camera.tz = to->second;
    }
  }
  if (!TOUCH_MODE && app.input.press_tile && !mouse_down(in, MouseButton::Left)) {
    const TileXYi start = *app.input.press_tile;
    const ButtonPress up = release_point(in, MouseButton::Left);
    app.input.press_tile.reset();
    if (!app.menu.page) apply_tool_at_pointer(app.game, app.hud.selected_tool, start.x, start.y, view, {up.x, up.y});
  }
}

}  // namespace vt
