// League mission 2, "The River Post", played beside the AI partner at 1024 x 600 with
// nothing but the mouse events a player makes, taken by the frame loop as the window's
// own, and with nothing done that the screen does not say. The goal line counts the
// knights' towers still standing and the minimap rings each of them; when the hint
// names the rally flag, the flag goes on the open floor beside the first ringed tower
// (Orders, then Flag), and beside the next one once the first has fallen and its ring
// is gone. Each is done a few game seconds after its text appears, with one click,
// never repeated. The partner's army follows the flag, digging into the fort. The game
// runs at twice its speed with the fewest lights, as on a slow machine (the mission
// takes over seven minutes of game time), and every pass counts as a frame of 0.1 s.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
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
#include "menu/menu_state.h"
#include "ui/hud_goals.h"

namespace vt {
namespace league_two_by_hand_gl_test {  // named: its fixture stays inside it in a batch

// A newcomer reads a text before acting on it: this many seconds of game time.
constexpr float READING_SECONDS = 8.0f;
constexpr std::size_t FLAG_TOOL = 8;
constexpr std::uint64_t ORDERS_CATEGORY = 6;
constexpr std::uint64_t MISSION = 1;  // c02, the second of the league
// The match is given up as lost to the test after this much game time.
constexpr double GIVE_UP_SECONDS = 1200.0;

std::string lower(std::string s) {
  std::ranges::transform(s, s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct AppLeagueTwoByHand : testing::ByHandApp {
  void SetUp() override {
    width = 1024;
    height = 600;
    ByHandApp::SetUp();
  }
  // The number the Towers goal's line gives ("(2 left)"), none without such a line.
  std::optional<std::size_t> towers_left() const {
    if (!app.game.mission) return std::nullopt;
    for (const Goal& g : app.game.mission->goals) {
      if (g.kind != GoalKind::Towers) continue;
      const std::string progress = goal_progress_text(app.game, g);
      const std::size_t digit = progress.find_first_of("0123456789");
      if (digit == std::string::npos) return 0;
      return static_cast<std::size_t>(std::stoul(progress.substr(digit)));
    }
    return std::nullopt;
  }
  // The open floor beside a ringed place where the flag can stand: the four sides
  // first, then the corners.
  std::optional<TilePos> beside(std::uint64_t place) const {
    const TileXY p = tile_xy(static_cast<std::size_t>(place));
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    for (const auto& [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
      if (is_walkable(app.game.map.t, x + dx, y + dy)) return TilePos{x + dx, y + dy};
    return std::nullopt;
  }
};

TEST_F(AppLeagueTwoByHand, MissionTwoIsWonFromItsGoalLineRingsAndHints) {
  ASSERT_TRUE(choose_double_speed());
  ASSERT_TRUE(choose_fewest_lights());
  start_league_mission(MISSION);
  if (HasFatalFailure()) return;
  ASSERT_EQ(app.game.mission->goals.size(), 1u);
  ASSERT_EQ(app.game.mission->goals.front().kind, GoalKind::Towers);

  std::optional<std::string> flag_hint;
  std::optional<std::uint64_t> flagged;  // the ringed place the flag stands beside
  std::size_t flags_set = 0;
  while (app.game.state == STATE_PLAYING && app.game.time < GIVE_UP_SECONDS) {
    run_until(5, [] { return false; });
    for (const FeedEntry& e : read_the_log())
      if (e.key == "msg.script_hint" && !e.args.empty() && lower(e.args.front()).find(lower(tr("tool.flag.name"))) != std::string::npos)
        flag_hint = e.args.front();
    // The rings are what the goal line counts: every tower it says is left has one.
    const std::vector<std::uint64_t> rings = goal_places(app.game);
    ASSERT_EQ(towers_left(), rings.size()) << "at " << app.game.time << " s";
    const bool ring_gone = flagged && std::ranges::find(rings, *flagged) == rings.end();
    if (!flag_hint || rings.empty() || (flagged && !ring_gone)) continue;
    // The hint said where the flag goes: beside a knights' tower, the first ring.
    read_for(READING_SECONDS);
    const std::optional<TilePos> spot = beside(rings.front());
    ASSERT_TRUE(spot) << "open floor beside the ringed tower";
    ASSERT_TRUE(choose_tool(ORDERS_CATEGORY, FLAG_TOOL));
    click_tile(spot->x, spot->y);
    ASSERT_EQ(app.game.flag, tile_index(spot->x, spot->y)) << "the flag stands beside the tower";
    flagged = rings.front();
    ++flags_set;
  }
  EXPECT_TRUE(flag_hint) << "a hint named the rally flag";
  EXPECT_EQ(app.game.state, STATE_WON) << "at " << app.game.time << " s, " << flags_set << " flags set, "
                                       << goal_places(app.game).size() << " towers left";
}

}  // namespace league_two_by_hand_gl_test
}  // namespace vt
