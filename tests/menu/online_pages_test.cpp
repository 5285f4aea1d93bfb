// The login, account and lobby pages laid out into the draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "../storage/temp_data_dir.h"
#include "../ui/ui_test_font.h"
#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "i18n/i18n.h"
#include "menu/account_pages.h"
#include "menu/lobby_page.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_frame.h"
#include "storage/store.h"
#include "ui/draw_log.h"
#include "ui/hud_layout.h"
#include "ui/kept_lines.h"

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

// Offline: the status says once that no relay answers (opening the page leaves the
// same words as its message), and no map size is offered, since only a match made on
// the relay takes it; connected, the size row is back.
TEST_F(MenuOnlinePages, TheOfflineLobby) {
  menu.page_message = tr("net.status_offline");
  menu.match_size = 128;
  settings.match_size = 128;
  draw(PageKind::Lobby);
  const auto all = lines();
  EXPECT_EQ(std::ranges::count(all, tr("net.status_offline")), 1) << ::testing::PrintToString(all);
  EXPECT_TRUE(has_line("Guest \u00B7 0 \u00B7"));
  EXPECT_TRUE(has_line(tr("net.no_rooms")));
  EXPECT_FALSE(has_line(tr_args("net.map_size", {"128", "128", "4"})));
  EXPECT_TRUE(rects_of(ma::MatchSize).empty());
  menu.page_message = tr("net.coop_create_offline");  // another message is shown beside the status
  draw(PageKind::Lobby);
  EXPECT_TRUE(has_line(kept_wrap(tr("net.coop_create_offline"), 2 * 66).front()));
  menu.page_message.reset();
  menu.lobby_view.connected = true;
  menu.lobby_view.lobby_mode = 1;
  draw(PageKind::Lobby);
  EXPECT_TRUE(has_line(tr_args("net.map_size", {"128", "128", "4"})));
  EXPECT_EQ(rects_of(ma::MatchSize).size(), 2u);
  menu.lobby_view = LobbyView{};
  const std::vector<ButtonEntry> grid = lobby_buttons(menu);
  std::vector<std::uint32_t> ids;
  for (const ButtonEntry& e : grid) ids.push_back(e.action.id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{ma::CreateMatch, ma::JoinByCode, ma::CoopCreate, ma::CoopMissionPrev,
                                             ma::CoopStart, ma::CoopMissionNext, ma::CoopSource, ma::Back}));
  EXPECT_EQ(grid[6].label, tr("net.coop_league"));  // where a click leads
  EXPECT_EQ(match_players(96), 3u);
  EXPECT_EQ(match_players(97), 4u);
  EXPECT_EQ(match_players(80), 2u);
}

TEST_F(MenuOnlinePages, TheLeagueLineNamesWhatContinueStartsAndEveryButtonSaysWhatItDoes) {
  testing::TempDataDir data;
  store_forget_cached();
  switch_coop_source(menu);  // from the story campaign's missions to the league
  ASSERT_TRUE(coop_document_mode(menu));
  ASSERT_TRUE(menu.coop_doc);
  const CampaignDoc& league = *menu.coop_doc;
  menu.coop_resume = 1;  // the first mission won: Continue starts the second
  for (const std::string lang : {"en", "de", "ru"}) {
    SCOPED_TRACE(lang);
    choose_language(lang);
    draw(PageKind::Lobby, screen(1024, 600));
    EXPECT_TRUE(has_line(tr_args("net.coop_editor_mission", {league.name, "1", league.missions[0].title})));
    EXPECT_TRUE(has_line(tr_args("net.coop_resume_about", {"2", league.missions[1].title})));
    // No button is a bare sign: each label has a word in it.
    for (const ButtonEntry& e : lobby_buttons(menu)) EXPECT_GE(utf8_length(e.label), 4u) << e.label;
    EXPECT_TRUE(check_logged_text(log, 1024.0f, 600.0f).empty());
  }
  choose_language("en");
  // Without a stored run there is no Continue and no line about it.
  menu.coop_resume.reset();
  draw(PageKind::Lobby);
  EXPECT_TRUE(rects_of(ma::CoopSolo).empty());
  EXPECT_FALSE(has_line(tr_args("net.coop_resume_about", {"1", league.missions[0].title})));
}

// The story campaign's mission line: the campaign, the mission's number and its
// title, in the words of the language (the page is also the league's, whose
// missions it names with the league's name).
TEST_F(MenuOnlinePages, TheStoryMissionLineNamesTheMissionByNumberAndTitle) {
  ASSERT_FALSE(coop_document_mode(menu));
  struct Case {
    std::string lang;
    std::uint64_t mission;
    std::string line_start;  // the words before the title
  };
  const Case cases[] = {{"en", 2, "Story campaign: mission 3, "},
                        {"de", 5, "Story-Kampagne: Mission 6, "},
                        {"hu", 11, "Történethadjárat: 12. küldetés, "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    choose_language(c.lang);
    menu.coop_mission = c.mission;
    draw(PageKind::Lobby);
    const std::optional<std::string> key = builtin_mission_title_key(c.mission);
    ASSERT_TRUE(key);
    EXPECT_TRUE(has_line(c.line_start + tr(*key)));
  }
  choose_language("en");
}

// Whatever mission index the menu holds, the page shows, and "AI partner" starts, a
// story mission that two masters can play; one that suits is kept as it is.
TEST_F(MenuOnlinePages, TheStoryLineKeepsToAMissionTwoMastersCanPlay) {
  ASSERT_FALSE(coop_document_mode(menu));
  for (std::uint64_t n = 0; n < BUILTIN_MISSION_COUNT + 2; ++n) {
    menu.coop_mission = n;
    draw(PageKind::Lobby);
    EXPECT_TRUE(is_match_mission(menu.coop_mission)) << n;
    if (is_match_mission(n)) {
      EXPECT_EQ(menu.coop_mission, n);
    }
  }
}

// Every button of the page is as readable as the others: its label is drawn at the
// page's full size in every language on a 1024 x 600 screen, whichever campaign the
// co-op choices show, and in a room.
TEST_F(MenuOnlinePages, EveryLobbyButtonIsDrawnFullSizeInEveryLanguage) {
  testing::TempDataDir data;
  store_forget_cached();
  CampaignDoc own;
  own.name = "Own";
  own.missions.resize(1);
  LobbyView room;
  room.connected = true;
  room.lobby_mode = 2;
  room.room_code = "AB12CD";
  room.seated = room.is_host = true;
  const auto draw_full_size = [&](const char* what) {
    SCOPED_TRACE(what);
    draw(PageKind::Lobby, screen(1024, 600));
    ASSERT_FALSE(log.buttons.empty());
    for (const LoggedButton& b : log.buttons)
      for (const LoggedGlyph& g : log.glyphs) {
        const float cx = g.rect.x + g.rect.w / 2.0f, cy = g.rect.y + g.rect.h / 2.0f;
        if (g.role == GlyphRole::Text && rect_contains(b.rect, cx, cy)) {
          EXPECT_EQ(g.rect.h, 16.0f) << b.label;
        }
      }
  };
  MenuState first;
  switch_coop_source(first);  // builds the league once; its buttons' words come from the language
  for (std::string_view code : LANGUAGE_CODES) {
    SCOPED_TRACE(code);
    choose_language(code);
    menu = MenuState{};
    menu.campaign = own;
    menu.coop_doc = first.coop_doc;
    draw_full_size("the story campaign");
    switch_coop_source(menu);
    menu.coop_resume = 1;
    draw_full_size("the league");
    switch_coop_source(menu);
    draw_full_size("the own campaign");
    menu.lobby_view = room;
    draw_full_size("a room");
  }
  choose_language("en");
}

TEST_F(MenuOnlinePages, TheChosenCoopCampaignIsStoredAndRestored) {
  testing::TempDataDir data;
  store_forget_cached();
  CampaignDoc own;
  own.missions.resize(1);
  struct Step {
    bool own_campaign;
    std::string stored;
    bool use_doc, generated;
  };
  // The source button goes story -> league -> own (when there is one) -> story.
  const Step steps[] = {{false, "league", true, true}, {false, "story", false, false},
                        {true, "league", true, true},  {true, "own", true, false},
                        {true, "story", false, false}};
  for (const Step& step : steps) {
    menu.campaign = step.own_campaign ? own : CampaignDoc{};
    switch_coop_source(menu);
    EXPECT_EQ(store_get(STORE_KEY_COOP_SOURCE).value_or(""), step.stored);
    // A restart reads it back into a fresh menu.
    MenuState restarted;
    restarted.campaign = menu.campaign;
    restore_coop_source(restarted, store_get(STORE_KEY_COOP_SOURCE).value_or(""));
    EXPECT_EQ(restarted.coop_use_doc, step.use_doc) << step.stored;
    EXPECT_EQ(restarted.coop_generated, step.generated) << step.stored;
  }
  // A stored own campaign that is gone, or a value no build wrote, falls back to the story.
  for (const char* stored : {"own", "garbage", ""}) {
    MenuState restarted;
    restore_coop_source(restarted, stored);
    EXPECT_FALSE(restarted.coop_use_doc) << stored;
    EXPECT_FALSE(restarted.coop_generated) << stored;
  }
}

TEST_F(MenuOnlinePages, TheStatusBoxCoversNoTextOfThePageUnderIt) {
  // The toast of a league start over the mission's story, the briefing and the lobby.
  menu.text_title = tr("coop.m01.title");
  menu.text_body = tr("camp.m07.story") + "\n\n" + tr("camp.m13.story") + "\n\n" + tr("camp.m20.story");
  const std::string status = tr("net.coop_solo_started");
  const Page pages[] = {page_of(PageKind::TextPage), Page{.kind = PageKind::Briefing, .opener = 1, .index = 7},
                        page_of(PageKind::Lobby)};
  for (const Page& page : pages)
    for (const auto& [w, h] : {std::pair{1024.0f, 600.0f}, {1280.0f, 800.0f}, {1280.0f, 720.0f}, {800.0f, 600.0f}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(page.kind)) + " at " + std::to_string(w) + " x " + std::to_string(h));
      menu.page = page;
      log = record_only_log();
      {
        const ScopedDrawLog recording(log);
        draw_menu(menu, font, screen(w, h), MenuFrameInput{&settings, &status, std::nullopt, &cloud});
      }
      EXPECT_TRUE(has_line(status));
      for (const TextFault& f : check_logged_text(log, w, h)) ADD_FAILURE() << f.text << ": " << f.why;
    }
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
