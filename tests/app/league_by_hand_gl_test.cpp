// League mission 1, "Two Masters, One Cave", played beside the AI partner with
// nothing but the mouse events a player makes, taken by the frame loop as the
// window's own, and with nothing done that the screen does not say: a Lair and a
// Mushroom Garden on the own floor by the Soul Core, as the tutorial taught; the
// wall before a portal dragged over with Dig once a message says the imps cannot
// reach it; and when the raid comes, the rally flag set before the Soul Core with
// Orders, then Flag, as the hint in the message log said the partner's army follows
// it. Each is done a few game seconds after its text appears, with one click or one
// drag, never repeated. Reaching the league through the lobby is tried elsewhere;
// here the match starts the way the lobby's "AI partner" starts it. The game runs
// at twice its speed and every pass counts as a frame of 0.1 s.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/match_start.h"
#include "campaign/coop_campaign.h"
#include "economy/research.h"
#include "game/sides.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "menu/menu_state.h"
#include "render3d/picking.h"
#include "sdl_frame_app.h"
#include "ui/hud_button.h"

namespace vt {
namespace league_by_hand_gl_test {  // named: its fixture stays inside it in a batch

// A newcomer reads a message before acting on it: this many seconds of game time.
constexpr float READING_SECONDS = 8.0f;
constexpr std::size_t LAIR_TOOL = 3, FARM_TOOL = 4, FLAG_TOOL = 8;
constexpr std::uint64_t DIG_CATEGORY = 0, ROOMS_CATEGORY = 2, ORDERS_CATEGORY = 6;

using testing::button;
using testing::motion;

struct TileRect {
  std::int32_t x0, y0, x1, y1;
};

struct AppLeagueByHand : testing::SdlFrameApp {
  bool run_until(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    return done();
  }
  void read_the_message() {
    const double start = app.game.time;
    run_until(2000, [&] { return app.game.time - start >= READING_SECONDS; });
  }
  void drag(glm::vec2 from, glm::vec2 to) {
    frame({motion(from)});
    frame({button(true, SDL_BUTTON_LEFT, from)});
    frame({motion((from + to) / 2.0f)});
    frame({motion(to)});
    frame({button(false, SDL_BUTTON_LEFT, to)});
  }
  static glm::vec2 centre(const ScreenRect& r) {
    const float f = ui_pixel_factor();
    return {(r.x + r.w / 2.0f) / f, (r.y + r.h / 2.0f) / f};
  }
  bool click_button(HudButtonKind kind, std::uint64_t id) {
    const auto b = std::ranges::find_if(app.hud.buttons, [&](const HudButton& x) { return x.kind == kind && x.id_arg == id; });
    if (b == app.hud.buttons.end()) return false;
    click(centre(b->rect));
    return true;
  }
  bool choose_tool(std::uint64_t category, std::size_t tool) {
    if (!click_button(HudButtonKind::Category, category) || !app.hud.panel_open) return false;
    return click_button(HudButtonKind::Tool, tool) && app.hud.selected_tool == TOOL_LIST[tool];
  }
  void look_at(float x, float y) {
    const ScreenRect& m = app.hud.minimap_rect;
    const MapSize size = map_size();
    const float f = ui_pixel_factor();
    click({(m.x + x / static_cast<float>(size.w) * m.w) / f, (m.y + y / static_cast<float>(size.h) * m.h) / f});
    frames(3);
  }
  glm::vec2 tile_on_screen(std::int32_t x, std::int32_t y, float h) const {
    return project_to_window(app.camera, {static_cast<float>(x) + 0.5f, h, static_cast<float>(y) + 0.5f},
                             {input().width, input().height});
  }
  bool in_the_open(glm::vec2 unrounded) const {
    const glm::vec2 at = glm::round(unrounded);
    const float f = ui_pixel_factor();
    if (at.x < 8.0f || at.y < 8.0f || at.x > input().width - 8.0f || at.y > input().height - 8.0f) return false;
    return std::ranges::none_of(app.hud.panel_rects, [&](const ScreenRect& r) { return rect_contains(r, at.x * f, at.y * f); });
  }
  // The point nearest the window's middle whose surroundings no panel hides.
  glm::vec2 open_spot() const {
    const glm::vec2 window{input().width, input().height};
    const auto clear = [&](glm::vec2 at) {
      for (float dy = -60.0f; dy <= 60.0f; dy += 20.0f)
        for (float dx = -80.0f; dx <= 80.0f; dx += 20.0f)
          if (!in_the_open(at + glm::vec2{dx, dy})) return false;
      return true;
    };
    for (float r = 0.0f; r < window.y / 2.0f; r += 8.0f)
      for (const glm::vec2 d : {glm::vec2{0.0f, -r}, glm::vec2{0.0f, r}, glm::vec2{-r, 0.0f}, glm::vec2{r, 0.0f}})
        if (clear(window / 2.0f + d)) return window / 2.0f + d;
    return window / 2.0f;
  }
  // A point of the map brought to the open spot through two minimap clicks.
  void bring_into_view(float x, float y) {
    const glm::vec2 spot = open_spot();
    look_at(x, y);
    const glm::vec2 window{input().width, input().height};
    const Ray ray = screen_ray(app.camera, window - spot, window);
    const float t = -ray.origin.y / std::min(ray.dir.y, -0.001f);
    look_at(ray.origin.x + t * ray.dir.x, ray.origin.z + t * ray.dir.z);
  }
  void drag_over(const TileRect& r, float h) {
    bring_into_view(static_cast<float>(r.x0 + r.x1 + 1) / 2.0f, static_cast<float>(r.y0 + r.y1 + 1) / 2.0f);
    glm::vec2 from = tile_on_screen(r.x0, r.y0, h), to = tile_on_screen(r.x1, r.y1, h);
    if (!in_the_open(from) || !in_the_open(to)) {
      from = tile_on_screen(r.x1, r.y0, h);
      to = tile_on_screen(r.x0, r.y1, h);
    }
    ASSERT_TRUE(in_the_open(from) && in_the_open(to)) << "the corners are on the screen";
    drag(from, to);
  }
  void click_tile(std::int32_t x, std::int32_t y) {
    bring_into_view(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    const glm::vec2 at = tile_on_screen(x, y, 0.0f);
    ASSERT_TRUE(in_the_open(at));
    click(at);
  }
  // Free own floor in a rectangle of this size, nearest the Soul Core first.
  std::optional<TileRect> free_floor(std::int32_t w, std::int32_t h, const std::optional<TileRect>& besides) const {
    const TilePos c = app.game.map.core;
    const auto free = [&](const TileRect& r) {
      for (std::int32_t y = r.y0; y <= r.y1; ++y)
        for (std::int32_t x = r.x0; x <= r.x1; ++x) {
          if (!in_map(x, y)) return false;
          if (besides && x >= besides->x0 && x <= besides->x1 && y >= besides->y0 && y <= besides->y1) return false;
          const Tile& t = app.game.map.t[tile_index(x, y)];
          if (t.k != TileKind::Floor || t.o != Side::Player) return false;
        }
      return true;
    };
    for (std::int32_t r = 0; r < 12; ++r)
      for (std::int32_t y = c.y - r; y <= c.y + r; ++y)
        for (std::int32_t x = c.x - r; x <= c.x + r; ++x) {
          if (std::max(std::abs(x - c.x), std::abs(y - c.y)) != r) continue;
          const TileRect rect{x, y, x + w - 1, y + h - 1};
          if (free(rect)) return rect;
        }
    return std::nullopt;
  }
  // What the message log took in since the last look.
  std::vector<FeedEntry> read_the_log() { return std::exchange(app.hud.feed, {}); }
};

TEST_F(AppLeagueByHand, MissionOneIsWonFromWhatItsTextsSay) {
  ASSERT_TRUE(click_menu(menu_action::OpenSettings));
  ASSERT_TRUE(app.menu.page);
  // The settings page's game tab: twice the game speed.
  const auto step = std::ranges::find_if(app.menu.click_rects, [](const ClickRect& x) { return x.action.id == menu_action::SettingsTab && x.action.b == 3; });
  ASSERT_NE(step, app.menu.click_rects.end());
  click(centre({step->x, step->y, step->w, step->h}));
  const auto speed = std::ranges::find_if(app.menu.click_rects, [](const ClickRect& x) {
    return x.action.id == menu_action::OptionStep && x.action.a == 1 && x.action.b == 0;
  });
  ASSERT_NE(speed, app.menu.click_rects.end());
  click(centre({speed->x, speed->y, speed->w, speed->h}));
  ASSERT_EQ(app.settings.game_speed, 2.0f);
  ASSERT_TRUE(click_menu(menu_action::Back));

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
