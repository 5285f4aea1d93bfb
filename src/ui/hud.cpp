#include "ui/hud.h"

#include <cmath>

#include "base/num.h"
#include "game/world.h"
#include "menu/keys.h"
#include "ui/hud_frame.h"
#include "ui/hud_goals.h"
#include "ui/hud_info_box.h"
#include "ui/hud_message_log.h"
#include "ui/hud_minimap.h"
#include "ui/hud_overview.h"
#include "ui/hud_talents.h"

namespace vt {

namespace {
constexpr double TOUCH_TIP_SECONDS = 3.5;
}  // namespace

HudScreen current_hud_screen() {
  const UiWindow window = ui_window();
  const float pf = ui_pixel_factor();
  return HudScreen{std::round(window.width * pf), std::round(window.height * pf), ui_scale(), pointer_pos(), TOUCH_MODE,
                   window.width, window.height};
}

HudFrame make_hud_frame(const HudScreen& screen) {
  HudFrame f;
  f.screen = screen;
  f.s = static_cast<float>(screen.s);
  f.cell_w = 12.0f * f.s;
  f.cell_h = 16.0f * f.s;
  f.cols = sat_cast<std::int32_t>(std::floor(screen.w / f.cell_w));
  return f;
}

bool hovering(const HudFrame& frame, float x, float w, float by) {
  if (frame.screen.touch) return false;
  const float px = frame.screen.pointer.x, py = frame.screen.pointer.y;
  return px >= x + frame.s && px <= x + w - frame.s && py >= by && py <= by + 48.0f * frame.s;
}

void draw_hud(HudLayout& layout, const Game& game, const HudAssets& assets, const Cam& cam, const Settings& settings,
              std::span<const HoverLine> hover, double now) {
  draw_hud_on(current_hud_screen(), layout, game, assets, cam, settings, hover, now);
}

// The camera and the hover lines are for the minimap and the info box (steps 6 and 8).
void draw_hud_on(const HudScreen& screen, HudLayout& layout, const Game& game, const HudAssets& assets,
                 const Cam& cam, const Settings& settings, std::span<const HoverLine> hover, double now) {
  // 1. Panel rectangles start afresh; the key texts of the 52 tool slots.
  layout.panel_rects.clear();
  HudFrame frame = make_hud_frame(screen);  // 2. screen, scale, cells, pointer
  for (std::size_t i = 0; i < TOOL_COUNT; ++i)
    frame.key_texts[i] = std::string(key_name(key_binding(settings.keys, BindAction::tool_slot(i))));
  layout.pause_key = key_name(key_binding(settings.keys, BindAction::action(NamedAction::Pause)));

  draw_top_bar(frame, layout, game, assets, settings);  // 3
  draw_boss_bar(frame, layout, game, assets);
  draw_tool_bar(frame, layout, game, assets, now);  // 4

  // 5. A tool chosen by a tap keeps its tooltip up for a while in touch mode.
  if (layout.tip_hold && screen.touch) {
    if (now - layout.tip_time < TOUCH_TIP_SECONDS) {
      if (!layout.panel_open && layout.tip_slot < TOOL_COUNT) frame.hovered_tool = layout.tip_slot;
    } else {
      layout.tip_hold = false;
    }
  }

  draw_minimap(frame, layout, game, assets, cam, now);  // 6
  draw_goals_panel(frame, layout, game, assets);         // 7
  draw_info_box(frame, layout, assets, hover);           // 8

  const std::size_t before_panels = layout.panel_rects.size();
  if (layout.panel_open) draw_tool_panel(frame, layout, game, assets);  // 10
  if (layout.overview_open) draw_creature_overview_on(frame, layout, game, assets, frame.bar_y);  // 11
  if (layout.master_open) draw_talents_panel(frame, layout, game, assets);  // 12
  // 9. The message log comes after the panels, which it must not lie under: a
  // message posted while one is open (a refusal of the tool just clicked) is read at once.
  const std::vector<ScreenRect> open_panels(layout.panel_rects.begin() + static_cast<std::ptrdiff_t>(before_panels),
                                            layout.panel_rects.end());
  draw_message_log(frame, layout, assets, now, open_panels);

  if (frame.hovered_tool) draw_tooltip(frame, game, assets, *frame.hovered_tool);  // 13
}

}  // namespace vt
