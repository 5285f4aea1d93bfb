/*
 * Draws the tool bar at the bottom of the screen and the panel of one category's tools above it,
 * and decides which tools are greyed and why. draw_tool_bar has to run first in a frame: it puts
 * the bar's place, slot width and blink phase into HudFrame, where draw_tool_panel reads them, and
 * it empties layout.buttons, so other parts must add their buttons after it. Both record the tool
 * under the pointer and append hit rectangles. Tools are named throughout by their index in
 * TOOL_LIST.
 */
#include "ui/hud_tools.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "game/rules.h"
#include "game/stats.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/hud_frame.h"
#include "ui/tool_info.h"

namespace vt {

namespace {

// The index of this room in game.counts, which tool_greyed_reason checks before it offers the
// siege engines.
constexpr std::size_t ROOM_FORGE = 8;
constexpr Color SIDE_BUTTON_FILL{0.1f, 0.07f, 0.07f, 1.0f};
constexpr Color SIDE_BUTTON_FILL_HOT{0.18f, 0.13f, 0.1f, 1.0f};
constexpr Color SIDE_BUTTON_OUTLINE{0.35f, 0.28f, 0.2f, 1.0f};

// Even when the whole part of the value is even; NaN counts as even.
bool even_beat(double value) { return sat_cast<std::int64_t>(value) % 2 == 0; }

// The frame, icon and label of the creature overview, master and menu buttons.
struct SideButton {
  HudButtonKind kind;
  const char* label_key;
  bool open;
  Color outline;
};

void draw_side_button(const HudFrame& f, HudLayout& layout, const HudAssets& assets, float xi, float by,
                      const SideButton& b) {
  const ScreenRect rect{xi + f.s, by, f.bw - 2.0f * f.s, 48.0f * f.s};
  // The hover test uses the whole slot, while the drawn and clickable rectangle is narrower by f.s
  // on both sides.
  const bool hot = hovering(f, xi, f.bw, by);
  ui_fill(rect, hot || b.open ? SIDE_BUTTON_FILL_HOT : SIDE_BUTTON_FILL);
  ui_outline(rect, 2.0f * f.s, b.outline);
  const std::string text = tr(b.label_key);
  // A label character is 6 * f.s wide: with f.bw 96 and f.s 1, 94 / 6 lets 15 characters through.
  // The log still gets the uncut text.
  const auto fit = static_cast<std::size_t>(std::max(std::floor((f.bw - 2.0f * f.s) / (6.0f * f.s)), 0.0f));
  const std::string_view shown = utf8_prefix(text, fit);
  const auto n = static_cast<float>(utf8_length(shown));
  draw_text(assets.font, shown, xi + (f.bw - n * 6.0f * f.s) / 2.0f, by + 36.0f * f.s, f.s, HUD_PALE);
  layout.buttons.push_back({rect, b.kind});
  log_button({rect, text, false, hot || b.open, false});
}

void draw_big_glyph(const HudFrame& f, const HudAssets& assets, char32_t glyph, float xi, float by) {
  draw_glyph(assets.font, glyph, std::floor(xi + (f.bw - 24.0f * f.s) / 2.0f), std::floor(by + 2.0f * f.s), 4.0f * f.s,
             HUD_TITLE);
}

}  // namespace

// The first source that exists decides: a filled game.known, then no mission at all, which allows
// everything, then the mission's own list. In both lists an index past the end counts as
// available, so a short list does not lock the later tools.
bool tool_available(const Game& game, std::size_t t) {
  if (!game.known.empty()) return t >= game.known.size() || game.known[t];
  if (!game.mission) return true;
  const std::vector<bool>& tools = game.mission->tools;
  return t >= tools.size() || tools[t];
}

namespace {
// The tools research can bring.
constexpr bool researchable_tool(std::uint64_t t) {
  return t == 5 || (t >= 10 && t <= 13) || t == 15 || t == 16 || t == 18 || t == 19 || (t >= 21 && t <= 44) ||
         t == 47 || t == 48 || t == 50 || t == 51;
}
}  // namespace

// A greyed tool's reason may send the player to a room: research to the Library, the
// siege engines to the Forge. Where the mission does not allow that room the way
// does not exist, and the tool is simply not available here.
std::string_view locked_tool_message(const Game& game, std::uint64_t t) {
  // Here an index past the end of either list counts as false, unlike in tool_available. The
  // research message needs the tool to be still unknown, marked in game.researchable and in the
  // fixed set above, and the Library to be available.
  const bool researched = t < game.known.size() && game.known[t];
  const bool can_research = t < game.researchable.size() && game.researchable[t];
  return !researched && can_research && researchable_tool(t) && tool_available(game, LIBRARY_TOOL)
             ? "msg.tool_research"
             : "msg.tool_locked";
}

// An empty result means the tool can be used, and draw_tool_panel greys a tool by testing just
// that. Availability comes first, so the Forge is asked about only for engines that are otherwise
// allowed. The text is a message key, not the translated sentence.
std::string_view tool_greyed_reason(const Game& game, std::size_t t) {
  if (!tool_available(game, t)) return locked_tool_message(game, t);
  if ((t == RAM_TOOL || t == CATAPULT_TOOL) && game.counts[ROOM_FORGE] == 0)
    return tool_available(game, FORGE_TOOL) ? "msg.tool_forge" : "msg.tool_locked";
  return {};
}

// Looks at availability alone: a category whose engines only lack a Forge is not locked, though
// its tools are greyed in the panel.
bool category_locked(const Game& game, std::size_t category) {
  return std::ranges::none_of(CATEGORY_TOOLS[category].tools, [&](std::uint8_t t) { return tool_available(game, t); });
}

// Compares only the field that matters for the tag, so leftovers in the other fields cannot make
// equal tools differ. Tags without a case need no field at all.
bool same_tool(const Tool& a, const Tool& b) {
  if (a.tag != b.tag) return false;
  switch (a.tag) {
    case ToolTag::Room: return a.wide == b.wide;
    case ToolTag::Tower: case ToolTag::Siege: case ToolTag::Trap: case ToolTag::Spell: case ToolTag::Order:
      return a.small == b.small;
    default: return true;
  }
}

// A tool that is not in the list yields 0, the same as the first entry, so callers cannot tell the
// two apart.
std::size_t tool_index(const Tool& tool) {
  const auto it = std::ranges::find_if(TOOL_LIST, [&](const Tool& t) { return same_tool(t, tool); });
  return it == TOOL_LIST.end() ? 0 : static_cast<std::size_t>(it - TOOL_LIST.begin());
}

void draw_tool_bar(HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets, double now) {
  const float s = f.s, H = f.screen.h;
  // The bar starts on a whole cell: with H 1080, s 1 and a cell height of 16, 1000 / 16 is cut to
  // 62, which puts it at 992.
  f.bar_y = f.cell_h * std::floor((H - 80.0f * s) / f.cell_h);
  const std::int32_t rows = sat_cast<std::int32_t>(std::floor((H - f.bar_y) / f.cell_h));
  // Ten slots share the width, each 4 to 8 cells wide: 62 columns give 6 cells, and 120 columns
  // give 11, held to 8. Categories fill the slots from 0, and the three side buttons stand in
  // slots 7 to 9, so an eighth category would cover the overview button.
  f.cw = std::clamp((f.cols - 2) / 10, 4, 8);
  f.bw = f.cell_w * static_cast<float>(f.cw);
  f.x0 = f.cell_w * std::floor((f.screen.w - 10.0f * f.bw) / 2.0f / f.cell_w);
  const float by = f.bar_y + f.cell_h;
  f.blink = even_beat(2.5 * now);

  draw_frame(assets.font, 0.0f, f.bar_y, f.cols, rows, 2.0f * s, false, HUD_PANEL_BORDER, HUD_PANEL_FILL);
  layout.panel_rects.push_back({0.0f, f.bar_y, f.screen.w, H - f.bar_y});
  // Drops the rectangles of the previous frame, which clicks could use until now.
  layout.buttons.clear();

  const std::size_t selected = tool_index(layout.selected_tool);
  for (std::size_t i = 0; i < CATEGORY_TOOLS.size(); ++i) {
    const ToolCategory& cat = CATEGORY_TOOLS[i];
    const float xi = f.x0 + static_cast<float>(i) * f.bw;
    const bool in_cat = std::ranges::find(cat.tools, selected) != cat.tools.end();
    // A category shows the selected tool if it holds it and its first tool otherwise, so a
    // category must not be empty.
    const std::size_t shown = in_cat ? selected : cat.tools[0];
    const ToolInfo info = tool_info(TOOL_LIST[shown]);
    // A category with one tool acts as that tool's own button, with its label, key and hover; the
    // others get an arrow and open a panel.
    const bool single = cat.tools.size() == 1;
    const std::string label = single ? info.label : tr(cat.label_key);
    const std::string_view key = single && !f.screen.touch ? std::string_view(f.key_texts[cat.tools[0]]) : "";
    const bool hot = hovering(f, xi, f.bw, by);
    if (hot && single) f.hovered_tool = cat.tools[0];
    const bool open_here = layout.panel_open && layout.open_category == i;
    const ScreenRect rect = draw_hud_button(assets, f.screen.s,
                                            {s, f.blink, in_cat, open_here || hot, category_locked(game, i)}, xi, by,
                                            f.bw, info.icon, key, label);
    if (in_cat) {
      const ScopedGlyphRole marker(GlyphRole::Caption);
      draw_glyph(assets.font, U'▼', std::floor(xi + (f.bw - f.cell_w) / 2.0f), std::floor(f.bar_y), 2.0f * s,
                 f.blink ? HUD_WHITE : HUD_TITLE);
    }
    if (!single)
      draw_glyph(assets.font, U'▲', std::floor(rect.x + rect.w - 6.0f * s - 2.0f * s), std::floor(rect.y + 2.0f * s), s,
                 open_here ? HUD_TITLE : HUD_DIM);
    layout.buttons.push_back({rect, HudButtonKind::Category, 0, 0, i});
  }

  // Creature overview.
  float xi = f.x0 + 7.0f * f.bw;
  draw_side_button(f, layout, assets, xi, by,
                   {HudButtonKind::Overview, "cat.overview", layout.overview_open,
                    layout.overview_open ? HUD_TITLE : SIDE_BUTTON_OUTLINE});
  draw_big_glyph(f, assets, U'☻', xi, by);

  // Master: blinks while talent points wait to be spent.
  xi = f.x0 + 8.0f * f.bw;
  const int free_points = std::max(talent_points_free(game.talents), 0);
  // Changes three times a second, apart from f.blink, which changes every 0.4 seconds.
  const bool beat = free_points > 0 && even_beat(3.0 * now);
  draw_side_button(f, layout, assets, xi, by,
                   {HudButtonKind::Master, "cat.master", layout.master_open,
                    beat ? HUD_GOLD : layout.master_open ? HUD_TITLE : SIDE_BUTTON_OUTLINE});
  ui_image(assets.terrain_atlas, {240.0f, 128.0f, 16.0f, 16.0f},
           {(f.bw - 30.0f * s) / 2.0f + xi, by + 2.0f * s, 30.0f * s, 30.0f * s}, HUD_WHITE);
  if (free_points > 0)
    draw_text(assets.font, std::to_string(free_points), xi + 4.0f * s, by + 3.0f * s, s, beat ? HUD_WHITE : HUD_GOLD);

  // Game menu.
  xi = f.x0 + 9.0f * f.bw;
  draw_side_button(f, layout, assets, xi, by, {HudButtonKind::Menu, "cat.menu", false, SIDE_BUTTON_OUTLINE});
  draw_big_glyph(f, assets, U'≡', xi, by);
}

void draw_tool_panel(HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets) {
  const std::size_t category = std::min<std::size_t>(layout.open_category, CATEGORY_TOOLS.size() - 1);
  // The rune tower is listed only while one of the two rune counts is left or a Rune tower that is
  // not a hero stands; otherwise it is left out instead of greyed.
  const bool rune_shown = game.rune_free + game.rune_final != 0 ||
                          std::ranges::any_of(game.towers, [](const Tower& t) { return !t.hero && t.kind == TowerKind::Rune; });
  std::vector<std::uint8_t> tools;
  for (std::uint8_t t : CATEGORY_TOOLS[category].tools)
    if (t != RUNE_TOWER_TOOL || rune_shown) tools.push_back(t);
  const auto n = static_cast<std::int32_t>(tools.size());
  // Without this return pr would be 0 and the row count below would divide by it.
  if (n == 0) return;

  const float s = f.s;
  // A screen narrower than one button still gets one column.
  const std::int32_t pr = std::min(n, std::max((f.cols - 2) / f.cw, 1));
  // Rounds up, so a part-filled row still counts: 7 tools at 3 per row give (7 + 2) / 3 = 3 rows.
  const std::int32_t nr = (n + pr - 1) / pr;
  const float pw = 24.0f * s + static_cast<float>(pr) * f.bw;
  const float ph = f.cell_h * static_cast<float>(3 * nr + 2);
  const float py = f.bar_y - ph;
  // Centres the panel over its category button, on a whole cell. The right limit is applied next
  // and the left edge last, so a panel wider than the screen starts at 0.
  const float c = std::max(
      std::floor((f.bw / 2.0f + f.x0 + static_cast<float>(category) * f.bw - pw / 2.0f) / f.cell_w), 0.0f);
  const float cmax = std::floor((f.screen.w - pw) / f.cell_w);
  const float px = f.cell_w * std::max(std::min(c, cmax), 0.0f);
  f.panel_top = py;

  draw_titled_frame(assets.font, px, py, sat_cast<std::int32_t>(pw / f.cell_w), sat_cast<std::int32_t>(ph / f.cell_h),
                    2.0f * s, false, HUD_TITLE, HUD_PANEL_FILL, tr(CATEGORY_TOOLS[category].label_key), HUD_TITLE);
  layout.panel_rects.push_back({px, py, pw, ph});

  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint8_t t = tools[static_cast<std::size_t>(i)];
    // Tools fill the rows from left to right: with 3 per row, tool 4 stands in column 1 of row 1,
    // both counted from 0.
    const float bx = px + 12.0f * s + static_cast<float>(i % pr) * f.bw;
    const float by = py + f.cell_h + 48.0f * s * static_cast<float>(i / pr);
    const ToolInfo info = tool_info(TOOL_LIST[t]);
    const bool hot = hovering(f, bx, f.bw, by);
    if (hot) f.hovered_tool = t;
    const bool locked = !tool_greyed_reason(game, t).empty();
    const std::string_view key = f.screen.touch ? "" : std::string_view(f.key_texts[t]);
    const ScreenRect rect =
        draw_hud_button(assets, f.screen.s, {s, f.blink, same_tool(TOOL_LIST[t], layout.selected_tool), hot, locked},
                        bx, by, f.bw, info.icon, key, info.label);
    // Stores the index in TOOL_LIST and not the place in the panel, which shifts when the rune
    // tower is left out. Greyed tools are registered too.
    layout.buttons.push_back({rect, HudButtonKind::Tool, 0, 0, t});
  }
}

}  // namespace vt
