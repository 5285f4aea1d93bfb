// The tooltip of one tool: its name, description, price and key, above the tool
// panel (or the tool bar when no panel is open). It takes no clicks.
#include <algorithm>
#include <cmath>

#include "game/build.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "menu/tool_cost.h"
#include "ui/hud_frame.h"
#include "ui/hud_tooltip.h"
#include "ui/hud_tools.h"
#include "ui/kept_lines.h"
#include "ui/tool_info.h"

namespace vt {

namespace {
std::string num(std::int64_t n) { return std::to_string(n); }
constexpr std::int32_t TOOLTIP_CELLS = 34;
}  // namespace

// The tag picks the source of the price: some prices are worked out here, others come from
// tool_cost_text. A tag with no case gives an empty string, and draw_tooltip then leaves the price
// line out.
std::string tooltip_cost_text(const Game& game, std::size_t tool) {
  const Tool& t = TOOL_LIST[tool];
  switch (t.tag) {
    // The index stops at 13, so a larger t.wide reads entry 13 instead of running past it.
    case ToolTag::Room: return tr_args("cost.gold_tile", {num(ROOM_COST[std::min<std::uint64_t>(t.wide, 13)])});
    case ToolTag::Lightning: return tr_args("cost.mana", {num(50)});
    case ToolTag::Heal: return tr_args("cost.mana", {num(60)});
    case ToolTag::Summon: {
      const auto imps = static_cast<std::int64_t>(count_imps(game));
      // The first four imps add nothing and each further one adds 20: with 3 imps the price is 80,
      // with 6 it is 2 * 20 + 80 = 120. The count is signed so that 3 - 4 gives -1, which max
      // lifts to 0, and does not wrap round.
      return tr_args("cost.mana", {num(std::max<std::int64_t>(imps - 4, 0) * 20 + 80)});
    }
    case ToolTag::Tower:
      if (t.small == 3) return tr_args("cost.rune", {num(game.rune_free + game.rune_final), num(800), num(1200)});
      return tool_cost_text(t.tag, t.small);
    // The id in TOOL_LIST decides here, not t.small: 50 (RAM_TOOL) asks for price 0, any other id
    // for price 1.
    case ToolTag::Siege: return tool_cost_text(t.tag, tool == 50 ? 0 : 1);
    case ToolTag::Bridge: case ToolTag::Steel: case ToolTag::Drawbridge: case ToolTag::Wall: case ToolTag::Trap:
    case ToolTag::Spell:
      return tool_cost_text(t.tag, t.small);
    default: return {};
  }
}

void draw_tooltip(const HudFrame& f, const Game& game, const HudAssets& assets, std::size_t tool) {
  const std::int32_t tw = std::min(f.cols, TOOLTIP_CELLS);
  // Clamped before it is used as a width, since a negative number cast to size_t would become a
  // huge one.
  const auto wrap = static_cast<std::size_t>(std::max(tw - 4, 0));
  const ToolInfo info = tool_info(TOOL_LIST[tool]);
  struct Line {
    std::string text;
    Color colour;
  };
  std::vector<Line> lines;
  // Copies each piece, because the reference from kept_wrap holds only until the next call.
  auto add = [&](const std::string& text, Color colour) {
    for (const std::string& piece : kept_wrap(text, wrap)) lines.push_back({piece, colour});
  };
  add(info.desc, HUD_PALE);
  // A greyed tool says why before its price, which it would not help to pay.
  if (const std::string_view why = tool_greyed_reason(game, tool); !why.empty()) add(tr(why), HUD_RED);
  if (const std::string cost = tooltip_cost_text(game, tool); !cost.empty()) add(tr_args("ui.cost", {cost}), HUD_GOLD);
  if (!f.screen.touch) add(tr_args("ui.key", {f.key_texts[tool]}), HUD_DIM);

  const auto rows = static_cast<std::int32_t>(lines.size()) + 2;
  const float box_w = f.cell_w * static_cast<float>(tw);
  const float anchor = f.screen.touch ? f.screen.w / 2.0f : f.screen.pointer.x;
  // Centres the box on the anchor, rounded down to a whole cell, then keeps it inside the window.
  // A box wider than the window starts at 0.
  const float x = std::min(std::max(f.screen.w - box_w, 0.0f), std::max(f.cell_w * std::floor((anchor - box_w / 2.0f) / f.cell_w), 0.0f));
  const float top = f.panel_top.value_or(f.bar_y);
  const float y = top - f.cell_h * static_cast<float>(rows);
  const float scale = 2.0f * f.s;
  draw_titled_frame(assets.font, x, y, tw, rows, scale, false, HUD_TITLE, HUD_PANEL_FILL, info.name, HUD_TITLE);
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text(assets.font, lines[i].text, x + 24.0f * f.s, std::floor(y + f.cell_h * static_cast<float>(i + 1)), scale,
              lines[i].colour);
}

}  // namespace vt
