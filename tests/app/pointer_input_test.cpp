// The frame's pointer on the main routine's state without a window: clicks taken
// where the button went down (a slow frame holds a whole click), the wheel over
// the language picker and the open chat's log, and the interface test.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/ui_test_font.h"
#include "app/frame_loop.h"
#include "app/game_input.h"
#include "app/match_start.h"
#include "app/mission_start.h"
#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "app/overlays.h"
#include "app/pointer_input.h"
#include "app/render_frame.h"
#include "app/tool_clicks.h"
#include "game/command.h"
#include "i18n/i18n.h"
#include "menu/keys.h"
#include "menu/menu_state.h"
#include "platform/input.h"
#include "storage/temp_data_dir.h"
#include "ui/draw_log.h"
#include "ui/hud.h"
#include "ui/hud_tools.h"
#include "ui/ui_values.h"

namespace vt {
namespace pointer_input_test {  // named: its helpers stay inside it in a batch

class AppPointerInput : public ::testing::Test {
 protected:
  AppPointerInput() {
    choose_language("en");
    replace_world(app, new_free_game(app.settings, 5));
    app.menu.page.reset();
  }
  ~AppPointerInput() override { choose_language("en"); }

  // Lays the HUD (or the overlays) out as the last frame drew it.
  void draw_hud_now(const HudScreen& screen) {
    const ScopedDrawLog recording(log);
    draw_hud_on(screen, app.hud, app.game, assets, app.camera, app.settings, {}, 10.0);
  }
  void draw_overlays_now(const HudScreen& screen) {
    const ScopedDrawLog recording(log);
    draw_overlays_on(screen, app.game, app.hud, assets.font);
  }
  // A left click whose press and release both fell inside one slow frame; by the
  // time the frame reads it the pointer has gone on to (900, 500).
  Input slow_click(float x, float y) const {
    Input in;
    in.width = 1280.0f;
    in.height = 800.0f;
    in.mouse_x = 900.0f;
    in.mouse_y = 500.0f;
    in.mouse_pressed[0] = in.mouse_released[0] = true;
    in.mouse_press[0] = ButtonPress{x, y, 1.0};
    in.mouse_release[0] = ButtonPress{x + 1.0f, y, 1.05};
    return in;
  }
  static Input wheel(float notches, float x = 640.0f, float y = 400.0f) {
    Input in;
    in.width = 1280.0f;
    in.height = 800.0f;
    in.mouse_x = x;
    in.mouse_y = y;
    in.wheel_y = notches;
    return in;
  }

  testing::TempDataDir dir;
  AppState app;
  BitmapFont glyphs = testing::full_font();
  HudAssets assets{UiFont{&glyphs, {}}, {}};
  DrawLog log = record_only_log();
  HudScreen screen{1280.0f, 800.0f, 1, NO_TOUCH, false};
};

TEST_F(AppPointerInput, ASlowFramesClickPressesTheButtonUnderThePress) {
  draw_hud_now(screen);
  const auto menu = std::ranges::find(app.hud.buttons, HudButtonKind::Menu, &HudButton::kind);
  ASSERT_NE(menu, app.hud.buttons.end());
  pointer_frame(app, slow_click(menu->rect.x + menu->rect.w / 2, menu->rect.y + menu->rect.h / 2), 0.1f);
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Pause);
}

TEST_F(AppPointerInput, ASlowFramesClickDigsTheTileUnderThePress) {
  app.hud.selected_tool = Tool{};  // Dig
  draw_hud_now(screen);
  const glm::vec2 aim{640.0f, 300.0f};
  const PointerView view{app.camera, {1280.0f, 800.0f}};
  const std::optional<TileXYi> tile = tool_target(app.game, ToolTag::Dig, view, aim).tile;
  ASSERT_TRUE(tile);
  app.game.pending.clear();
  pointer_frame(app, slow_click(aim.x, aim.y), 0.1f);
  EXPECT_FALSE(app.input.press_tile) << "the stroke ended with the release in the same frame";
  ASSERT_EQ(app.game.pending.size(), 1u);
  const auto* dig = std::get_if<act::Dig>(&app.game.pending[0].act);
  ASSERT_NE(dig, nullptr);
  EXPECT_EQ(dig->r, (Rect{tile->x, tile->y, tile->x, tile->y}));
}

// The goals panel of every kind of played mission opens that mission's briefing,
// and the click stays the panel's: the room tool in hand builds nothing behind it.
TEST_F(AppPointerInput, TheGoalsPanelOpensTheBriefingOfEveryPlayedMission) {
  struct Case {
    const char* what;
    void (*start)(AppState&);
    PageKind page;
  };
  const Case cases[] = {
      {"a mission of the story campaign", [](AppState& a) { start_briefed_mission(a, 0); }, PageKind::Briefing},
      {"the tutorial", [](AppState& a) { start_tutorial(a); }, PageKind::TextPage},
      {"a built-in mission of the league",
       [](AppState& a) { ASSERT_TRUE(start_league_match(a, std::nullopt, cycle_match_mission(0, 0), 11, {})); },
       PageKind::Briefing},
      {"a mission of the generated league",
       [](AppState& a) {
         CampaignDoc doc = coop_campaign();
         const std::uint64_t first = cycle_match_doc_mission(doc.missions, 0, 0);
         ASSERT_TRUE(start_league_match(a, std::move(doc), first, 11, {}));
       },
       PageKind::TextPage},
  };
  for (const Case& c : cases) {
    c.start(app);
    app.pending_text.reset();  // the opening story has been read
    app.menu.page.reset();
    app.hud.selected_tool = TOOL_LIST[3];  // a Lair
    draw_hud_now(screen);
    const ScreenRect goals = app.hud.goals_rect;
    ASSERT_GT(goals.w, 0.0f) << c.what << ": the panel is drawn";
    app.game.pending.clear();
    app.game.messages.clear();
    pointer_frame(app, slow_click(goals.x + goals.w / 2.0f, goals.y + goals.h / 2.0f), 0.1f);
    ASSERT_TRUE(app.menu.page) << c.what;
    EXPECT_EQ(app.menu.page->kind, c.page) << c.what;
    if (c.page == PageKind::Briefing) {
      EXPECT_EQ(app.menu.page->opener, 1) << c.what << ": over the running game";
      EXPECT_EQ(app.menu.page->index, app.game.mission->index) << c.what;
    } else {
      EXPECT_TRUE(app.menu.text_resumes) << c.what << ": its button resumes play";
      // The document's own mission: its title and story.
      const MissionDoc& told = app.campaign_run ? app.campaign_run->doc.missions[app.campaign_run->mission]
                                                : app.played_doc->doc.missions[*app.played_doc->mission];
      EXPECT_EQ(app.menu.text_title, told.title) << c.what;
      EXPECT_NE(app.menu.text_body.find(told.story), std::string::npos) << c.what;
      if (app.game.objective) {
        EXPECT_NE(app.menu.text_body.find(*app.game.objective), std::string::npos) << c.what;
      }
      if (!app.game.mission->goals.empty()) {
        EXPECT_NE(app.menu.text_body.find(tr("camp.goals")), std::string::npos) << c.what;
      }
    }
    EXPECT_TRUE(app.game.pending.empty()) << c.what << ": nothing is built behind the panel";
    EXPECT_FALSE(app.input.press_tile) << c.what;
  }
}

// A tool the mission leaves out, chosen by its button or its key, is refused with
// the reason and leaves the Hand in the player's grip: the Garden chosen before it
// builds nothing on the next click on the floor.
TEST_F(AppPointerInput, ARefusedToolLeavesTheHandNotTheToolBefore) {
  constexpr std::size_t CANNON = 15, GARDEN = 4;
  for (const bool by_key : {false, true}) {
    app.game.known.assign(TOOL_COUNT, true);
    app.game.known[CANNON] = false;
    app.game.researchable.assign(TOOL_COUNT, false);  // nor can research bring it here
    app.game.messages.clear();
    app.hud.selected_tool = TOOL_LIST[GARDEN];
    app.hud.panel_open = true;
    app.hud.open_category = 3;  // the towers
    draw_hud_now(screen);
    if (by_key) {
      Input in;
      in.keys_pressed[key_binding(app.settings_view.keys, BindAction::tool_slot(CANNON))] = true;
      game_keys(app, in);
    } else {
      const auto b = std::ranges::find_if(app.hud.buttons, [](const HudButton& x) {
        return x.kind == HudButtonKind::Tool && x.id_arg == CANNON;
      });
      ASSERT_NE(b, app.hud.buttons.end());
      pointer_frame(app, slow_click(b->rect.x + b->rect.w / 2.0f, b->rect.y + b->rect.h / 2.0f), 0.1f);
    }
    ASSERT_FALSE(app.game.messages.empty()) << by_key;
    EXPECT_EQ(app.game.messages.back().key, "msg.tool_locked") << by_key;
    EXPECT_EQ(app.hud.selected_tool, TOOL_LIST[HAND_TOOL]) << by_key;
    app.hud.panel_open = false;
    draw_hud_now(screen);
    app.game.pending.clear();
    pointer_frame(app, slow_click(640.0f, 300.0f), 0.1f);
    EXPECT_TRUE(std::ranges::none_of(app.game.pending, [](const Command& c) { return std::holds_alternative<act::Room>(c.act); }))
        << by_key << ": no room is built";
  }
}

// At 1024 x 600 and scale 2 the picker shows four rows of one language each: the
// wheel reaches the last language (and no further), and a click then picks it.
TEST_F(AppPointerInput, WheelScrollsThePickerToTheLastLanguage) {
  app.lang_pick = app.hud.text_entry_mode = true;
  app.menu.page = page_of(PageKind::Main);  // the title waits under the picker on a first start
  const HudScreen small{1024.0f, 600.0f, 2, NO_TOUCH, false};
  const std::vector<LanguageEntry> languages = language_list();
  ASSERT_EQ(languages.size(), 18u);
  draw_overlays_now(small);
  ASSERT_EQ(app.hud.text_entries.size(), 4u);
  overlay_scroll(app, wheel(1.0f));
  EXPECT_EQ(app.hud.text_scroll, 0u) << "not above the first row";
  for (int notch = 0; notch < 20; ++notch) {
    overlay_scroll(app, wheel(-1.0f));
    draw_overlays_now(small);
  }
  EXPECT_EQ(app.hud.text_scroll, 14u);
  const auto last = std::ranges::find(app.hud.text_entries, languages.back().code, &TextEntry::text);
  ASSERT_NE(last, app.hud.text_entries.end());
  overlay_scroll(app, wheel(1.0f));
  EXPECT_EQ(app.hud.text_scroll, 13u) << "one row back up";
  overlay_scroll(app, wheel(-1.0f));
  draw_overlays_now(small);

  const ScreenRect r = std::ranges::find(app.hud.text_entries, languages.back().code, &TextEntry::text)->rect;
  pointer_frame(app, slow_click(r.x + 10.0f, r.y + 10.0f), 0.1f);
  EXPECT_EQ(app.settings.language, languages.back().code);
  EXPECT_FALSE(app.lang_pick);
  EXPECT_TRUE(app.settings_changed);
}

TEST_F(AppPointerInput, WheelScrollsTheOpenChatsLogOverIt) {
  for (int i = 0; i < 12; ++i) app.hud.chat_lines.push_back({"Ann", "line " + std::to_string(i), 0, 9.0 + i * 0.01});
  app.hud.chat_open = true;
  draw_hud_now(screen);
  ASSERT_TRUE(app.hud.log_rect);
  const ScreenRect log_rect = *app.hud.log_rect;
  const auto shown = [&](const std::string& text) {
    return std::ranges::any_of(logged_lines(log), [&](const LoggedLine& l) { return l.text == "Ann: " + text; });
  };
  EXPECT_TRUE(shown("line 11"));
  EXPECT_FALSE(shown("line 6"));

  overlay_scroll(app, wheel(1.0f, 400.0f, 100.0f));  // not over the log
  EXPECT_EQ(app.hud.log_scroll, 0u);
  for (int notch = 0; notch < 3; ++notch) overlay_scroll(app, wheel(1.0f, log_rect.x + 20.0f, log_rect.y + 20.0f));
  log = record_only_log();
  draw_hud_now(screen);
  EXPECT_EQ(app.hud.log_scroll, 3u);
  EXPECT_TRUE(shown("line 4"));
  EXPECT_TRUE(shown("line 8"));
  EXPECT_FALSE(shown("line 9"));

  for (int notch = 0; notch < 20; ++notch) overlay_scroll(app, wheel(1.0f, log_rect.x + 20.0f, log_rect.y + 20.0f));
  log = record_only_log();
  draw_hud_now(screen);
  EXPECT_EQ(app.hud.log_scroll, 7u) << "stopped at the oldest line";
  EXPECT_TRUE(shown("line 0"));

  app.hud.chat_open = false;
  draw_hud_now(screen);
  EXPECT_EQ(app.hud.log_scroll, 0u) << "a closed chat shows the newest lines again";
}

// Over the interface: any page, the help, the picker or the chat; else inside one
// of the last frame's interface rectangles (edges included); never with none.
TEST_F(AppPointerInput, PointerOverTheInterface) {
  struct Case {
    const char* what;
    bool page, help, picker, chat;
    std::vector<ScreenRect> rects;
    glm::vec2 at;
    bool over;
  };
  const std::vector<ScreenRect> panel{{100.0f, 600.0f, 200.0f, 100.0f}};
  const Case cases[] = {
      {"nothing recorded", false, false, false, false, {}, {150.0f, 650.0f}, false},
      {"inside a panel", false, false, false, false, panel, {150.0f, 650.0f}, true},
      {"on its far corner", false, false, false, false, panel, {300.0f, 700.0f}, true},
      {"just past it", false, false, false, false, panel, {300.5f, 700.0f}, false},
      {"a page", true, false, false, false, {}, {5.0f, 5.0f}, true},
      {"the help", false, true, false, false, {}, {5.0f, 5.0f}, true},
      {"the picker", false, false, true, false, {}, {5.0f, 5.0f}, true},
      {"the chat bar", false, false, false, true, {}, {5.0f, 5.0f}, true},
  };
  for (const Case& c : cases) {
    if (c.page) app.menu.page = page_of(PageKind::Pause);
    else app.menu.page.reset();
    app.hud.hidden = c.help;
    app.lang_pick = c.picker;
    app.hud.chat_open = c.chat;
    app.hud.panel_rects = c.rects;
    app.hud.buttons.clear();
    EXPECT_EQ(pointer_over_ui(app, c.at), c.over) << c.what;
    EXPECT_EQ(interface_covers_game(app), c.page || c.help || c.picker) << c.what;
  }
}

}  // namespace pointer_input_test
}  // namespace vt
