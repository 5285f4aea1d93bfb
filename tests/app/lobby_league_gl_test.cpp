// The multiplayer page as a newcomer meets it, clicked through the frame loop: from
// the title to a co-op match beside the AI partner with no refusal on the way, the
// league found by the name on its button, and a red line about another choice gone
// once the league is chosen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/frame_loop.h"
#include "i18n/i18n.h"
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
  std::optional<std::string> label_of(std::uint32_t id) const {
    for (const ButtonEntry& e : lobby_buttons(app.menu))
      if (e.action.id == id) return e.label;
    return std::nullopt;
  }
};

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
