// The login, account and lobby pages laid out into the draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../ui/ui_test_font.h"
#include "i18n/i18n.h"
#include "menu/account_pages.h"
#include "menu/lobby_page.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_frame.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

namespace ma = menu_action;

class MenuOnlinePages : public ::testing::Test {
 protected:
  MenuOnlinePages() {
    choose_language("en");
    cloud.pending.reset();
  }
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  MenuState menu;
  Settings settings;
  CloudClient cloud;

  static MenuScreen screen(float w, float h, float s = 1.0f) { return MenuScreen{w, h, s, NO_TOUCH, 0.0}; }

  void draw(PageKind kind, const MenuScreen& sc = screen(1280, 800)) {
    if (!menu.page || menu.page->kind != kind) menu.page = page_of(kind);
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_menu(menu, font, sc, MenuFrameInput{&settings, nullptr, std::nullopt, &cloud});
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const LoggedLine& l : logged_lines(log)) out.push_back(l.text);
    return out;
  }
  // A drawn line holds the text (lines on one height are logged as one).
  ::testing::AssertionResult has_line(std::string_view text) const {
    const auto all = lines();
    if (std::ranges::any_of(all, [&](const std::string& l) { return l.find(text) != std::string::npos; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no line \"" << text << "\" in " << ::testing::PrintToString(all);
  }
  std::vector<const ClickRect*> rects_of(std::uint32_t id) const {
    std::vector<const ClickRect*> out;
    for (const ClickRect& r : menu.click_rects)
      if (r.action.id == id) out.push_back(&r);
    return out;
  }
};

TEST_F(MenuOnlinePages, LoginStacksItsButtonsWhenNarrow) {
  const LoginLayout wide = login_layout(screen(1280, 800), false);
  EXPECT_TRUE(wide.side_by_side);
  EXPECT_EQ(wide.rows, 13);
  EXPECT_EQ(wide.login.y, wide.y + 152.0f);
  const LoginLayout narrow = login_layout(screen(480, 800), false);
  ASSERT_FALSE(narrow.side_by_side);
  EXPECT_EQ(narrow.rows, 15);
  EXPECT_EQ(narrow.standalone.w, narrow.field_w);
  EXPECT_EQ(narrow.login.y, narrow.y + 200.0f);

  draw(PageKind::Login);
  const auto ids = [&] {
    std::vector<std::uint32_t> out;
    for (const ClickRect& r : menu.click_rects) out.push_back(r.action.id);
    return out;
  }();
  ASSERT_GE(ids.size(), 4u);
  EXPECT_EQ(std::vector<std::uint32_t>(ids.begin(), ids.begin() + 4),
            (std::vector<std::uint32_t>{ma::FocusField, ma::FocusField, ma::Standalone, ma::SubmitLogin}));
  EXPECT_TRUE(has_line(tr("login.title")));
}

TEST_F(MenuOnlinePages, LoginMessageShowsTwoLinesAtMost) {
  menu.page_message = std::string(300, 'x');
  draw(PageKind::Login);
  const auto all = lines();
  const auto cut = std::ranges::count_if(all, [](const std::string& l) { return !l.empty() && l[0] == 'x'; });
  EXPECT_EQ(cut, 2);
}

TEST_F(MenuOnlinePages, LoginSetUpHintWrapsInsideTheFrameInEveryLanguage) {
  cloud.setup = true;
  for (std::string_view code : LANGUAGE_CODES) {
    SCOPED_TRACE(code);
    choose_language(code);
    draw(PageKind::Login, screen(1024, 768));
    EXPECT_TRUE(check_logged_text(log, 1024, 768).empty());
    const LoginLayout l = login_layout(screen(1024, 768), true);
    for (const std::string& line : word_wrap(tr("login.setup_hint"), static_cast<std::size_t>(2 * (l.cols - 6))))
      EXPECT_TRUE(has_line(line));
  }
  choose_language("en");
}

TEST_F(MenuOnlinePages, AccountListsUsersWithTwoClickDeleteAndClampsTheScroll) {
  cloud.session = Session{"t", "root", true};
  for (int i = 0; i < 12; ++i) cloud.users.push_back({"user" + std::to_string(i), i == 0});
  menu.list_scroll = 50;
  draw(PageKind::Account);
  EXPECT_TRUE(has_line(tr_args("account.title_admin", {"root"})));
  EXPECT_EQ(menu.list_scroll, 12 - menu.list_rows);
  menu.list_scroll = 0;
  draw(PageKind::Account);
  EXPECT_TRUE(has_line("user0 (admin)"));
  const auto deletes = rects_of(ma::UserEntry);
  ASSERT_FALSE(deletes.empty());
  EXPECT_EQ(deletes.front()->action.b, 1u);  // the admin row has no button
  EXPECT_EQ(deletes.size(), menu.list_rows - 1);
  EXPECT_TRUE(has_line("1-" + std::to_string(menu.list_rows) + "/12"));

  const ClickRect del = *deletes.front();
  const MenuLists lists{{}, {}, {}, {}, false, 0, false};
  std::vector<std::string> names;
  for (const CloudUser& u : cloud.users) names.push_back(u.name);
  const MenuLists with_users{{}, names, {}, {}, false, 0, false};
  AppCommand c = click_menu(menu, settings, with_users, del.x + 1, del.y + 1);
  EXPECT_EQ(c.kind, AppCommandKind::NoCommand);  // armed
  draw(PageKind::Account);
  EXPECT_TRUE(has_line(tr("saves.sure")));
  c = click_menu(menu, settings, with_users, del.x + 1, del.y + 1);
  EXPECT_EQ(c.kind, AppCommandKind::NetUserEntry);
  EXPECT_EQ(c.text, "user1");
  (void)lists;
}

TEST_F(MenuOnlinePages, TheOfflineLobby) {
  menu.page_message = tr("net.status_offline");
  menu.match_size = 128;
  settings.match_size = 128;
  draw(PageKind::Lobby);
  EXPECT_TRUE(has_line(tr("net.status_offline")));
  EXPECT_TRUE(has_line("Guest \u00B7 0 \u00B7"));
  EXPECT_TRUE(has_line(tr("net.no_rooms")));
  EXPECT_TRUE(has_line(tr_args("net.map_size", {"128", "128", "4"})));
  const std::vector<ButtonEntry> grid = lobby_buttons(menu);
  std::vector<std::uint32_t> ids;
  for (const ButtonEntry& e : grid) ids.push_back(e.action.id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{ma::CreateMatch, ma::JoinByCode, ma::CoopMissionPrev, ma::CoopCreate,
                                             ma::CoopMissionNext, ma::CoopStart, ma::CoopSource, ma::Back}));
  EXPECT_EQ(grid[6].label, tr("net.coop_league"));
  EXPECT_EQ(match_players(96), 3u);
  EXPECT_EQ(match_players(97), 4u);
  EXPECT_EQ(match_players(80), 2u);
}

TEST_F(MenuOnlinePages, LobbySeatOfTheAiIsMarkedInTheLanguage) {
  choose_language("de");
  menu.lobby_view.seats = {SeatEntry{"", false, false, true, 2, 1}};
  draw(PageKind::Lobby);
  EXPECT_TRUE(has_line(tr("net.side2") + "  KI  \u2713"));
  choose_language("en");
}

TEST_F(MenuOnlinePages, LobbyRoomsScrollAndChatShowsTheNewestThree) {
  for (int i = 0; i < 5; ++i) menu.lobby_view.room_list.push_back(RoomEntry{std::nullopt, "ROOM" + std::to_string(i), "", std::nullopt, std::nullopt, 2, false, false});
  for (int i = 0; i < 10; ++i) menu.lobby_view.chat_lines.push_back({"p", false, 0, "line" + std::to_string(i)});
  menu.list_scroll = 3;
  draw(PageKind::Lobby);
  EXPECT_EQ(menu.list_scroll, 1u);
  EXPECT_TRUE(has_line("2-5/5"));
  EXPECT_TRUE(has_line("p: line9"));
  EXPECT_TRUE(has_line("p: line7"));
  EXPECT_FALSE(has_line("p: line6"));
  EXPECT_FALSE(has_line("p: line1"));
  const auto all = lines();
  EXPECT_LT(std::ranges::find(all, "p: line9"), std::ranges::find(all, "p: line8"));
  EXPECT_EQ(rects_of(ma::JoinMatch).size(), 4u);
}

TEST_F(MenuOnlinePages, DocumentModeWithoutASuitableMissionDropsTheCoopButtons) {
  CampaignDoc doc;
  doc.missions.resize(2);  // 96 x 80 maps without goals: none suits co-op
  menu.campaign = doc;
  menu.coop_use_doc = true;
  draw(PageKind::Lobby);
  EXPECT_TRUE(has_line(tr("net.coop_editor_none")));
  EXPECT_TRUE(rects_of(ma::CoopStart).empty());
  EXPECT_EQ(rects_of(ma::CoopSource).size(), 1u);
}

}  // namespace
}  // namespace vt
