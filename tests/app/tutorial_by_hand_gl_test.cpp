// The tutorial played from the title to its end with nothing but the mouse and key
// events a player makes, at a newcomer's pace: each event is pushed onto SDL's queue
// and taken by the frame loop as the window's own (poll_frame, then app_frame). Each
// objective is acted on only some game seconds after it appears, as a newcomer who
// reads it first; the title's and the settings' buttons, the tool bar, the tool
// panels and the minimap are clicked where the last frame drew them; the tunnel,
// which the markers pass draws marked while the first objective stands, and the
// rooms are dragged over their tiles as the camera shows them; the objective is read
// from the goals panel, also after a save and a load halfway; a creature is
// Shift+clicked as the fifth objective says, after a plain click has shown that it
// only picks the creature up; and when the knights come, the tool the sixth
// objective names sends the creatures at them with one click on each knight, and
// nothing more is done. The game speed is doubled on the settings page, and every
// pass counts as a frame of 0.1 s (the longest the loop takes), so the test waits on
// no clock; the window is small, which keeps the software rasteriser's share of each
// pass small.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "../storage/temp_data_dir.h"
#include "app/frame_loop.h"
#include "app/save_files.h"
#include "by_hand.h"
#include "campaign/zone_doc.h"
#include "economy/research.h"
#include "game/step.h"
#include "game/units.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "menu/menu_state.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render3d/map_markers.h"
#include "render3d/picking.h"
#include "storage/store.h"
#include "ui/draw_log.h"
#include "map/map.h"
#include "ui/hud_button.h"
#include "ui/ui_values.h"

namespace vt {
namespace tutorial_by_hand_gl_test {  // named: its fixture stays inside it in a batch

// A newcomer reads an objective before acting on it: this many seconds of game time.
constexpr float READING_SECONDS = 8.0f;
constexpr std::size_t LAIR_TOOL = 3, FARM_TOOL = 4, ATTACK_TOOL = 45;
constexpr std::uint64_t DIG_CATEGORY = 0, HAND_CATEGORY = 1, ROOMS_CATEGORY = 2, ORDERS_CATEGORY = 6;

using testing::button;
using testing::motion;
using testing::TileRect;

class AppTutorialByHand : public testing::ByHandApp {
 protected:
  // The frames a newcomer spends reading what the screen says, in game time.
  void read_the_objective() { read_for(READING_SECONDS); }

  bool fired(std::string_view trigger) const {
    const std::vector<TriggerDoc>& triggers = app.game.script->scripts.triggers;
    for (std::size_t i = 0; i < triggers.size(); ++i)
      if (triggers[i].name == trigger) return app.game.script->done[i];
    return false;
  }
  bool owned_floor(const TileRect& r) const {
    for (std::int32_t y = r.y0; y <= r.y1; ++y)
      for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        const Tile& t = app.game.map.t[tile_index(x, y)];
        if (t.k != TileKind::Floor || t.o != Side::Player) return false;
      }
    return true;
  }
  // A room from the rooms panel.
  void build_room(std::size_t tool, const TileRect& r) {
    ASSERT_TRUE(click_button(HudButtonKind::Category, ROOMS_CATEGORY));
    ASSERT_TRUE(app.hud.panel_open) << "the rooms panel opened";
    ASSERT_TRUE(click_button(HudButtonKind::Tool, tool));
    ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[tool]);
    drag_over(r, 0.0f);
  }
  // A creature of the player where a click reaches it, and where it stands.
  std::optional<std::pair<std::uint32_t, glm::vec2>> creature_in_view() const {
    for (const Ent& u : app.game.ents) {
      if (!u.alive || u.held || !is_own_creature(u)) continue;
      const glm::vec2 at = on_screen(u.spawn_pos.first, 0.3f, u.spawn_pos.second);
      if (in_the_open(at)) return std::pair{u.id, at};
    }
    return std::nullopt;
  }
  // The text of the goals panel as the next frame draws it, its lines joined by spaces.
  std::string goals_panel_text() {
    DrawLog log = record_only_log();
    log.draw = true;
    {
      const ScopedDrawLog recording(log);
      frame();
    }
    const ScreenRect& panel = app.hud.goals_rect;
    std::string text;
    for (const LoggedLine& l : logged_lines(log))
      if (rect_contains(panel, l.x, l.y) && l.text != tr("camp.goals_panel")) text += (text.empty() ? "" : " ") + l.text;
    return text;
  }
  bool panel_shows_objective(const std::string& key) {
    return goals_panel_text().find(tr_args("msg.script_objective", {tr(key)})) != std::string::npos;
  }
  std::vector<const Ent*> knights() const {
    std::vector<const Ent*> out;
    for (const Ent& u : app.game.ents)
      if (u.alive && u.hero) out.push_back(&u);
    return out;
  }
};

TEST_F(AppTutorialByHand, PlayedToTheEndWithPointerAndKeys) {
  // The title: twice the game speed on the settings page's game tab, then the tutorial.
  ASSERT_TRUE(app.menu.page);
  ASSERT_TRUE(click_menu(menu_action::OpenSettings));
  ASSERT_TRUE(click_menu(menu_action::SettingsTab, 0, 3));
  ASSERT_TRUE(click_menu(menu_action::OptionStep, 1, 0));
  ASSERT_EQ(app.settings.game_speed, 2.0f);
  ASSERT_TRUE(click_menu(menu_action::Back));
  ASSERT_TRUE(click_menu(menu_action::StartTutorial));
  ASSERT_TRUE(app.played_doc && app.played_doc->tutorial);
  ASSERT_TRUE(run_until(3, [&] { return app.menu.page && app.menu.page->kind == PageKind::TextPage; }))
      << "the story comes first";
  ASSERT_TRUE(click_menu(menu_action::ResumeGame));
  ASSERT_FALSE(app.menu.page);
  frames(3);  // the opening statement has moved the view to the tunnel
  ASSERT_TRUE(app.game.script);
  EXPECT_EQ(app.game.objective, tr("tut.obj1"));
  EXPECT_TRUE(panel_shows_objective("tut.obj1")) << goals_panel_text();

  // 1. The Dig button, then the tunnel dragged from its first tile to its last.
  const MissionDoc& mission = app.played_doc->doc.missions.front();
  const auto tunnel = std::ranges::find(mission.zones, std::string("tunnel"), &ZoneDoc::name);
  ASSERT_NE(tunnel, mission.zones.end());
  ASSERT_TRUE(tunnel->tiles && !tunnel->tiles->empty());
  const auto [x0, y0] = tunnel->tiles->front();
  const auto [x1, y1] = tunnel->tiles->back();
  std::vector<std::uint64_t> tunnel_tiles;
  for (const auto& [x, y] : *tunnel->tiles) tunnel_tiles.push_back(tile_index(x, y));
  std::ranges::sort(tunnel_tiles);  // the screen takes them by place
  // The objective names tiles the screen shows: the frame draws the tunnel marked.
  frame();
  EXPECT_EQ(objective_tiles_drawn(), tunnel_tiles) << "the tunnel is drawn marked while the first objective stands";
  read_the_objective();
  ASSERT_TRUE(click_button(HudButtonKind::Category, DIG_CATEGORY));
  ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[0]);
  drag_over({x0, y0, x1, y1}, 0.9f);
  ASSERT_TRUE(app.game.map.t[tile_index(x0, y0)].m) << "the drag marked the tunnel";
  ASSERT_TRUE(run_until(600, [&] { return fired("dug"); }));
  frame();
  EXPECT_TRUE(objective_tiles_drawn().empty()) << "the marks go with the objective";

  // Saved and loaded halfway, the current objective is still on the goals panel;
  // a click on the panel tells the story and the objective again.
  const std::string saved = app_save_text(app);
  load_save(app, saved);
  ASSERT_TRUE(app.played_doc && app.played_doc->tutorial) << "the save came back as the tutorial";
  frames(2);
  EXPECT_EQ(app.game.objective, tr("tut.obj2"));
  EXPECT_TRUE(panel_shows_objective("tut.obj2")) << goals_panel_text();
  click(centre(app.hud.goals_rect));
  ASSERT_TRUE(app.menu.page && app.menu.page->kind == PageKind::TextPage) << "the panel's click opens the briefing";
  EXPECT_NE(app.menu.text_body.find(tr("tut.obj2")), std::string::npos);
  ASSERT_TRUE(click_menu(menu_action::ResumeGame));
  ASSERT_FALSE(app.menu.page);

  // 2 and 3. A Lair and a Mushroom Garden in the hall the tunnel opened, each once
  // its objective is read and the imps have claimed its floor.
  const TileRect lair{x1 + 1, y0 - 3, x1 + 3, y0 - 1};
  const TileRect farm{x1 + 1, y1 + 1, x1 + 3, y1 + 3};
  read_the_objective();
  ASSERT_TRUE(run_until(600, [&] { return owned_floor(lair); }));
  build_room(LAIR_TOOL, lair);
  ASSERT_TRUE(run_until(100, [&] { return fired("lair"); }));
  read_the_objective();
  ASSERT_TRUE(run_until(600, [&] { return owned_floor(farm); }));
  build_room(FARM_TOOL, farm);
  ASSERT_TRUE(run_until(100, [&] { return fired("farm"); }));

  // 4. Nothing to do but wait for two creatures.
  ASSERT_TRUE(run_until(1200, [&] { return fired("creatures"); }));
  EXPECT_EQ(app.game.objective, tr("tut.obj5"));
  EXPECT_NE(app.game.objective->find("Shift+click"), std::string::npos) << "the objective names the modifier";

  // 5. The Hand. A plain click on a creature picks it up and leaves the objective;
  // the right button drops it again.
  read_the_objective();
  ASSERT_TRUE(click_button(HudButtonKind::Category, HAND_CATEGORY));
  ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[1]);
  bring_into_view(static_cast<float>(x1) + 4.5f, static_cast<float>(y0 + y1 + 1) / 2.0f);  // the hall
  for (int attempt = 0; attempt < 8 && app.game.hand.empty(); ++attempt) {
    const auto creature = creature_in_view();
    ASSERT_TRUE(creature) << "a creature is on the screen";
    click(creature->second);
    frames(2);
  }
  ASSERT_EQ(app.game.hand.size(), 1u) << "the plain click picked the creature up";
  frames(5);
  EXPECT_FALSE(fired("slap"));
  EXPECT_EQ(app.game.objective, tr("tut.obj5"));
  const glm::vec2 hall = tile_on_screen(x1 + 2, y1, 0.0f);
  ASSERT_TRUE(in_the_open(hall));
  click(hall, SDL_BUTTON_RIGHT);
  ASSERT_TRUE(run_until(10, [&] { return app.game.hand.empty(); })) << "the right button dropped it";
  // Shift+click slaps.
  for (int attempt = 0; attempt < 8 && !fired("slap"); ++attempt) {
    const auto creature = creature_in_view();
    ASSERT_TRUE(creature) << "a creature is on the screen";
    click(creature->second, SDL_BUTTON_LEFT, true);
    frames(2);
  }
  ASSERT_TRUE(fired("slap"));
  EXPECT_TRUE(app.game.hand.empty()) << "the Shift+click picked nothing up";

  // 6. The objective names the tool that sends creatures into a fight. The knights
  // come, the view goes to them, and once the message is read a knight is clicked
  // once with that tool where it stands, the other once the first has fallen.
  EXPECT_NE(app.game.objective->find(tr("cat.orders")), std::string::npos) << *app.game.objective;
  EXPECT_NE(app.game.objective->find(tr("tool.order_attack.label")), std::string::npos) << *app.game.objective;
  ASSERT_TRUE(run_until(3000, [&] { return knights().size() >= 2; }));
  read_the_objective();
  ASSERT_TRUE(click_button(HudButtonKind::Category, ORDERS_CATEGORY));
  ASSERT_TRUE(click_button(HudButtonKind::Tool, ATTACK_TOOL));
  ASSERT_EQ(app.hud.selected_tool, TOOL_LIST[ATTACK_TOOL]);
  // A knight where it stands now, and where it is on the screen.
  const auto on_screen_now = [&](std::uint32_t id) -> std::optional<glm::vec2> {
    for (const Ent* k : knights())
      if (k->id == id) {
        const glm::vec2 at = on_screen(k->x, 0.3f, k->y);
        if (in_the_open(at)) return at;
      }
    return std::nullopt;
  };
  std::vector<std::uint32_t> to_click;
  for (const Ent* k : knights()) to_click.push_back(k->id);
  std::size_t orders = 0, clicks = 0;
  for (const std::uint32_t id : to_click) {
    const std::vector<const Ent*> standing = knights();
    const auto knight = std::ranges::find_if(standing, [&](const Ent* k) { return k->id == id; });
    if (knight == standing.end()) continue;  // fallen already: nobody to click
    if (!on_screen_now(id)) bring_into_view((*knight)->x, (*knight)->y);
    // The pointer goes there first; a panel that opens over the spot in that frame
    // is waited out, as a player waits for it.
    std::optional<glm::vec2> at;
    for (int wait = 0; wait < 20 && !(at = on_screen_now(id)); ++wait) frame();
    ASSERT_TRUE(at) << "knight " << id << " is on the screen";
    frame({motion(*at)});
    at = on_screen_now(id);
    ASSERT_TRUE(at);
    app.hud.feed.clear();  // the message log then holds what this click said
    frame({button(true, SDL_BUTTON_LEFT, *at), button(false, SDL_BUTTON_LEFT, *at)});
    ++clicks;
    ASSERT_FALSE(app.menu.page || app.hud.hidden) << "the click reached the world";
    orders += std::ranges::count(app.hud.feed, std::string("msg.order_attack"), &FeedEntry::key);
    // The fight is watched until that knight falls; then the next one is clicked.
    run_until(300, [&] { return std::ranges::none_of(knights(), [&](const Ent* k) { return k->id == id; }); });
  }
  EXPECT_GE(clicks, 1u) << "a knight was clicked";
  EXPECT_EQ(orders, clicks) << "each click sent creatures at its knight";
  ASSERT_TRUE(run_until(6000, [&] { return app.game.state != STATE_PLAYING; }));
  ASSERT_EQ(app.game.state, STATE_WON) << "the tutorial is won by doing what it says";

  DrawLog log = record_only_log();
  log.draw = true;
  {
    const ScopedDrawLog recording(log);
    frame();
  }
  const std::vector<LoggedLine> lines = logged_lines(log);
  EXPECT_TRUE(std::ranges::any_of(lines, [](const LoggedLine& l) { return l.text == tr("end.mission_won"); }))
      << "the end screen says so";
  // It names what comes next, the story campaign, and its first button leads there.
  std::string story;
  for (const LoggedLine& l : lines) story += l.text + " ";
  EXPECT_NE(story.find(tr("end.tutorial_won_sub").substr(0, 20)), std::string::npos) << story;
  const auto on = std::ranges::find(app.hud.end_buttons, EndButtonKind::Retry, &EndButton::kind);
  ASSERT_NE(on, app.hud.end_buttons.end());
  EXPECT_TRUE(std::ranges::any_of(log.buttons, [](const LoggedButton& b) { return b.label == tr("end.to_campaign"); }));
  click(centre(on->rect));
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::CampaignMap) << "the button does what it says";
}

}  // namespace tutorial_by_hand_gl_test
}  // namespace vt
