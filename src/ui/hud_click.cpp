#include "ui/hud_click.h"

#include <algorithm>
#include <cstdlib>

#include "game/sides.h"
#include "game/world.h"
#include "ui/hud_button.h"
#include "ui/hud_goals.h"
#include "ui/hud_message_log.h"
#include "ui/hud_minimap.h"
#include "ui/hud_overview.h"
#include "ui/hud_talents.h"
#include "ui/hud_tools.h"

namespace vt {

namespace {

using namespace hud_click_result;

HudClick pick_tool(std::uint64_t t, HudLayout& layout, const Game& game, double now) {
  if (t >= TOOL_COUNT) std::abort();  // the tool bar only records ids of TOOL_LIST
  // A finger that picked the tool cannot hover for its tooltip, which also says
  // why a greyed one was refused.
  layout.tip_hold = true;
  layout.tip_slot = t;
  layout.tip_time = now;
  if (!tool_available(game, t)) {
    layout.locked_tool = t;
    return ToolLocked{};
  }
  layout.panel_open = false;
  return SelectTool{TOOL_LIST[t]};
}

// The creature overview acted on its own buttons; what is left for the frame loop.
HudClick overview_answer(const OverviewClick& click, const HudLayout& layout, const Game& game) {
  if (click.jump_to) return JumpTo{click.jump_to->first, click.jump_to->second};
  if (click.send_gold) {
    const std::vector<std::uint8_t> to = gold_send_targets(game);
    const std::size_t i = layout.gold_target % std::max<std::size_t>(to.size(), 1);
    if (i < to.size()) return SendGold{to[i], *click.send_gold};
  }
  return Consumed{};
}

HudClick press_button(const HudButton& b, float px, float py, HudLayout& layout, const Game& game, double now) {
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
    case HudButtonKind::Talent:
      if (const auto branch = talent_click(layout, px, py)) return Order{*branch};
      return Consumed{};
    case HudButtonKind::UnitRow:
    case HudButtonKind::Scroll:
    case HudButtonKind::FallenTab:
    case HudButtonKind::NextGoldTarget:
    case HudButtonKind::SendGold: return overview_answer(overview_click(layout, game, px, py), layout, game);
  }
  return Consumed{};
}

}  // namespace

HudClick hud_click(float px, float py, HudLayout& layout, const Game& game, double now) {
  const auto hit = [&](const ScreenRect& r) { return rect_contains(r, px, py); };
  if (layout.chat_open) {
    switch (chat_click(layout, px, py)) {
      case ChatHit::All: layout.chat_team = false; return ChatChannel{0};
      case ChatHit::Team: layout.chat_team = true; return ChatChannel{1};
      case ChatHit::Send: return ChatSend{};
      case ChatHit::None: return Consumed{};
    }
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
    if (hit(b.rect)) return press_button(b, px, py, layout, game, now);
  layout.panel_open = false;
  // The creature overview and the talents are drawn over the minimap and the
  // goals and may cover either whole; they take the press first.
  if (overview_takes(layout, px, py) || talents_take(layout, px, py)) return Consumed{};
  // Any other panel that covers only part of the goals or the minimap (the tool
  // panel) is drawn over it too; one that holds it whole is its background (the
  // top bar behind the goals).
  const auto under_panel = [&](const ScreenRect& button) {
    return std::ranges::any_of(layout.panel_rects, [&](const ScreenRect& p) {
      return hit(p) && !(rect_contains(p, button.x, button.y) && rect_contains(p, button.x + button.w, button.y + button.h));
    });
  };
  if (goals_click(layout, game, px, py) && !under_panel(layout.goals_rect)) return Goals{};
  if (const auto to = minimap_click(layout, px, py); to && !under_panel(layout.minimap_rect))
    return JumpTo{to->first, to->second};
  if (std::ranges::any_of(layout.panel_rects, hit)) return Consumed{};
  return World{};
}

}  // namespace vt
