/*
 * Draws the talents panel and finds the branch whose "+" a click hits. draw_talents_panel wraps
 * the branch texts first, since their line count sets the panel's height and so its place above
 * the tool bar; f.bar_y must already be set for the frame. It then compares earned with spent
 * points and adds a Talent button to layout.buttons for a branch that can take another level.
 * talent_click searches those buttons later and changes nothing itself.
 */
#include "ui/hud_talents.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "game/stats.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"
#include "ui/talent_text.h"

namespace vt {

namespace {
constexpr std::int32_t TALENT_PANEL_CELLS = 48;
// Four branches of MAX_LEVEL levels take 4 * 5 = 20 points, so these two constants belong
// together.
constexpr int MAX_POINTS = 20;
constexpr std::uint8_t MAX_LEVEL = 5;
// Equal to point_xp(1); a change to that formula must be made here too.
constexpr float FIRST_POINT_XP = 300.0f;
constexpr Color PLUS_FILL{0.15f, 0.1f, 0.08f, 1.0f};
constexpr Color PLUS_FILL_HOT{0.35f, 0.22f, 0.1f, 1.0f};
constexpr std::array<const char*, TALENT_BRANCHES> BRANCH_KEYS = {"talent.builder", "talent.warlord", "talent.warlock",
                                                                  "talent.merchant"};

// The experience at which point p is reached (p = 0 gives 0).
float point_xp(int p) { return 75.0f * static_cast<float>(p) * static_cast<float>(p + 3); }
}  // namespace

void draw_talents_panel(const HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets) {
  const Talents& t = game.talents;
  const float s = f.s;
  const std::int32_t pw = std::min(sat_cast<std::int32_t>(f.screen.w / f.cell_w) - 2, TALENT_PANEL_CELLS);
  // A panel of 48 cells wraps at 38 characters; at 10 cells or fewer the width is 0.
  const std::size_t ww = pw - 4 >= 0 && pw - 4 <= 5 ? 0 : static_cast<std::size_t>(std::max(pw - 10, 0));
  std::array<std::vector<std::string>, TALENT_BRANCHES> wrapped;
  std::int32_t ph = 13;
  for (std::size_t b = 0; b < TALENT_BRANCHES; ++b) {
    wrapped[b] = kept_wrap(talent_line(t, b), ww);
    ph += static_cast<std::int32_t>(wrapped[b].size());
  }
  // Centres the panel on a whole cell: 101 cells of screen and 48 of panel leave 26.5 on the left,
  // which becomes 26.
  const float px = f.cell_w * std::max(std::floor((f.screen.w - f.cell_w * static_cast<float>(pw)) / 2.0f / f.cell_w), 0.0f);
  const float py = std::max(f.bar_y - f.cell_h * static_cast<float>(ph) - f.cell_h, 64.0f * s);
  draw_titled_frame(assets.font, px, py, pw, ph, 2.0f * s, false, HUD_TITLE, HUD_PANEL_FILL, tr("talent.title"), HUD_TITLE);
  const ScreenRect rect{px, py, f.cell_w * static_cast<float>(pw), f.cell_h * static_cast<float>(ph)};
  layout.panel_rects.push_back(rect);
  layout.talents_rect = rect;

  const int points = talent_points_earned(t.xp);
  int spent = 0;
  for (std::uint8_t l : t.lv) spent += l;
  const float tx = px + 24.0f * s;
  float y = py + 16.0f * s;
  draw_text(assets.font, tr_args("talent.points", {std::to_string(std::max(points - spent, 0))}), tx, y, 2.0f * s,
            spent < points ? HUD_GOLD : HUD_PALE);
  y += 19.2f * s;
  if (points >= MAX_POINTS) {
    draw_text(assets.font, tr("talent.all"), tx, y, s, HUD_DIM);
  } else {
    // The bar and the text count from the last point reached, not from zero: with 1 point and 500
    // experience they show 200 of 450.
    const float prev = point_xp(points), next = point_xp(points + 1);
    draw_bar(assets.font, tx, y, 16, std::clamp((t.xp - prev) / (next - prev), 0.0f, 1.0f), HUD_MANA, s);
    draw_text(assets.font,
              tr_args("talent.next", {std::to_string(sat_cast<std::int32_t>(t.xp - prev)),
                                      std::to_string(sat_cast<std::int32_t>(next - prev))}),
              tx + 204.0f * s, y, s, HUD_DIM);
  }
  y += 28.8f * s;
  for (std::size_t b = 0; b < TALENT_BRANCHES; ++b) {
    const std::uint8_t l = t.lv[b];
    std::string pips;
    for (std::uint8_t k = 1; k <= MAX_LEVEL; ++k) pips += l >= k ? "\u25a0" : "\u00b7";
    draw_text(assets.font, tr(BRANCH_KEYS[b]) + "  " + pips, tx, std::floor(y), 2.0f * s, HUD_TITLE);
    // The button is registered only when it is drawn, so talent_click can return only a branch
    // that had a level to buy at that draw.
    if (t.xp >= FIRST_POINT_XP && l < MAX_LEVEL && spent < points) {
      const ScreenRect r{px + f.cell_w * static_cast<float>(pw - 7), y - 3.2f * s, 48.0f * s, 25.6f * s};
      ui_fill(r, rect_contains(r, f.screen.pointer.x, f.screen.pointer.y) ? PLUS_FILL_HOT : PLUS_FILL);
      ui_outline(r, 2.0f, HUD_GOLD);
      draw_text(assets.font, "+", std::floor(r.x + 18.0f * s), std::floor(r.y + 4.8f * s), 2.0f * s, HUD_GOLD);
      layout.buttons.push_back({r, HudButtonKind::Talent, static_cast<std::uint8_t>(b)});
    }
    y += 19.2f * s;
    for (const std::string& line : wrapped[b]) {
      draw_text(assets.font, line, tx, std::floor(y), s, HUD_DIM);
      y += 16.0f * s;
    }
    y += 12.8f * s;
  }
}

// Buttons of other kinds are passed over, so one lying under the same point does not hide a "+".
std::optional<std::uint8_t> talent_click(const HudLayout& layout, float px, float py) {
  for (const HudButton& b : layout.buttons)
    if (b.kind == HudButtonKind::Talent && rect_contains(b.rect, px, py)) return b.byte_arg;
  return std::nullopt;
}

bool talents_take(const HudLayout& layout, float px, float py) {
  return layout.master_open && layout.talents_rect && rect_contains(*layout.talents_rect, px, py);
}

}  // namespace vt
