/*
 * Draws a frame from back to front: the world with the pointer's marks, the HUD, the menu, the
 * status text, the overlays, the cursor and the debug read-outs. One pointer position, from the
 * mouse or the last tap, serves both the highlight and the hover text. Whether it lies over the
 * interface is decided from the rectangles of an earlier draw, before draw_hud runs for this
 * frame. The input code asks the same two questions, interface_covers_game and pointer_over_ui, so
 * drawing and clicking agree on when the world can be reached.
 */
#include "app/render_frame.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/debug_displays.h"
#include "app/overlays.h"
#include "app/tool_clicks.h"
#include "game/command.h"
#include "i18n/i18n.h"
#include "menu/menu_frame.h"
#include "map/map.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "render3d/map_markers.h"
#include "render3d/picking.h"
#include "render3d/world_3d.h"
#include "script/objective_tiles.h"
#include "ui/cursor.h"
#include "ui/hover_info.h"
#include "ui/hud.h"
#include "ui/text.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

struct ToolLook {
  std::array<float, 3> rgb;
  float radius = 0.0f;  // the area circle; 0 for none
};

float spell_radius(std::uint8_t spell) {
  constexpr std::array<float, 9> RADIUS = {8.0f, 1.5f, 1.6f, 1.6f, 0.6f, 1.6f, 2.0f, 3.0f, 2.5f};
  // A spell number past the table gives 0, which draws no circle; 4 gives 0.6 and 9 gives none.
  return spell < RADIUS.size() ? RADIUS[spell] : 0.0f;
}

ToolLook tool_look(const Tool& tool, std::uint8_t local_side) {
  switch (tool.tag) {
    case ToolTag::Dig:
      // The dig colour follows the local player's side. Side 1 has no case of its own and takes
      // the red of the default, as does any number outside 2 to 4.
      switch (local_side) {
        case 2: return {{0.3f, 0.95f, 0.4f}};
        case 3: return {{0.35f, 0.55f, 1.0f}};
        case 4: return {{1.0f, 0.85f, 0.25f}};
        default: return {{1.0f, 0.2f, 0.2f}};
      }
    case ToolTag::Hand: return {{0.9f, 0.75f, 0.6f}};
    case ToolTag::Room: return {{0.4f, 0.85f, 1.0f}};
    case ToolTag::Sell: return {{1.0f, 0.5f, 0.3f}};
    case ToolTag::Flag: case ToolTag::Order: return {{1.0f, 0.3f, 0.3f}};
    case ToolTag::Lightning: return {{1.0f, 1.0f, 0.6f}, 1.6f};
    case ToolTag::Heal: return {{0.4f, 1.0f, 0.5f}, 2.55f};
    case ToolTag::Summon: return {{0.8f, 0.5f, 1.0f}};
    case ToolTag::Tower: return {{1.0f, 0.6f, 0.25f}};
    case ToolTag::Bridge: case ToolTag::Drawbridge: case ToolTag::Siege: return {{0.9f, 0.7f, 0.4f}};
    case ToolTag::Steel: return {{0.75f, 0.8f, 0.9f}};
    case ToolTag::Wall: return {{0.8f, 0.4f, 1.0f}};
    case ToolTag::Trap: return {{1.0f, 0.4f, 0.3f}};
    case ToolTag::Spell: return {{0.8f, 0.55f, 1.0f}, spell_radius(tool.small)};
  }
  return {{1.0f, 1.0f, 1.0f}};
}

// What lies under the pointer: the unit drawn nearest to it, else the tile the tool aims at.
std::vector<HoverLine> hover_lines(const AppState& app, const PointerView& view, glm::vec2 at) {
  const std::optional<std::size_t> unit = pick_unit(app.game.ents, view.cam, at, view.window);
  // The same aim as in pointer_overlay, so the text describes the tile that is highlighted. It
  // depends on the tool's tag, not on the pointer alone.
  const std::optional<TileXYi> tile = tool_target(app.game, app.hud.selected_tool.tag, view, at).tile;
  return draw_hover_info(app.game, unit, tile ? std::optional{TilePos{tile->x, tile->y}} : std::nullopt);
}

}  // namespace

bool interface_covers_game(const AppState& app) {
  return app.menu.page.has_value() || app.hud.hidden || app.lang_pick;
}

PointerOverlay pointer_overlay(const Game& game, const Tool& tool, const PointerState& pointer,
                               const PointerView& view, glm::vec2 at, bool over_ui) {
  PointerOverlay o;
  const ToolLook look = tool_look(tool, game.local_side);
  o.colour = {look.rgb[0], look.rgb[1], look.rgb[2], 1.0f};
  o.dig_look = tool.tag == ToolTag::Dig;
  const ToolTarget target = tool_target(game, tool.tag, view, at);
  if (target.tile && !over_ui) o.hover = std::array{target.tile->x, target.tile->y};
  // The stroke keeps its start as pressed and clamps only its end: on a map 64 tiles wide an end
  // at x = 70 becomes 63. The corners are not sorted, so the end may be smaller than the start.
  if (pointer.press_tile && target.tile) {
    const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
    o.drag = std::array{pointer.press_tile->x, pointer.press_tile->y, std::clamp(target.tile->x, 0, w - 1),
                        std::clamp(target.tile->y, 0, h - 1)};
  }
  // The circle is centred on the ground point, not on the tile, so it can lie between tiles.
  if (look.radius > 0.0f && !over_ui) o.area = std::array{target.ground.x, target.ground.y, look.radius};
  // The marks drawn are the first tiles: only they are asked for.
  o.objective_tiles = objective_tiles(game, MAX_OBJECTIVE_MARKS);
  return o;
}

bool pointer_over_ui(const AppState& app, glm::vec2 at) {
  // This comes before the rectangles because a page, overlay or open chat blocks the whole window,
  // even where no panel lies.
  if (interface_covers_game(app) || app.hud.chat_open) return true;
  const float f = ui_pixel_factor();
  // The rectangles are in UI pixels and the pointer in logical units, hence the factor: at a
  // factor of 2, x = 100 is tested as 200.
  return std::ranges::any_of(app.hud.panel_rects, [&](const ScreenRect& r) { return rect_contains(r, at.x * f, at.y * f); }) ||
         std::ranges::any_of(app.hud.buttons, [&](const HudButton& b) { return rect_contains(b.rect, at.x * f, at.y * f); });
}

void render_frame(AppState& app, glm::vec2 mouse, bool touch, double time) {
  const Input& in = input();
  glm::vec2 at = mouse;
  // A finger does not hover, so the last tap stands in for the pointer. While a stroke is open the
  // position passed in is used instead, so the rectangle's far corner is not tied to that tap.
  if (touch && app.input.tap.last && !app.input.press_tile) at = {app.input.tap.last->x, app.input.tap.last->y};
  const bool over_ui = pointer_over_ui(app, at);
  const PointerView view{app.camera, {in.width, in.height}};

  clear({WORLD_CLEAR_R, WORLD_CLEAR_G, WORLD_CLEAR_B, 1.0f});
  const PointerOverlay overlay = pointer_overlay(app.game, app.hud.selected_tool, app.input, view, at, over_ui);
  const Settings& set = app.settings;
  const bool world_debug = set.debug_trigger_zones || set.debug_path_lines || app.test_play;
  // The callback captures by reference, so it is valid only until this function returns and must
  // not be kept by the renderer. A test play turns these drawings on whatever the settings say.
  draw_world_3d(app.render_cache, app.game, app.textures, app.camera, time, overlay, nullptr,
                world_debug ? std::function<void()>([&] { draw_world_debug(app.game, app, time); }) : nullptr);

  const HudAssets assets{UiFont{&app.textures.glyphs, app.textures.font}, app.textures.terrain_atlas};
  if (!app.menu.page || hud_behind_page(*app.menu.page)) {
    // In touch mode there is nothing to describe until a first tap has been made. When hover text
    // is not wanted, draw_hud still runs and gets an empty list.
    const bool hover_shown = !app.menu.page && !over_ui && !(touch && !app.input.tap.last);
    const std::vector<HoverLine> hover = hover_shown ? hover_lines(app, view, at) : std::vector<HoverLine>{};
    draw_hud(app.hud, app.game, assets, app.camera, app.settings, hover, time);
  } else {
    // Nothing of the HUD is on screen, so none of its last rectangles and buttons
    // (nor the closed picker's full screen) may keep the pointer off the world.
    app.hud.panel_rects.clear();
    app.hud.buttons.clear();
  }

  // Expires before the menu takes a pointer to the text. A text set at 10.0 is still shown at 14.0
  // and dropped at the first frame after that.
  if (app.status_text && time - app.status_time > 4.0) app.status_text.reset();
  const UiFont font{&app.textures.glyphs, app.textures.font};
  const auto s = static_cast<float>(ui_scale());
  // The account entry shows only while a session exists and the server answers.
  std::optional<std::string> account;
  if (app.cloud.session && app.cloud.server == ServerState::Available) account = app.cloud.session->name;
  draw_menu(app.menu, font, current_menu_screen(time),
            MenuFrameInput{&app.settings, app.status_text ? &*app.status_text : nullptr, account, &app.cloud,
                           SavesView{app.cloud.saves, app.cloud.saves_listed, app.cloud.pending.has_value()},
                           app.textures.unit_sheet, app.textures.terrain_atlas, app.textures.icon_atlas});
  // With a page open the text reaches the screen only through the menu's input above, so it is not
  // drawn here as well.
  if (app.status_text && !app.menu.page) draw_text(font, *app.status_text, 12.0f * s, 60.0f * s, 2.0f * s, HUD_PALE);
  // The last two conditions let the help overlay and the picker appear over an open page, which is
  // why this follows draw_menu.
  if (!app.menu.page || app.hud.hidden || app.lang_pick) draw_overlays(app.game, app.hud, font);
  if (!touch) draw_cursor(app.hud, app.textures, app.game, time, interface_covers_game(app));
  if (set.debug_fps || set.debug_frame_time || set.debug_ping) draw_debug_readouts(app, font);
  if (app.test_play && !app.menu.page && app.game.script) draw_script_debug(app.game, font);
}

}  // namespace vt
