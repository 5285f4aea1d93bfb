#include "ui/hud_goals.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/num.h"
#include "game/goal_places.h"
#include "game/rules.h"
#include "game/siege.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "menu/goal_text.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {
constexpr Color GOAL_DONE{0.45f, 0.9f, 0.45f, 1.0f};
constexpr std::int32_t GOAL_PANEL_CELLS = 34;

std::string of(std::uint64_t done, std::uint32_t n) {
  return " " + std::to_string(std::min<std::uint64_t>(done, n)) + "/" + std::to_string(n);
}
std::string left(std::size_t n) { return " " + tr_args("goal.left", {std::to_string(n)}); }

// The parts of the map, row by row from the north-west.
constexpr std::array<const char*, 9> REGION_KEYS = {
    "goal.region_nw", "goal.region_n", "goal.region_ne", "goal.region_w", "goal.region_c",
    "goal.region_e",  "goal.region_sw", "goal.region_s", "goal.region_se",
};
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
      // A sliver of health too small for the division still stands: "0%" would read as broken.
      return " " + std::to_string(pct == 0 && !goal_met(game, goal.kind, n) ? 1 : pct) + "%";
    }
    case GoalKind::KillAll:
      // Before the first hero has come there is nobody to count: "(0 left)" would
      // read as a goal all but won.
      if (game.mission && game.mission->heroes_due) return " " + tr("goal.awaited");
      return left(static_cast<std::size_t>(
          std::ranges::count_if(game.ents, [](const Ent& u) { return u.hero && u.alive && u.captive == 0; })));
    case GoalKind::Loot: {
      // Only a loot below zero falls short of a goal of 0: say it as it stands, not "0/0".
      if (n == 0 && !goal_met(game, goal.kind, n))
        return " " + std::to_string(sat_cast<std::int64_t>(std::floor(game.loot))) + "/0";
      return of(sat_cast<std::uint32_t>(game.loot), n);
    }
    case GoalKind::Towers:
      return left(static_cast<std::size_t>(std::ranges::count_if(game.towers, [](const Tower& t) { return t.hero; })));
    case GoalKind::Survive: {
      // The waves are in, yet the goal is open until their heroes are gone: say how many.
      const auto attacking = static_cast<std::size_t>(std::ranges::count_if(game.ents, survive_waits_for));
      if (game.wave < n || attacking == 0) return of(game.wave, n);
      return of(game.wave, n) + " " + tr_args("goal.attackers_left", {std::to_string(attacking)});
    }
    case GoalKind::Rivals:
      return left(static_cast<std::size_t>(std::ranges::count_if(game.rivals, [](const Rival& r) { return r.alive; })));
    case GoalKind::Springs: return of(game.springs, n);
    case GoalKind::Freed: return of(game.freed, n);
  }
  return {};
}

std::string goal_where_text(const Game& game, const Goal& goal) {
  const std::uint64_t w = std::max<std::uint64_t>(game.map.w, 1), h = std::max<std::uint64_t>(game.map.h, 1);
  std::array<bool, REGION_KEYS.size()> seen{};
  for (const GoalThing& t : goal_things(game, goal)) {
    const std::uint64_t x = t.tile % w, y = t.tile / w;
    seen[static_cast<std::size_t>(std::min<std::uint64_t>(y * 3 / h, 2) * 3 + std::min<std::uint64_t>(x * 3 / w, 2))] = true;
  }
  std::string parts;
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (seen[i]) parts += (parts.empty() ? "" : ", ") + tr(REGION_KEYS[i]);
  return parts.empty() ? parts : " " + tr_args("goal.where", {parts});
}

void draw_goals_panel(const HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets) {
  if (!game.mission) return;
  const std::int32_t pw = std::min(f.cols - 2, GOAL_PANEL_CELLS);
  const auto tw = static_cast<std::size_t>(std::max(pw - 4, 0));
  // The script's current objective heads the list (or stands alone in a mission
  // without goals): the feed's line of it fades, this stays, also after a load. A
  // save's objective may be long: it is wrapped once, while it and the language stay.
  static const std::vector<std::string> no_lines;
  thread_local KeptLines kept_objective;
  const std::vector<std::string>& objective =
      !game.objective ? no_lines
                      : kept_objective.get({current_language(), tr("msg.script_objective"), *game.objective}, tw,
                                           [&] { return word_wrap(tr_args("msg.script_objective", {*game.objective}), tw); });
  struct Line {
    std::string text;  // a copy: the next kept_wrap may empty its store
    Color colour;
  };
  std::vector<Line> lines;
  for (const Goal& goal : game.mission->goals) {
    const bool done = goal_met(game, goal.kind, goal.arg);
    const std::string text = std::string(done ? "\u221a" : "\u25ba") + " " + goal_display_text(goal.kind, goal.arg) +
                             goal_progress_text(game, goal) + goal_where_text(game, goal);
    for (const std::string& piece : kept_wrap(text, tw)) lines.push_back({piece, done ? GOAL_DONE : HUD_PALE});
  }
  const auto count = static_cast<std::int32_t>(std::min<std::size_t>(objective.size() + lines.size(), INT32_MAX - 2));
  const auto rows = count + 2;
  const float scale = 2.0f * f.s;
  // Rows below the screen are not drawn (a frame a row longer than what shows looks
  // the same): a long objective would cost every one of its lines each frame unseen.
  const std::int32_t seen =
      sat_cast<std::int32_t>(std::ceil(std::max(f.screen.h - layout.top_bar_h, 0.0f) / f.cell_h)) + 1;
  draw_titled_frame(assets.font, 0.0f, layout.top_bar_h, pw, std::min(rows, seen), scale, false, HUD_PANEL_BORDER,
                    HUD_PANEL_FILL, tr("camp.goals_panel"), HUD_GOLD);
  const ScreenRect rect{0.0f, layout.top_bar_h, f.cell_w * static_cast<float>(pw), f.cell_h * static_cast<float>(rows)};
  layout.panel_rects.push_back(rect);
  layout.goals_rect = rect;
  for (std::int32_t i = 0; i < count && i + 1 < seen; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool heads = k < objective.size();
    draw_text(assets.font, heads ? std::string_view(objective[k]) : lines[k - objective.size()].text, 24.0f * f.s,
              std::floor(layout.top_bar_h + f.cell_h * static_cast<float>(i + 1)), scale,
              heads ? HUD_BLUE : lines[k - objective.size()].colour);
  }
}

bool goals_click(const HudLayout& layout, const Game& game, float px, float py) {
  return game.mission.has_value() && rect_contains(layout.goals_rect, px, py);
}

}  // namespace vt
