// The menu spine: hit test and two-click rule, Back, typing, Enter and the action
// dispatch, all on the menu state alone.
#include <gtest/gtest.h>

#include <string>

#include "i18n/i18n.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_frame.h"
#include "menu/menu_text_entry.h"

namespace vt {
namespace {

using K = AppCommandKind;
namespace ma = menu_action;

// Exercises the menu's logic without drawing: tests build a MenuState, place click rects by hand
// where a click is needed, and check the new state and the returned AppCommand. A click or key
// press either changes the menu state alone, which mostly shows as NoCommand, or also yields a
// command for the caller to carry out. An action carries an id and two arguments, a for a
// direction or amount and b for an index. on_page builds the usual starting state; its opener
// records where a page was opened from, and for pages such as the settings 1 leads Back to the
// main page and 0 to the pause page.
MenuState on_page(PageKind kind, std::uint8_t opener = 0) {
  MenuState m;
  m.page = Page{.kind = kind, .opener = opener};
  return m;
}

TEST(MenuSpineHitTest, FirstRecordedWinsAndEdgesAreInclusive) {
  MenuState m;
  // The rects span x 10 to 30 and 15 to 35 at the same height, so the points (20, 15) and (30, 20)
  // lie in both, while (35, 20) is the far corner of the second alone.
  m.click_rects = {{10, 10, 20, 10, MenuAction{ma::OpenNewGame}}, {15, 10, 20, 10, MenuAction{ma::LoadGame}}};
  EXPECT_EQ(hit_test_menu(m, 20, 15)->action.id, ma::OpenNewGame) << "overlap: the first recorded wins";
  EXPECT_EQ(hit_test_menu(m, 30, 20)->action.id, ma::OpenNewGame) << "right and bottom edges hit";
  EXPECT_EQ(hit_test_menu(m, 10, 10)->action.id, ma::OpenNewGame);
  EXPECT_EQ(hit_test_menu(m, 35, 20)->action.id, ma::LoadGame);
  EXPECT_EQ(hit_test_menu(m, 35.01f, 20), nullptr);
  EXPECT_EQ(hit_test_menu(m, 9.99f, 15), nullptr);
}

TEST(MenuSpineTwoClicks, ArmsRunsDisarmsAndRearms) {
  MenuState m = on_page(PageKind::Saves);
  Settings settings;
  const CloudSave saves[] = {{"a1", "first"}, {"b2", "second"}};
  const MenuLists lists{.saves = saves};
  // Two delete buttons that differ only in b, the row of the save, at y 0 to 10 and 20 to 30.
  m.click_rects = {{0, 0, 10, 10, MenuAction{ma::DeleteSave, 0, 0}}, {0, 20, 10, 10, MenuAction{ma::DeleteSave, 0, 1}}};

  EXPECT_EQ(click_menu(m, settings, lists, 5, 5).kind, K::NoCommand) << "the first click only arms";
  ASSERT_TRUE(m.pending_confirm);
  const AppCommand run = click_menu(m, settings, lists, 5, 5);
  EXPECT_EQ(run.kind, K::RunCloudDelete);
  EXPECT_EQ(run.id, "a1");
  // Running the action clears the confirmation, so deleting again takes two clicks again.
  EXPECT_FALSE(m.pending_confirm);

  click_menu(m, settings, lists, 5, 5);
  EXPECT_EQ(click_menu(m, settings, lists, 50, 50).kind, K::NoCommand);
  EXPECT_FALSE(m.pending_confirm) << "a click on nothing disarms";

  // Armed on row 0, then clicked on row 1: the confirmation is tied to the row, so it moves to b =
  // 1 and only the next click there deletes "b2".
  click_menu(m, settings, lists, 5, 5);
  EXPECT_EQ(click_menu(m, settings, lists, 5, 25).kind, K::NoCommand) << "another row arms instead of running";
  EXPECT_EQ(m.pending_confirm->b, 1u);
  EXPECT_EQ(click_menu(m, settings, lists, 5, 25).id, "b2");
}

TEST(MenuSpineTwoClicks, SaveEntryNeedsTwoClicksOnlyInSaveMode) {
  Settings settings;
  const CloudSave saves[] = {{"id7", "keep"}};
  // Mode 0 loads the clicked save at once. Mode 1 writes to it, and the existing save's name goes
  // along as the text of the upload.
  for (std::uint8_t mode : {0, 1}) {
    MenuState m = on_page(PageKind::Saves);
    m.page->mode = mode;
    m.click_rects = {{0, 0, 10, 10, MenuAction{ma::SaveEntry, 0, 0}}};
    const AppCommand first = click_menu(m, settings, MenuLists{.saves = saves}, 1, 1);
    if (mode == 0) {
      EXPECT_EQ(first.kind, K::RunCloudLoad);
    } else {
      EXPECT_EQ(first.kind, K::NoCommand);
      const AppCommand second = click_menu(m, settings, MenuLists{.saves = saves}, 1, 1);
      EXPECT_EQ(second.kind, K::RunCloudUpload);
      EXPECT_EQ(second.text, "keep");
    }
  }
}

TEST(MenuSpineBack, TableOfPages) {
  struct Case {
    Page from;
    std::optional<PageKind> to;
  };
  // An empty target means that no page follows and the game is shown. NewGame and Account lead to
  // the main page although their opener is 0, and a briefing reads its opener differently: 0 is
  // the campaign map, 1 the pause page. Main and Login lead back to themselves.
  const Case cases[] = {
      {Page{.kind = PageKind::Main}, PageKind::Main},
      {Page{.kind = PageKind::NewGame}, PageKind::Main},
      {Page{.kind = PageKind::Account}, PageKind::Main},
      {Page{.kind = PageKind::Pause}, std::nullopt},
      {Page{.kind = PageKind::TextPage}, std::nullopt},
      {Page{.kind = PageKind::Settings, .opener = 1}, PageKind::Main},
      {Page{.kind = PageKind::Settings, .opener = 0}, PageKind::Pause},
      {Page{.kind = PageKind::Bestiary, .opener = 0}, PageKind::Pause},
      {Page{.kind = PageKind::Saves, .opener = 1}, PageKind::Main},
      {Page{.kind = PageKind::Briefing, .opener = 0}, PageKind::CampaignMap},
      {Page{.kind = PageKind::Briefing, .opener = 1}, PageKind::Pause},
      {Page{.kind = PageKind::Login}, PageKind::Login},
  };
  for (const Case& c : cases) {
    MenuState m;
    m.page = c.from;
    m.language_open = true;
    const auto next = menu_back(m, current_opener(m));
    EXPECT_EQ(next.has_value(), c.to.has_value()) << static_cast<int>(c.from.kind);
    // Both sides are tested first because a mismatch reported above does not stop the loop, and an
    // empty optional must not be dereferenced.
    if (next && c.to) {
      EXPECT_EQ(next->kind, *c.to) << static_cast<int>(c.from.kind);
    }
    EXPECT_FALSE(m.language_open);
  }
  MenuState capture;
  // The page's index 12 is not carried into the result: the way back keeps the opener 1 and goes
  // to tab 5.
  capture.page = Page{.kind = PageKind::KeyCapture, .opener = 1, .index = 12};
  const auto settings = menu_back(capture, current_opener(capture));
  EXPECT_TRUE(menu_page_eq(settings, settings_page(1, 5))) << "Esc on key capture returns to the keys tab";
  MenuState playing;
  // Without a page the game is running, and Back then opens the pause page.
  playing.page.reset();
  EXPECT_EQ(menu_back(playing, 0)->kind, PageKind::Pause);
}

TEST(MenuSpineTextEntry, LimitsControlsAndTabMasks) {
  MenuState m = on_page(PageKind::Login);
  // The limit of 40 counts characters, not bytes: 39 letters and the two-byte é are 40 characters
  // in 41 bytes, so é is stored whole and z is refused.
  menu_type_text(m, std::string(39, 'a') + "\xC3\xA9" + "z", false, false);
  EXPECT_EQ(m.text_fields[0], std::string(39, 'a') + "\xC3\xA9") << "the 41st character is dropped";
  m.text_fields[0].clear();
  // Covers a low control code, DEL, the two-byte control U+0085 and a carriage return. The literal
  // is split because b, c and d are hex digits and would otherwise be read as part of the escape
  // before them.
  menu_type_text(m, "a\x01" "b\x7F" "c\xC2\x85" "d\r", false, false);
  EXPECT_EQ(m.text_fields[0], "abcd") << "control characters are never stored";

  struct Case {
    PageKind page;
    std::uint32_t after_one, after_two;
  };
  // Focus starts at 0. Login and Lobby go round two fields, so the second Tab returns to 0, while
  // Account still has a field 2 to go to.
  for (const Case c : {Case{PageKind::Login, 1, 0}, Case{PageKind::Lobby, 1, 0}, Case{PageKind::Account, 1, 2}}) {
    MenuState p = on_page(c.page);
    // Tab arrives both as a character in the text and as the key flag. Were both counted, the
    // focus on Login would move twice and end at 0 again.
    menu_type_text(p, "\t", true, false);  // the key and its character count once
    EXPECT_EQ(p.focus, c.after_one);
    menu_type_text(p, "", true, false);
    EXPECT_EQ(p.focus, c.after_two);
  }
  MenuState saves = on_page(PageKind::Saves);
  saves.page->mode = 1;
  saves.save_name = "Cave";
  // Text is applied before Backspace: "Cave" becomes "CaveX" and then "Cave" again. The other
  // order would leave "CavX".
  menu_type_text(saves, "\tX", false, true);
  EXPECT_EQ(saves.focus, 0u) << "the saves page has one field";
  EXPECT_EQ(saves.save_name, "Cave") << "typed X, then Backspace";

  MenuState main_page;
  menu_type_text(main_page, "abc", false, false);
  EXPECT_TRUE(main_page.text_fields[0].empty()) << "pages without fields take no text";
}

TEST(MenuSpineEnter, FormCommandsPerPage) {
  MenuState login = on_page(PageKind::Login);
  // The spaces around the name are trimmed before it goes into the command.
  login.text_fields = {"  mira ", "pw", "", ""};
  const AppCommand c = menu_enter(login);
  EXPECT_EQ(c.kind, K::NetLogin);
  EXPECT_EQ(c.text, "mira");
  MenuState lobby = on_page(PageKind::Lobby);
  lobby.focus = 1;
  // Field 1 of the lobby is the chat line. Enter sends it and empties the field, so a second Enter
  // cannot send the same text again.
  lobby.text_fields[1] = "hello";
  EXPECT_EQ(menu_enter(lobby).text, "hello");
  EXPECT_TRUE(lobby.text_fields[1].empty());
  MenuState account = on_page(PageKind::Account);
  account.focus = 2;
  EXPECT_EQ(menu_enter(account).kind, K::NetCreateUser);
  MenuState pause = on_page(PageKind::Pause);
  // A page without a form answers with NoNetCommand, a different value from the NoCommand of the
  // dispatch.
  EXPECT_EQ(menu_enter(pause).kind, K::NoNetCommand);
}

TEST(MenuDispatch, SettingsSteps) {
  struct Case {
    std::uint32_t id;
    std::int32_t dir;
    std::uint64_t before, after;
  };
  // Match sizes step through a fixed list and stop at its ends, 80 and 256. A value not in the
  // list steps from one fixed place whatever its size: both 300 and 100 go up to 160. Map sides
  // instead move by 32 from where they are, held within 64 to 256, so 100 becomes 132 or 68.
  const Case sizes[] = {
      {ma::MatchSize, 1, 300, 160}, {ma::MatchSize, -1, 300, 96}, {ma::MatchSize, 1, 256, 256},
      {ma::MatchSize, -1, 80, 80},  {ma::MatchSize, 1, 100, 160}, {ma::MapWidth, 1, 256, 256},
      {ma::MapWidth, -1, 64, 64},   {ma::MapWidth, 1, 100, 132},  {ma::MapHeight, -1, 100, 68},
      {ma::MapHeight, 1, 64, 96},
  };
  for (const Case& c : sizes) {
    MenuState m = on_page(PageKind::NewGame);
    Settings s;
    // All three sizes start equal, so one table serves every id and the line below picks the one
    // the action changes.
    s.match_size = s.map_w = s.map_h = c.before;
    // RunSettingsChanged comes back even when the value was already at its end and stayed the
    // same.
    EXPECT_EQ(dispatch_menu_action(m, s, {}, MenuAction{c.id, c.dir}).kind, K::RunSettingsChanged);
    const std::uint64_t got = c.id == ma::MatchSize ? s.match_size : c.id == ma::MapWidth ? s.map_w : s.map_h;
    EXPECT_EQ(got, c.after) << c.id << " from " << c.before << " by " << c.dir;
  }
  // Rows are start, direction and result. Difficulty wraps round its three values, 0 down to 2 and
  // 2 up to 0, and a stored 7 comes back into the range.
  const std::array<std::array<int, 3>, 3> difficulties = {{{0, -1, 2}, {2, 1, 0}, {7, 1, 2}}};
  for (const auto& [from, dir, to] : difficulties) {
    MenuState m;
    Settings s;
    s.difficulty = static_cast<std::uint8_t>(from);
    dispatch_menu_action(m, s, {}, MenuAction{ma::Difficulty, dir});
    EXPECT_EQ(s.difficulty, to) << from << " by " << dir;
  }
  MenuState m;
  Settings s;
  // One flip for each direction, which together restore the default of false.
  for (std::int32_t dir : {1, -1}) dispatch_menu_action(m, s, {}, MenuAction{ma::ToggleSurface, dir});
  EXPECT_FALSE(s.surface) << "either arrow toggles";
  s.keys["help"] = "F1";
  EXPECT_EQ(dispatch_menu_action(m, s, {}, MenuAction{ma::ResetKeys}).kind, K::RunSettingsChanged);
  EXPECT_TRUE(s.keys.empty());
}

TEST(MenuDispatch, PagesOpenersAndChecks) {
  Settings s;
  MenuState m;  // on Main
  dispatch_menu_action(m, s, {}, MenuAction{ma::OpenSettings});
  EXPECT_TRUE(menu_page_eq(m.page, settings_page(1, 0)));
  // Set to a non-zero value so that the reset by the change of tab can be seen.
  m.list_scroll = 4;
  dispatch_menu_action(m, s, {}, MenuAction{ma::SettingsTab, 0, 5});
  EXPECT_TRUE(menu_page_eq(m.page, settings_page(1, 5))) << "the settings page keeps its opener";
  EXPECT_EQ(m.list_scroll, 0u);
  EXPECT_EQ(dispatch_menu_action(m, s, {}, MenuAction{ma::OptionStep, 1, 0}).kind, K::NoCommand) << "tab 5 has no options";
  // The opener 1 taken when the settings were opened from the main page decides where this leads.
  dispatch_menu_action(m, s, {}, MenuAction{ma::Back});
  EXPECT_EQ(m.page->kind, PageKind::Main);

  MenuState pause = on_page(PageKind::Pause);
  dispatch_menu_action(pause, s, {}, MenuAction{ma::OpenBestiary});
  EXPECT_TRUE(menu_page_eq(pause.page, Page{.kind = PageKind::Bestiary, .opener = 0, .index = 0, .level = 1, .entry = 1}));

  MenuState title;
  EXPECT_EQ(dispatch_menu_action(title, s, {}, MenuAction{ma::StartMission}).kind, K::NoCommand) << "only on a briefing";
  EXPECT_EQ(dispatch_menu_action(title, s, {}, MenuAction{ma::ShowBriefing}).kind, K::NoCommand);
  EXPECT_EQ(title.page->kind, PageKind::Main) << "no running mission, no briefing";
  // Opening the briefing stores b as the page's index, and StartMission takes its mission number
  // from there, not from its own arguments.
  dispatch_menu_action(title, s, {}, MenuAction{ma::OpenBriefing, 0, 3});
  const AppCommand start = dispatch_menu_action(title, s, {}, MenuAction{ma::StartMission});
  EXPECT_EQ(start.kind, K::RunStartBuiltinMission);
  EXPECT_EQ(start.number, 3u);

  MenuState resume = on_page(PageKind::Pause);
  EXPECT_EQ(dispatch_menu_action(resume, s, {}, MenuAction{ma::ResumeGame}).kind, K::RunResume);
  // The dispatch closes the page itself; the caller only has to act on RunResume.
  EXPECT_FALSE(resume.page);
}

TEST(MenuDispatch, CommandsAndOutOfRangeIndices) {
  Settings s;
  MenuState m;
  // Sent with a and b at zero and without lists. The last row is an id that no action uses, which
  // must be ignored.
  const std::pair<std::uint32_t, K> simple[] = {
      {ma::ContinueGame, K::RunContinue},  {ma::LoadGame, K::RunLoad},         {ma::SaveGame, K::RunSave},
      {ma::OpenHelp, K::RunHelp},          {ma::ToMainMenu, K::RunLeaveToTitle}, {ma::StartGame, K::RunNewFreeGame},
      {ma::SaveFile, K::RunSaveToFile},    {ma::LoadFile, K::RunLoadFromFile}, {ma::ProjectLink, K::RunProjectLink},
      {ma::CreditLink1, K::RunCreditLink1}, {ma::StartTutorial, K::RunStartTutorial},
      {ma::BackToEditor, K::RunBackToEditor}, {ma::CampaignNew, K::NoCommand}, {ma::MissionSelect, K::NoCommand},
      {99, K::NoCommand},
  };
  for (const auto& [id, kind] : simple) EXPECT_EQ(dispatch_menu_action(m, s, {}, MenuAction{id}).kind, kind) << id;

  const CloudSave saves[] = {{"x", "one"}};
  const std::string users[] = {"ann"};
  const LobbySeat seats[] = {{.side = 0}};
  const MenuLists lists{.saves = saves, .users = users, .seats = seats};
  // Every list has one entry, so index 5 is past its end, as when a list became shorter after its
  // rows were drawn.
  for (std::uint32_t id : {ma::SaveEntry, ma::DeleteSave, ma::UserEntry, ma::JoinMatch, ma::TakeSide, ma::SetSideAi,
                           ma::SetSideTeam})
    EXPECT_EQ(dispatch_menu_action(m, s, lists, MenuAction{id, 0, 5}).kind, K::NoCommand) << "stale index, action " << id;
  EXPECT_EQ(dispatch_menu_action(m, s, lists, MenuAction{ma::SetSideAi, 0, 0}).kind, K::NoCommand) << "side 0 has no AI";
  EXPECT_EQ(dispatch_menu_action(m, s, lists, MenuAction{ma::UserEntry, 0, 0}).text, "ann");

  EXPECT_EQ(dispatch_menu_action(m, s, {}, MenuAction{ma::SendGold, 100}).kind, K::NoCommand) << "nobody to send to";
  m.gold_targets = {2, 3};
  // Index 9 with two recipients falls back to the last one, side 3. The amount -1 is handed on
  // unchanged.
  m.gold_target = 9;
  const AppCommand gold = dispatch_menu_action(m, s, {}, MenuAction{ma::SendGold, -1});
  EXPECT_EQ(gold.kind, K::RunSendGold);
  EXPECT_EQ(gold.side, 3) << "a shrunken list uses the last recipient";
  EXPECT_EQ(gold.amount, -1);
  m.gold_target = 1;
  // Steps to the next recipient, and from the last of two that is index 0 again.
  dispatch_menu_action(m, s, {}, MenuAction{ma::GoldTarget});
  EXPECT_EQ(m.gold_target, 0u);

  MenuState lobby = on_page(PageKind::Lobby);
  lobby.text_fields[1] = "gg";
  EXPECT_EQ(dispatch_menu_action(lobby, s, {}, MenuAction{ma::FocusField, 0, 1}).kind, K::NetFocusHint);
  EXPECT_EQ(lobby.focus, 1u);
  EXPECT_EQ(dispatch_menu_action(lobby, s, {}, MenuAction{ma::ChatSend}).text, "gg");
  EXPECT_TRUE(lobby.text_fields[1].empty());
  MenuState title;
  // Both effects come from one action: the lobby page opens at once, and the command asks the
  // caller to connect.
  EXPECT_EQ(dispatch_menu_action(title, s, {}, MenuAction{ma::OpenLobby}).kind, K::NetRelayConnect);
  EXPECT_TRUE(menu_page_eq(title.page, Page{.kind = PageKind::Lobby, .opener = 1}));

  MenuState list = on_page(PageKind::TextPage);
  list.list_rows = 7;
  list.list_scroll = 3;
  // One step is a whole screen of list_rows lines. 3 - 7 would be negative and stops at 0; two
  // steps forward then give 14.
  dispatch_menu_action(list, s, {}, MenuAction{ma::ScrollList, -1});
  EXPECT_EQ(list.list_scroll, 0u);
  dispatch_menu_action(list, s, {}, MenuAction{ma::ScrollList, 2});
  EXPECT_EQ(list.list_scroll, 14u);
}

TEST(MenuDispatch, LanguageListOpensNearTheCurrentLanguage) {
  const auto languages = language_list();
  // Guards the access to languages[6] below, so a shorter list fails here.
  ASSERT_GT(languages.size(), 6u);
  Settings s;
  MenuState m;
  s.language = languages[1].code;
  dispatch_menu_action(m, s, {}, MenuAction{ma::LanguageList});
  EXPECT_TRUE(m.language_open);
  EXPECT_EQ(m.language_scroll, 0u) << "three or fewer before it: from the top";
  s.language = languages[6].code;
  // The list starts three entries before the current one: 6 - 3 = 3. An unknown code has no
  // position and starts at the top.
  dispatch_menu_action(m, s, {}, MenuAction{ma::LanguageList});
  EXPECT_EQ(m.language_scroll, 3u);
  s.language = "xx";
  dispatch_menu_action(m, s, {}, MenuAction{ma::LanguageList});
  EXPECT_EQ(m.language_scroll, 0u);
}

TEST(MenuSpineScroll, ListsAndLanguages) {
  MenuState m = on_page(PageKind::Saves);
  // The scroll position is unsigned, so a step up from 0 has to be held there or it would wrap to
  // a huge value.
  menu_scroll(m, -1, 18);
  EXPECT_EQ(m.list_scroll, 0u);
  menu_scroll(m, 1, 18);
  EXPECT_EQ(m.list_scroll, 1u);
  MenuState settings;
  settings.page = settings_page(0, 2);
  menu_scroll(settings, 1, 18);
  EXPECT_EQ(settings.list_scroll, 0u) << "only the keys tab scrolls";
  // While the language list is open the steps move it and not the page's list. The last argument
  // is the number of languages: 18 entries with 6 rows shown allow at most 12.
  m.language_open = true;
  m.language_rows = 6;
  m.language_scroll = 11;
  menu_scroll(m, 1, 18);
  EXPECT_EQ(m.language_scroll, 12u);
  menu_scroll(m, 1, 18);
  EXPECT_EQ(m.language_scroll, 12u) << "never past the last full list";
}

TEST(MenuSpineScroll, DragTurnsEvery32sPixelsIntoAStep) {
  // Keeps the pixels left over between calls: 40 gives one step and 8 remain, 20 more make 28, and
  // 36 more make 64, two steps with nothing left. At scale 2 a step is 64 px, so -70 gives one
  // step the other way.
  MenuDrag drag;
  EXPECT_EQ(drag_scroll_steps(drag, 40.0f, 1.0f), -1) << "dragging down scrolls up";
  EXPECT_EQ(drag_scroll_steps(drag, 20.0f, 1.0f), 0) << "8 + 20 px are not yet a step";
  EXPECT_EQ(drag_scroll_steps(drag, 36.0f, 1.0f), -2);
  EXPECT_EQ(drag_scroll_steps(drag, -70.0f, 2.0f), 1);
}

TEST(MenuActionEq, ComparesOnlyTheArgumentsTheIdUses) {
  // Each id has its own relevant arguments: OpenNewGame none, SaveEntry only b, MapWidth only a,
  // OptionStep both. The ignored ones differ here on purpose.
  EXPECT_TRUE(menu_action_eq({ma::OpenNewGame, 1, 2}, {ma::OpenNewGame, 3, 4}));
  EXPECT_TRUE(menu_action_eq({ma::SaveEntry, 1, 2}, {ma::SaveEntry, 3, 2}));
  EXPECT_FALSE(menu_action_eq({ma::SaveEntry, 1, 2}, {ma::SaveEntry, 1, 3}));
  EXPECT_TRUE(menu_action_eq({ma::MapWidth, 1, 2}, {ma::MapWidth, 1, 9}));
  EXPECT_FALSE(menu_action_eq({ma::OptionStep, 1, 2}, {ma::OptionStep, 1, 3}));
  EXPECT_FALSE(menu_action_eq({ma::OptionStep, 1, 2}, {ma::OptionStep, 2, 2}));
  EXPECT_FALSE(menu_action_eq({ma::DeleteSave, 0, 0}, {ma::SaveEntry, 0, 0}));
  EXPECT_TRUE(menu_page_eq(std::nullopt, std::nullopt));
  EXPECT_FALSE(menu_page_eq(std::nullopt, page_of(PageKind::Main)));
  EXPECT_FALSE(menu_page_eq(settings_page(0, 1), settings_page(0, 2)));
  // The main page has no use for an index, so the 5 does not count, whereas the settings tab above
  // does.
  EXPECT_TRUE(menu_page_eq(Page{.kind = PageKind::Main, .index = 5}, page_of(PageKind::Main)));
}

TEST(MenuStatusBox, WrapWidthFollowsTheScreen) {
  // The count depends on w / s, so 1280 at scale 2 equals 640 at scale 1. It does not grow in
  // proportion: six times that width gives 70, not 270.
  EXPECT_EQ(status_box_chars(MenuScreen{.w = 640, .h = 480, .s = 1}), 45u);
  EXPECT_EQ(status_box_chars(MenuScreen{.w = 100, .h = 480, .s = 1}), 10u);
  EXPECT_EQ(status_box_chars(MenuScreen{.w = 3840, .h = 480, .s = 1}), 70u);
  EXPECT_EQ(status_box_chars(MenuScreen{.w = 1280, .h = 800, .s = 2}), 45u);
}

}  // namespace
}  // namespace vt
