// The multiplayer page as a newcomer meets it, clicked through the frame loop: from
// the title to a co-op match beside the AI partner with no refusal on the way, the
// league found by the name on its button, and a red line about another choice gone
// once the league is chosen; offline, the page says once that no relay answers and
// offers no map size that no match would take.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "menu/lobby_page.h"
#include "menu/menu_state.h"
#include "sdl_frame_app.h"

namespace vt {
namespace lobby_league_gl_test {  // named: its fixture stays inside it in a batch

namespace ma = menu_action;

struct AppLobbyLeague : testing::SdlFrameApp {
  void SetUp() override {
    SdlFrameApp::SetUp();
    ASSERT_TRUE(click_menu(ma::OpenLobby)) << "the title offers the multiplayer page";
    frames(2);
    ASSERT_TRUE(app.menu.page && app.menu.page->kind == PageKind::Lobby);
  }
  bool refused() const { return app.menu.page_message == tr("net.coop_editor_none"); }
  // The lines the next frame draws.
  std::vector<std::string> drawn_lines() {
    DrawLog log = record_only_log();
    log.draw = true;
    {
      const ScopedDrawLog recording(log);
      frame();
    }
    std::vector<std::string> out;
    for (const LoggedLine& l : logged_lines(log)) out.push_back(l.text);
    return out;
  }
  std::optional<std::string> label_of(std::uint32_t id) const {
    for (const ButtonEntry& e : lobby_buttons(app.menu))
      if (e.action.id == id) return e.label;
    return std::nullopt;
  }
};

// Opened from the title with no relay to reach, the page says so in one line (its
// status), and shows no map size: that is the size of a match made on the relay.
TEST_F(AppLobbyLeague, OfflineItSaysOnceThatNoRelayAnswersAndOffersNoMapSize) {
  const std::vector<std::string> lines = drawn_lines();
  const std::string offline = tr("net.status_offline");
  EXPECT_EQ(std::ranges::count_if(lines, [&](const std::string& l) { return l.find(offline) != std::string::npos; }), 1)
      << ::testing::PrintToString(lines);
  const std::string n = std::to_string(app.settings.match_size);
  const std::string size = tr_args("net.map_size", {n, n, std::to_string(match_players(app.settings.match_size))});
  for (const std::string& l : lines) EXPECT_EQ(l.find(size), std::string::npos) << l;
  EXPECT_TRUE(std::ranges::none_of(app.menu.click_rects, [](const ClickRect& r) { return r.action.id == ma::MatchSize; }));
}

// The page opens on the story campaign; its mission line and "AI partner" name a
// mission two masters can play, so the first click starts it.
TEST_F(AppLobbyLeague, AiPartnerStartsThePagesMissionAtTheFirstClick) {
  ASSERT_TRUE(click_menu(ma::CoopStart));
  frames(2);
  EXPECT_FALSE(refused());
  EXPECT_TRUE(app.league_match) << "the co-op match beside the AI partner started";
}

// "Co-op campaign" says why it cannot open a room here and what plays instead; the
// source button names the league; choosing it clears that line, and "AI partner"
// starts the league's first mission.
TEST_F(AppLobbyLeague, ANewcomerReachesTheLeagueFromWhatThePageSays) {
  ASSERT_TRUE(click_menu(ma::CoopCreate));
  frames(1);
  EXPECT_EQ(app.menu.page_message, tr("net.coop_create_offline")) << "the click does not pass in silence";
  EXPECT_EQ(label_of(ma::CoopSource), tr("net.coop_league"));
  ASSERT_TRUE(click_menu(ma::CoopSource));
  frames(1);
  EXPECT_FALSE(app.menu.page_message) << "the line about the story campaign's mission stays";
  ASSERT_TRUE(coop_document_mode(app.menu) && app.menu.coop_generated) << "the league is chosen";
  EXPECT_EQ(app.menu.coop_doc_mission, 0u);
  ASSERT_TRUE(click_menu(ma::CoopStart));
  frames(2);
  EXPECT_FALSE(refused());
  EXPECT_TRUE(app.league_match);
  ASSERT_TRUE(app.game.mission);
  EXPECT_EQ(app.game.mission->index, 0u) << "the league's first mission";
}

}  // namespace lobby_league_gl_test
}  // namespace vt
