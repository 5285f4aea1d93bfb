// League mission 1, "Two Masters, One Cave", played beside the AI partner with
// nothing but the mouse events a player makes, taken by the frame loop as the
// window's own, and with nothing done that the screen does not say: a Lair and a
// Mushroom Garden on the own floor by the Soul Core, as the tutorial taught; the
// wall before a portal dragged over with Dig once a message says the imps cannot
// reach it; and when the raid comes, the rally flag set before the Soul Core with
// Orders, then Flag, as the hint in the message log said. Each is done a few game
// seconds after its text appears, with one click or one drag, never repeated.
// Reaching the league through the lobby is tried elsewhere; here the match starts
// the way the lobby's "AI partner" starts it. The game runs at twice its speed and
// every pass counts as a frame of 0.1 s.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/match_start.h"
#include "by_hand.h"
#include "campaign/coop_campaign.h"
#include "economy/research.h"
#include "game/sides.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "menu/menu_state.h"
#include "render3d/picking.h"
#include "ui/hud_button.h"

namespace vt {
namespace league_by_hand_gl_test {  // named: its fixture stays inside it in a batch

// A newcomer reads a message before acting on it: this many seconds of game time.
constexpr float READING_SECONDS = 8.0f;
constexpr std::size_t LAIR_TOOL = 3, FARM_TOOL = 4, FLAG_TOOL = 8;
constexpr std::uint64_t DIG_CATEGORY = 0, ROOMS_CATEGORY = 2, ORDERS_CATEGORY = 6;

using testing::TileRect;

struct AppLeagueByHand : testing::ByHandApp {
  void SetUp() override {
    ByHandApp::SetUp();
    open_room = {80.0f, 60.0f};  // a portal's wall is nine tiles across
  }
  void read_the_message() { read_for(READING_SECONDS); }
};

TEST_F(AppLeagueByHand, MissionOneIsWonFromWhatItsTextsSay) {
  ASSERT_TRUE(choose_double_speed());
  ASSERT_TRUE(start_league_match(app, coop_campaign(), 0, 12345, {}));
  frames(2);
  if (app.menu.page && app.menu.page->kind == PageKind::TextPage) {
    ASSERT_TRUE(click_menu(menu_action::ResumeGame)) << "the briefing is closed";
  }
  ASSERT_FALSE(app.menu.page);
  ASSERT_TRUE(app.game.mission && app.game.mission->index == 0);
  read_the_log();

  // A Lair and a Mushroom Garden, each one drag, on the floor by the Soul Core.
  read_the_message();
  const std::optional<TileRect> lair = free_floor(3, 2, std::nullopt);
  ASSERT_TRUE(lair) << "free floor by the core";
  ASSERT_TRUE(choose_tool(ROOMS_CATEGORY, LAIR_TOOL));
  drag_over(*lair, 0.0f);
  const std::optional<TileRect> farm = free_floor(3, 2, lair);
  ASSERT_TRUE(farm) << "free floor by the core";
  ASSERT_TRUE(choose_tool(ROOMS_CATEGORY, FARM_TOOL));
  drag_over(*farm, 0.0f);
  EXPECT_EQ(app.game.map.t[tile_index(lair->x0, lair->y0)].k, TileKind::Lair);
  EXPECT_EQ(app.game.map.t[tile_index(farm->x0, farm->y0)].k, TileKind::Farm);

  bool walls_marked = false, flag_set = false;
  std::optional<std::string> flag_hint;
  const std::string raid = tr("coop.raid");
  while (app.game.state == STATE_PLAYING && app.game.time < 900.0) {
    run_until(5, [] { return false; });
    bool walled = false, raid_came = false;
    for (const FeedEntry& e : read_the_log()) {
      walled = walled || e.key == "msg.portal_walled" || e.key == "msg.portal_short";
      if (e.key == "msg.script_hint" && !e.args.empty()) flag_hint = e.args.front();
      raid_came = raid_came || (e.key == "msg.script" && !e.args.empty() && e.args.front() == raid);
    }
    if (walled && !walls_marked) {
      // The wall before each portal nobody holds, one drag over it with Dig.
      read_the_message();
      ASSERT_TRUE(click_button(HudButtonKind::Category, DIG_CATEGORY));
      ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[0]) << "the Dig button is the tool itself";
      for (const TilePos& p : app.game.map.portals) {
        const Tile* portal = tile_at(app.game.map.t, p.x, p.y);
        if (portal == nullptr || portal->o != Side::None) continue;
        drag_over({p.x - 3, p.y - 3, p.x + 5, p.y + 5}, 0.9f);
      }
      walls_marked = true;
    }
    if (raid_came && !flag_set && flag_hint) {
      // The hint named the tool and the place: Orders, then Flag, before the Soul Core.
      ASSERT_NE(flag_hint->find(tr("tool.flag.label")), std::string::npos) << *flag_hint;
      read_the_message();
      ASSERT_TRUE(choose_tool(ORDERS_CATEGORY, FLAG_TOOL));
      const TilePos c = app.game.map.core;
      click_tile(c.x + 1, c.y + 3);
      flag_set = true;
    }
  }
  EXPECT_TRUE(flag_set) << "the raid came after the hint";
  EXPECT_EQ(app.game.state, STATE_WON) << "at " << app.game.time << " s";
}

}  // namespace league_by_hand_gl_test
}  // namespace vt
