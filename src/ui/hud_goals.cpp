#include "ui/hud_goals.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "game/rules.h"
#include "game/siege.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "menu/goal_text.h"
#include "ui/draw_log.h"

namespace vt {

namespace {
constexpr Color GOAL_DONE{0.45f, 0.9f, 0.45f, 1.0f};
constexpr std::int32_t GOAL_PANEL_CELLS = 34;

std::string of(std::uint64_t done, std::uint32_t n) {
  return " " + std::to_string(std::min<std::uint64_t>(done, n)) + "/" + std::to_string(n);
}
std::string left(std::size_t n) { return " " + tr_args("goal.left", {std::to_string(n)}); }
}  // namespace

std::string goal_progress_text(const Game& game, const Goal& goal) {
  const std::uint32_t n = goal.arg;
  switch (goal.kind) {
    case GoalKind::Shards: {
      const std::uint32_t shards = game.mission ? game.mission->shards : 0;
      return of(game.shards_taken, shards);
    }
    case GoalKind::Heart: {
      const auto pct = sat_cast<std::int32_t>(std::max(std::ceil(game.gate_hp / GATE_FULL_HP * 100.0f), 0.0f));
      return " " + std::to_string(pct) + "%";
    }
    case GoalKind::KillAll:
      // Before the first hero has come there is nobody to count: "(0 left)" would
      // read as a goal all but won.
      if (game.mission && game.mission->heroes_due) return " " + tr("goal.awaited");
      return left(static_cast<std::size_t>(
          std::ranges::count_if(game.ents, [](const Ent& u) { return u.hero && u.alive && u.captive == 0; })));
    case GoalKind::Loot: return of(sat_cast<std::uint32_t>(game.loot), n);
    case GoalKind::Towers:
      return left(static_cast<std::size_t>(std::ranges::count_if(game.towers, [](const Tower& t) { return t.hero; })));
    case GoalKind::Survive: return of(game.wave, n);
    case GoalKind::Rivals:
      return left(static_cast<std::size_t>(std::ranges::count_if(game.rivals, [](const Rival& r) { return r.alive; })));
    case GoalKind::Springs: return of(game.springs, n);
    case GoalKind::Freed: return of(game.freed, n);
  }
  return {};
}

void draw_goals_panel(const HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets) {
  if (!game.mission) return;
  const std::int32_t pw = std::min(f.cols - 2, GOAL_PANEL_CELLS);
  const auto tw = static_cast<std::size_t>(std::max(pw - 4, 0));
  struct Line {
    std::string text;
    Color colour;
  };
  std::vector<Line> lines;
  // The script's current objective heads the list (or stands alone in a mission
  // without goals): the feed's line of it fades, this stays, also after a load.
  if (game.objective)
    for (std::string& piece : word_wrap(tr_args("msg.script_objective", {*game.objective}), tw))
      lines.push_back({std::move(piece), HUD_BLUE});
  for (const Goal& goal : game.mission->goals) {
    const bool done = goal_met(game, goal.kind, goal.arg);
    const std::string text = std::string(done ? "\u221a" : "\u25ba") + " " + goal_display_text(goal.kind, goal.arg) +
                             goal_progress_text(game, goal);
    for (std::string& piece : word_wrap(text, tw)) lines.push_back({std::move(piece), done ? GOAL_DONE : HUD_PALE});
  }
  const auto rows = static_cast<std::int32_t>(lines.size()) + 2;
  const float scale = 2.0f * f.s;
  draw_titled_frame(assets.font, 0.0f, layout.top_bar_h, pw, rows, scale, false, HUD_PANEL_BORDER, HUD_PANEL_FILL,
                    tr("camp.goals_panel"), HUD_GOLD);
  const ScreenRect rect{0.0f, layout.top_bar_h, f.cell_w * static_cast<float>(pw), f.cell_h * static_cast<float>(rows)};
  layout.panel_rects.push_back(rect);
  layout.goals_rect = rect;
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text(assets.font, lines[i].text, 24.0f * f.s, std::floor(layout.top_bar_h + f.cell_h * static_cast<float>(i + 1)),
              scale, lines[i].colour);
}

bool goals_click(const HudLayout& layout, const Game& game, float px, float py) {
  return game.mission.has_value() && rect_contains(layout.goals_rect, px, py);
}

}  // namespace vt
