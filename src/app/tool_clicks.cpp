/*
 * Turns a pointer position into queued game commands for the selected tool. tool_target first
 * resolves the position to a ground point and perhaps a tile; click_tool_at_pointer then tries
 * ground tools, the attack order, the hand, rectangle tools and single-tile tools in that order. A
 * rectangle tool only records its first tile on the click, and apply_tool_at_pointer queues its
 * command with the second corner when the stroke ends. World changes go through queue_command,
 * while HUD and pointer state are written directly.
 */
#include "app/tool_clicks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/camera_controls.h"
#include "base/num.h"
#include "game/commands.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "platform/os.h"
#include "render3d/picking.h"
#include "ui/hud_layout.h"

namespace vt {

namespace {

bool rectangle_tool(ToolTag t) {
  switch (t) {
    case ToolTag::Dig: case ToolTag::Room: case ToolTag::Sell: case ToolTag::Bridge: case ToolTag::Steel:
    case ToolTag::Drawbridge: case ToolTag::Wall: return true;
    default: return false;
  }
}

// These tools take their tile from a pick against the map, so a wall in front hides the floor
// behind it.
bool picks_walls(ToolTag t) { return t == ToolTag::Dig || t == ToolTag::Hand || t == ToolTag::Steel; }

// An empty result means the tool does not act on a free point, and the click goes on to the later
// cases.
std::optional<Action> ground_action(const Tool& tool, glm::vec2 g) {
  switch (tool.tag) {
    case ToolTag::Lightning: return act::Lightning{g.x, g.y};
    case ToolTag::Heal: return act::Heal{g.x, g.y};
    case ToolTag::Summon: return act::Summon{g.x, g.y};
    case ToolTag::Spell: return act::Cast{static_cast<SpellKind>(tool.small), g.x, g.y};
    default: return std::nullopt;
  }
}

std::optional<Action> tile_action(const Tool& tool, TileXYi t) {
  switch (tool.tag) {
    case ToolTag::Flag: return act::Flag{t.x, t.y};
    case ToolTag::Tower: return act::Tower{static_cast<TowerKind>(tool.small), t.x, t.y};
    case ToolTag::Siege: return act::Siege{tool.small, t.x, t.y};
    case ToolTag::Trap: return act::Trap{static_cast<TrapKind>(tool.small), t.x, t.y};
    // Order with small 0 is an attack, which click_tool_at_pointer handles earlier because it
    // needs a unit or a ground point instead of a tile.
    case ToolTag::Order:
      if (tool.small != 0) return act::Guard{t.x, t.y};
      return std::nullopt;
    default: return std::nullopt;
  }
}

// A unit under the pointer takes precedence; only when none is hit does the ground tile count, and
// a memorial there opens the overview on its fallen tab.
void hand_at(Game& game, HudLayout& hud, const PointerView& view, glm::vec2 at, glm::vec2 ground, double time,
             bool slap) {
  if (const auto i = pick_unit(game.ents, view.cam, at, view.window)) {
    const Ent& e = game.ents[*i];
    // Returning here also keeps the click from reaching a memorial on the ground behind the beast.
    if (!e.hero && e.side == 6) return;  // the wild beasts are nobody's to lift
    if (slap) {
      // The gesture is 2 for a hero and 1 for other units, stored with the click's time.
      hud.hand_gesture = std::pair{static_cast<std::uint8_t>(e.hero ? 2 : 1), time};
      queue_command(game, act::Slap{e.id});
    } else {
      queue_command(game, act::Pickup{e.id});
    }
    return;
  }
  // floor, unlike truncation, sends -0.5 to -1, so a point just off the map fails in_map instead
  // of landing on tile 0.
  const auto x = sat_cast<std::int32_t>(std::floor(ground.x));
  const auto y = sat_cast<std::int32_t>(std::floor(ground.y));
  if (!in_map(x, y)) return;
  const std::uint64_t tile = tile_index(x, y);
  if (std::ranges::any_of(game.memorials, [&](const Memorial& m) { return m.tile == tile; })) {
    hud.overview_open = true;
    hud.master_open = false;
    hud.fallen_tab = true;
    hud.list_scroll = 0;
  }
}

}  // namespace

ToolTarget tool_target(const Game& game, ToolTag tag, const PointerView& view, glm::vec2 pointer) {
  ToolTarget out;
  out.ground = ground_point(view.cam, pointer, view.window);
  if (picks_walls(tag)) {
    // When the ray hits nothing the tile stays empty while the ground point is still filled in.
    if (const auto pick = pick_tile(view.cam, game.map, pointer, view.window)) out.tile = TileXYi{pick->x, pick->z};
    return out;
  }
  const TileXYi tile{sat_cast<std::int32_t>(std::floor(out.ground.x)), sat_cast<std::int32_t>(std::floor(out.ground.y))};
  if (in_map(tile.x, tile.y)) out.tile = tile;
  return out;
}

void click_tool_at_pointer(Game& game, HudLayout& hud, PointerState& pointer, const PointerView& view,
                           glm::vec2 at, bool slap, double time) {
  if (game.state != 0) return;
  const Tool tool = hud.selected_tool;
  const ToolTarget target = tool_target(game, tool.tag, view, at);
  // Comes before the tile test, so a ground tool queues its command even where the pointer has no
  // tile.
  if (const auto a = ground_action(tool, target.ground)) return queue_command(game, *a);
  if (tool.tag == ToolTag::Order && tool.small == 0) {
    const auto i = pick_unit(game.ents, view.cam, at, view.window);
    std::optional<std::uint32_t> id;
    // Without a unit under the pointer the id stays empty and the attack carries just the ground
    // point.
    if (i) id = game.ents[*i].id;
    return queue_command(game, act::Attack{id, target.ground.x, target.ground.y});
  }
  if (tool.tag == ToolTag::Hand) return hand_at(game, hud, view, at, target.ground, time, slap);
  if (!target.tile) return;
  if (rectangle_tool(tool.tag)) {
    pointer.press_tile = target.tile;
    return;
  }
  if (const auto a = tile_action(tool, *target.tile)) queue_command(game, *a);
}

void apply_tool_at_pointer(Game& game, Tool tool, std::int32_t x0, std::int32_t y0, const PointerView& view,
                           glm::vec2 at) {
  const ToolTarget target = tool_target(game, tool.tag, view, at);
  if (!target.tile) return;
  // The corners keep the order of the stroke: dragging from (9, 4) to (6, 7) gives Rect{9, 4, 6,
  // 7}, unsorted.
  const Rect r{x0, y0, target.tile->x, target.tile->y};
  switch (tool.tag) {
    case ToolTag::Dig: return queue_command(game, act::Dig{r});
    case ToolTag::Room: return queue_command(game, act::Room{static_cast<std::uint8_t>(tool.wide), r});
    case ToolTag::Sell: return queue_command(game, act::Sell{r});
    case ToolTag::Bridge: return queue_command(game, act::Bridge{r});
    case ToolTag::Steel: return queue_command(game, act::Steel{r});
    case ToolTag::Drawbridge: return queue_command(game, act::Drawbridge{r});
    case ToolTag::Wall: return queue_command(game, act::Wall{r});
    default: return;
  }
}

std::string default_save_name(std::uint32_t wave, std::int64_t unix_seconds) {
  // Waves count from 0 inside the game, so wave 0 is named 1.
  return tr_args("saves.default_name", {std::to_string(static_cast<std::uint32_t>(wave + 1u)), os::utc_minute_text(unix_seconds)});
}

std::string default_save_name(std::uint32_t wave) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return default_save_name(wave, now.time_since_epoch().count());
}

}  // namespace vt
