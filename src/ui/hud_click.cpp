#include "ui/hud_click.h"

#include <algorithm>
#include <cstdlib>

#include "game/sides.h"
#include "game/world.h"
#include "ui/hud_button.h"
#include "ui/hud_tools.h"

namespace vt {

namespace {

using namespace hud_click_result;

HudClick pick_tool(std::uint64_t t, HudLayout& layout, const Game& game, double now) {
  if (t >= TOOL_COUNT) std::abort();  // the tool bar only records ids of TOOL_LIST
  if (!tool_available(game, t)) {
    layout.locked_tool = t;
    return ToolLocked{};
  }
  layout.panel_open = false;
  layout.tip_slot = t;
  layout.tip_time = now;
  return SelectTool{TOOL_LIST[t]};
}

HudClick press_button(const HudButton& b, HudLayout& layout, const Game& game, double now) {
  switch (b.kind) {
    case HudButtonKind::Category: {
      if (b.id_arg >= CATEGORY_TOOLS.size()) std::abort();
      if (b.id_arg < 2) return pick_tool(CATEGORY_TOOLS[b.id_arg].tools.front(), layout, game, now);
      layout.panel_open = !(layout.panel_open && layout.open_category == b.id_arg);
      layout.open_category = b.id_arg;
      return Consumed{};
    }
    case HudButtonKind::Tool: return pick_tool(b.id_arg, layout, game, now);
    case HudButtonKind::Menu: layout.panel_open = false; return OpenMenu{};
    case HudButtonKind::Overview:
      layout.panel_open = false;
      layout.overview_open = !layout.overview_open;
      layout.master_open = false;
      layout.list_scroll = 0;
      return Consumed{};
    case HudButtonKind::Master:
      layout.panel_open = false;
      layout.master_open = !layout.master_open;
      layout.overview_open = false;
      return Consumed{};
    case HudButtonKind::Talent: return Order{b.byte_arg};
    case HudButtonKind::UnitRow: {
      const auto id = static_cast<std::uint32_t>(b.int_arg);
      const auto it = std::ranges::find(game.ents, id, &Ent::id);
      if (it == game.ents.end()) return Consumed{};
      return JumpTo{it->spawn_pos.first, it->spawn_pos.second};
    }
    case HudButtonKind::Scroll: {
      const auto top = static_cast<std::int64_t>(static_cast<std::int32_t>(layout.list_scroll)) + b.int_arg;
      layout.list_scroll = static_cast<std::uint64_t>(std::max<std::int64_t>(top, 0));
      return Consumed{};
    }
    case HudButtonKind::FallenTab:
      layout.fallen_tab = !layout.fallen_tab;
      layout.list_scroll = 0;
      return Consumed{};
    case HudButtonKind::NextGoldTarget: ++layout.gold_target; return Consumed{};
    case HudButtonKind::SendGold: {
      const std::vector<std::uint8_t> to = gold_send_targets(game);
      const std::size_t i = layout.gold_target % std::max<std::size_t>(to.size(), 1);
      if (i >= to.size()) return Consumed{};
      return SendGold{to[i], b.int_arg};
    }
  }
  return Consumed{};
}

}  // namespace

HudClick hud_click(float px, float py, HudLayout& layout, const Game& game, double now) {
  const auto hit = [&](const ScreenRect& r) { return rect_contains(r, px, py); };
  if (layout.chat_open) {
    if (layout.chat_all_rect && hit(layout.chat_all_rect->first)) {
      layout.chat_team = false;
      return ChatChannel{0};
    }
    if (layout.chat_team_rect && hit(layout.chat_team_rect->first)) {
      layout.chat_team = true;
      return ChatChannel{1};
    }
    if (layout.chat_send_rect && hit(*layout.chat_send_rect)) return ChatSend{};
    return Consumed{};
  }
  if (layout.text_entry_mode) {  // the language picker
    for (const TextEntry& e : layout.text_entries)
      if (hit(e.rect)) return Text{e.text};
    return Consumed{};
  }
  if (game.state != 0) {
    for (const EndButton& b : layout.end_buttons) {
      if (!hit(b.rect)) continue;
      switch (b.kind) {
        case EndButtonKind::NewGame: return NewGame{};
        case EndButtonKind::Retry: return Retry{};
        case EndButtonKind::Leave: return Leave{};
      }
    }
    return Consumed{};
  }
  if (layout.hidden) return Hidden{};  // the help overlay
  for (const HudButton& b : layout.buttons)
    if (hit(b.rect)) return press_button(b, layout, game, now);
  layout.panel_open = false;
  // A panel that holds a whole button is its background (the top bar behind the
  // goals button); one that covers only part of it (the tool panel, the creature
  // overview, the talents over the minimap) is drawn over it and takes the press,
  // so a click on such a panel never moves the camera.
  const auto under_panel = [&](const ScreenRect& button) {
    return std::ranges::any_of(layout.panel_rects, [&](const ScreenRect& p) {
      return hit(p) && !(rect_contains(p, button.x, button.y) && rect_contains(p, button.x + button.w, button.y + button.h));
    });
  };
  if (game.mission && hit(layout.goals_rect) && !under_panel(layout.goals_rect)) return Goals{};
  if (hit(layout.minimap_rect) && !under_panel(layout.minimap_rect)) {
    const auto [x, y] = minimap_tile_at(layout, px, py);
    return JumpTo{x, y};
  }
  if (std::ranges::any_of(layout.panel_rects, hit)) return Consumed{};
  return World{};
}

}  // namespace vt
