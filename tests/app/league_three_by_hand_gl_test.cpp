// League mission 3, "Hold the Line", played beside the AI partner in a window of
// 1024 x 600 with nothing but the mouse events a player makes, and nothing done that
// the screen does not say. The start lights the way from the own ground to a portal:
// it is dug with a few drags of Dig along it. The widest Lair and Mushroom Garden
// the claimed floor by the Soul Core holds follow, as the tutorial taught. When the
// hint of the Ogres says to, the rally flag goes before the Soul Core (or when the
// raid's message comes, whichever is first). Once the three waves are in, the goal line says how many heroes it still
// waits for and the minimap rings where they stand: the flag goes to the ring nearest
// the core, again whenever the line changes. Each move comes a few game seconds
// after its text, never repeated on its own. The game runs at the settings page's
// top speed with its fewest lights, and every pass counts as a frame of 0.1 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/match_start.h"
#include "by_hand.h"
#include "campaign/coop_campaign.h"
#include "game/goal_places.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "map/path.h"
#include "menu/menu_state.h"
#include "ui/hud_button.h"
#include "ui/hud_goals.h"

namespace vt {
namespace league_three_by_hand_gl_test {  // named: its fixture stays inside it in a batch

constexpr float READING_SECONDS = 8.0f;
constexpr std::size_t LAIR_TOOL = 3, FARM_TOOL = 4, FLAG_TOOL = 8;
constexpr std::uint64_t DIG_CATEGORY = 0, ROOMS_CATEGORY = 2, ORDERS_CATEGORY = 6;
constexpr std::uint64_t MISSION = 2;
// The AI partner's think step wins it near eleven minutes; a player who holds the
// core as the texts say, in about the same.
constexpr double GIVE_UP_SECONDS = 900.0;

using testing::TileRect;

struct AppLeagueThreeByHand : testing::ByHandApp {
  void SetUp() override {
    width = 1024;
    height = 600;
    ByHandApp::SetUp();
    open_room = {80.0f, 60.0f};
  }
  static std::int32_t x_of(std::size_t i) { return static_cast<std::int32_t>(tile_xy(i).x); }
  static std::int32_t y_of(std::size_t i) { return static_cast<std::int32_t>(tile_xy(i).y); }

  // The way the screen lights from the own ground to a portal nobody holds: the
  // shortest over explored tiles that are open or can be dug (four neighbours),
  // the portal last; empty when none shows.
  std::vector<std::size_t> lit_way_to_portal() const {
    const Map& m = app.game.map;
    constexpr std::int64_t UNSEEN = -2, START = -1;
    std::vector<std::int64_t> from(m.t.size(), UNSEEN);
    std::deque<std::size_t> open;
    for (std::size_t i = 0; i < m.t.size(); ++i)
      if (m.t[i].o == Side::Player) {
        from[i] = START;
        open.push_back(i);
      }
    const auto lit = [&](std::size_t i) { return m.explored.empty() || m.explored[i] != 0; };
    while (!open.empty()) {
      const std::size_t i = open.front();
      open.pop_front();
      if (m.t[i].k == TileKind::Portal && m.t[i].o == Side::None) {
        std::vector<std::size_t> way;
        for (std::int64_t at = static_cast<std::int64_t>(i); at != START; at = from[static_cast<std::size_t>(at)])
          way.push_back(static_cast<std::size_t>(at));
        std::ranges::reverse(way);
        return way;
      }
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        if (!in_map(x_of(i) + dx, y_of(i) + dy)) continue;
        const std::size_t n = tile_index(x_of(i) + dx, y_of(i) + dy);
        const Tile& t = m.t[n];
        if (from[n] != UNSEEN || !lit(n) || (t.o != Side::None && t.o != Side::Player)) continue;
        if (!is_walkable_tile(t) && dig_cost(t) == 0 && t.k != TileKind::Portal) continue;
        from[n] = static_cast<std::int64_t>(i);
        open.push_back(n);
      }
    }
    return {};
  }
  // Dig dragged along a way, four of its tiles at a time. The drags never share a
  // tile: one that starts on a marked tile would take the marks off.
  void dig_along(const std::vector<std::size_t>& way) {
    ASSERT_TRUE(click_button(HudButtonKind::Category, DIG_CATEGORY));
    ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[0]) << "the Dig button is the tool itself";
    for (std::size_t i = 0; i < way.size(); i += 4) {
      const std::size_t j = std::min(i + 3, way.size() - 1);
      drag_over({std::min(x_of(way[i]), x_of(way[j])), std::min(y_of(way[i]), y_of(way[j])),
                 std::max(x_of(way[i]), x_of(way[j])), std::max(y_of(way[i]), y_of(way[j]))},
                0.9f);
    }
  }
  // The widest room two rows deep that the own floor by the Soul Core holds.
  void build_widest(std::size_t tool, const std::optional<TileRect>& besides, std::optional<TileRect>& built) {
    for (std::int32_t w = 9; w >= 3 && !built; --w) built = free_floor(w, 2, besides);
    ASSERT_TRUE(built) << "free floor by the core";
    ASSERT_TRUE(choose_tool(ROOMS_CATEGORY, tool));
    drag_over(*built, 0.0f);
  }
  void flag_at(std::int32_t x, std::int32_t y) {
    read_for(READING_SECONDS);
    ASSERT_TRUE(choose_tool(ORDERS_CATEGORY, FLAG_TOOL));
    click_tile(x, y);
  }
};

TEST_F(AppLeagueThreeByHand, MissionThreeIsWonFromWhatItsTextsSay) {
  ASSERT_TRUE(choose_double_speed());
  ASSERT_TRUE(choose_fewest_lights());
  start_league_mission(MISSION);
  if (HasFatalFailure()) return;
  ASSERT_EQ(app.game.mission->goals.size(), 1u);

  read_for(READING_SECONDS);
  const std::vector<std::size_t> way = lit_way_to_portal();
  ASSERT_FALSE(way.empty()) << "the screen lights a way to a portal";
  dig_along(way);
  std::optional<TileRect> lair, farm;
  build_widest(LAIR_TOOL, std::nullopt, lair);
  build_widest(FARM_TOOL, lair, farm);
  EXPECT_EQ(app.game.map.t[tile_index(lair->x0, lair->y0)].k, TileKind::Lair);
  EXPECT_EQ(app.game.map.t[tile_index(farm->x0, farm->y0)].k, TileKind::Farm);

  const std::string raid = tr("coop.raid"), ogres = tr("coop.m03.t1");
  // The first warning names what to do before the ogres reach the core, and where.
  ASSERT_NE(ogres.find(tr("tool.flag.label")), std::string::npos) << ogres;
  const std::string waits_for = tr("goal.attackers_left").substr(0, tr("goal.attackers_left").find("{0}"));
  const Goal goal = app.game.mission->goals.front();
  bool flag_before_core = false, rings_followed = false;
  std::string goal_line_acted_on;
  while (app.game.state == STATE_PLAYING && app.game.time < GIVE_UP_SECONDS) {
    run_until(5, [] { return false; });
    bool foes_coming = false;
    for (const FeedEntry& e : read_the_log()) {
      const std::string said = e.args.empty() ? "" : e.args.front();
      foes_coming = foes_coming || (e.key == "msg.script" && said == raid) || (e.key == "msg.script_hint" && said == ogres);
    }
    if (foes_coming && !flag_before_core) {
      const TilePos c = app.game.map.core;
      flag_at(c.x + 1, c.y + 3);
      flag_before_core = true;
    }
    // The goal line waits for heroes: the flag goes where the nearest ring stands.
    const std::string goal_line = goal_progress_text(app.game, goal);
    if (goal_line.find(waits_for) == std::string::npos || goal_line == goal_line_acted_on) continue;
    goal_line_acted_on = goal_line;
    const std::vector<std::uint64_t> rings = goal_places(app.game);
    ASSERT_FALSE(rings.empty()) << "the minimap rings the heroes of " << goal_line;
    const TilePos c = app.game.map.core;
    const auto apart = [&](std::uint64_t i) {
      return std::max(std::abs(x_of(i) - c.x - 1), std::abs(y_of(i) - c.y - 1));
    };
    const std::uint64_t nearest = *std::ranges::min_element(rings, {}, apart);
    flag_at(x_of(nearest), y_of(nearest));
    rings_followed = true;
  }
  EXPECT_TRUE(flag_before_core) << "a text said foes were coming";
  EXPECT_EQ(app.game.state, STATE_WON) << "at " << app.game.time << " s, the goal line said"
                                       << goal_progress_text(app.game, goal) << (rings_followed ? ", rings followed" : "");
}

}  // namespace league_three_by_hand_gl_test
}  // namespace vt
