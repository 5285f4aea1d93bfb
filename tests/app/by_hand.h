#pragma once
// The game played by hand in the tests: what a player sees on the screen and the moves
// a player makes there, on top of the frame loop driven by pushed SDL events
// (sdl_frame_app.h). Every frame counts 0.1 s, for the world and for the clock the
// frame reads alike, so a run on a loaded machine is the run on an idle one.
//
// Use: derive the fixture from testing::ByHandApp (the game opens on the title in a
// hidden 800 x 480 window, English, nothing stored), start a game, then act only on
// what the screen shows:
//
//   ASSERT_TRUE(choose_tool(ROOMS_CATEGORY, LAIR_TOOL));  // a category, then its tool
//   drag_over({x0, y0, x1, y1}, 0.0f);     // brought into view, dragged corner to corner
//   bring_into_view(x, y);                 // two minimap clicks put (x, y) in the open
//   const glm::vec2 at = tile_on_screen(x, y, 0.0f);
//   ASSERT_TRUE(in_the_open(at));          // a click there reaches the world
//   click(at);                             // or click(at, SDL_BUTTON_RIGHT), click(at, SDL_BUTTON_LEFT, true) for Shift
//   run_until(600, [&] { return ...; });   // frames until it holds (at most 600)
//   read_for(8.0f);                        // game seconds spent reading a text first
//
// Heights: 0 for the floor (rooms, units' feet), 0.9 for the tops of the walls (digging).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/match_start.h"
#include "campaign/coop_campaign.h"
#include "game/world.h"
#include "menu/menu_state.h"
#include "map/map.h"
#include "menu/menu_state.h"
#include "render3d/picking.h"
#include "sdl_frame_app.h"
#include "ui/hud_button.h"

namespace vt::testing {

// Tiles from (x0, y0) to (x1, y1), both corners included.
struct TileRect {
  std::int32_t x0, y0, x1, y1;
};

struct ByHandApp : SdlFrameApp {
  // How much room (half width, half height, window units) the open spot keeps clear
  // about it: what bring_into_view, drag_over and click_tile need in the open.
  glm::vec2 open_room{60.0f, 40.0f};

  // Passes frames until `done` holds, at most `limit` of them; gives whether it held.
  bool run_until(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    return done();
  }
  // The game seconds a newcomer spends reading a text before acting on it.
  void read_for(float seconds) {
    const double start = app.game.time;
    run_until(2000, [&] { return app.game.time - start >= seconds; });
  }

  // The pointer goes there, then the button goes down and up in one frame; with
  // `shift`, Shift is held down over the click and let go in the next frame.
  void click(glm::vec2 at, Uint8 which = SDL_BUTTON_LEFT, bool shift = false) {
    frame({motion(at)});
    if (shift) {
      frame({key(true, SDLK_LSHIFT), button(true, which, at), button(false, which, at)});
      frame({key(false, SDLK_LSHIFT)});
    } else {
      frame({button(true, which, at), button(false, which, at)});
    }
  }
  // The left button held from one point to the other over four frames.
  void drag(glm::vec2 from, glm::vec2 to) {
    frame({motion(from)});
    frame({button(true, SDL_BUTTON_LEFT, from)});
    frame({motion((from + to) / 2.0f)});
    frame({motion(to)});
    frame({button(false, SDL_BUTTON_LEFT, to)});
  }
  // The middle of a rectangle the HUD recorded (drawing pixels), in window units.
  static glm::vec2 centre(const ScreenRect& r) {
    const float f = ui_pixel_factor();
    return {(r.x + r.w / 2.0f) / f, (r.y + r.h / 2.0f) / f};
  }
  // Clicks the HUD button of this kind and argument where the last frame drew it;
  // false when it shows none.
  bool click_button(HudButtonKind kind, std::uint64_t id) {
    const auto b = std::ranges::find_if(app.hud.buttons, [&](const HudButton& x) { return x.kind == kind && x.id_arg == id; });
    if (b == app.hud.buttons.end()) return false;
    click(centre(b->rect));
    return true;
  }
  // A tool from its category's panel (a category that is itself a tool, Dig or the
  // Hand, is clicked with click_button); whether the tool is then the selected one.
  bool choose_tool(std::uint64_t category, std::size_t tool) {
    if (!click_button(HudButtonKind::Category, category) || !app.hud.panel_open) return false;
    return click_button(HudButtonKind::Tool, tool) && app.hud.selected_tool == TOOL_LIST[tool];
  }
  // Clicks the menu element of this action (with these arguments, when given) where
  // the last frame drew it; false when the page shows none.
  bool click_menu(std::uint32_t id, std::optional<std::int32_t> a = std::nullopt,
                         std::optional<std::uint64_t> b = std::nullopt) {
    const auto r = std::ranges::find_if(app.menu.click_rects, [&](const ClickRect& x) {
      return x.action.id == id && (!a || x.action.a == *a) && (!b || x.action.b == *b);
    });
    if (r == app.menu.click_rects.end()) return false;
    click(centre({r->x, r->y, r->w, r->h}));
    return true;
  }

  // Where a point of the world (x, z on the ground, at `height`) stands in the window.
  glm::vec2 on_screen(float x, float height, float z) const {
    return project_to_window(app.camera, {x, height, z}, {input().width, input().height});
  }
  glm::vec2 tile_on_screen(std::int32_t x, std::int32_t y, float height) const {
    return on_screen(static_cast<float>(x) + 0.5f, height, static_cast<float>(y) + 0.5f);
  }
  // Inside the window and under no HUD panel, as the last frame drew them: where a
  // click reaches the world. The events carry whole pixels, so the spot is judged
  // where the click lands: a unit half a pixel off a panel's edge is a click on the panel.
  bool in_the_open(glm::vec2 unrounded) const {
    const glm::vec2 at = glm::round(unrounded);
    const float f = ui_pixel_factor();
    if (at.x < 8.0f || at.y < 8.0f || at.x > input().width - 8.0f || at.y > input().height - 8.0f) return false;
    return std::ranges::none_of(app.hud.panel_rects, [&](const ScreenRect& r) { return rect_contains(r, at.x * f, at.y * f); });
  }
  // The point nearest the window's middle around which `open_room` lies in the open.
  glm::vec2 open_spot() const {
    const glm::vec2 room = open_room;
    const glm::vec2 window{input().width, input().height};
    const auto clear = [&](glm::vec2 at) {
      for (float dy = -room.y; dy <= room.y; dy += 20.0f)
        for (float dx = -room.x; dx <= room.x; dx += 20.0f)
          if (!in_the_open(at + glm::vec2{dx, dy})) return false;
      return true;
    };
    for (float r = 0.0f; r < window.y / 2.0f; r += 8.0f)
      for (const glm::vec2 d : {glm::vec2{0.0f, -r}, glm::vec2{0.0f, r}, glm::vec2{-r, 0.0f}, glm::vec2{r, 0.0f}})
        if (clear(window / 2.0f + d)) return window / 2.0f + d;
    return window / 2.0f;
  }
  // Brings a point of the map to the middle of the view by a click on the minimap.
  void look_at(float x, float y) {
    const ScreenRect& m = app.hud.minimap_rect;
    const MapSize size = map_size();
    const float f = ui_pixel_factor();
    click({(m.x + x / static_cast<float>(size.w) * m.w) / f, (m.y + y / static_cast<float>(size.h) * m.h) / f});
    frames(3);
  }
  // Brings a point of the map to the open spot: the minimap centres the view on it,
  // then on the ground point as far from the middle as the spot, the other way.
  void bring_into_view(float x, float y) {
    const glm::vec2 spot = open_spot();
    look_at(x, y);
    const glm::vec2 window{input().width, input().height};
    const Ray ray = screen_ray(app.camera, window - spot, window);
    const float t = -ray.origin.y / std::min(ray.dir.y, -0.001f);
    look_at(ray.origin.x + t * ray.dir.x, ray.origin.z + t * ray.dir.z);
  }
  // The rectangle brought into view, then dragged over from corner to corner with the
  // selected tool, at the height of the tiles' tops: either diagonal spans it, the
  // one whose corners no panel hides.
  void drag_over(const TileRect& r, float height) {
    bring_into_view(static_cast<float>(r.x0 + r.x1 + 1) / 2.0f, static_cast<float>(r.y0 + r.y1 + 1) / 2.0f);
    glm::vec2 from = tile_on_screen(r.x0, r.y0, height), to = tile_on_screen(r.x1, r.y1, height);
    if (!in_the_open(from) || !in_the_open(to)) {
      from = tile_on_screen(r.x1, r.y0, height);
      to = tile_on_screen(r.x0, r.y1, height);
    }
    ASSERT_TRUE(in_the_open(from) && in_the_open(to)) << "the corners are on the screen";
    drag(from, to);
  }
  // A tile brought into view and clicked with the selected tool.
  void click_tile(std::int32_t x, std::int32_t y) {
    bring_into_view(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    const glm::vec2 at = tile_on_screen(x, y, 0.0f);
    ASSERT_TRUE(in_the_open(at)) << "the tile is on the screen";
    click(at);
  }
  // From the title: the settings page's game tab, its speed stepped to twice, and back;
  // whether the game then runs at twice its speed.
  bool choose_double_speed() {
    if (!click_menu(menu_action::OpenSettings) || !app.menu.page) return false;
    if (!click_menu(menu_action::SettingsTab, std::nullopt, 3)) return false;
    if (!click_menu(menu_action::OptionStep, 1, 0)) return false;
    return app.settings.game_speed == 2.0f && click_menu(menu_action::Back);
  }
  // From the title: the settings page's graphics tab, its lights stepped down to the
  // fewest, and back, as on a slow machine; whether the game then draws the fewest.
  static constexpr std::uint8_t FEWEST_LIGHTS = 8;
  bool choose_fewest_lights() {
    if (!click_menu(menu_action::OpenSettings) || !app.menu.page) return false;
    if (!click_menu(menu_action::SettingsTab, std::nullopt, 2)) return false;
    // The choices go round: a step down from the fewest comes back to the most.
    for (int step = 0; step < 3 && app.settings.max_lights != FEWEST_LIGHTS; ++step)
      if (!click_menu(menu_action::OptionStep, -1, 2)) return false;
    return app.settings.max_lights == FEWEST_LIGHTS && click_menu(menu_action::Back);
  }
  // A league mission started as the lobby's "AI partner" starts it, its briefing
  // closed; the log's lines from before the start are put aside.
  void start_league_mission(std::size_t mission) {
    ASSERT_TRUE(start_league_match(app, coop_campaign(), mission, 12345, {}));
    frames(2);
    if (app.menu.page && app.menu.page->kind == PageKind::TextPage) {
      ASSERT_TRUE(click_menu(menu_action::ResumeGame)) << "the briefing is closed";
    }
    ASSERT_FALSE(app.menu.page);
    ASSERT_TRUE(app.game.mission && app.game.mission->index == mission);
    read_the_log();
  }
  // What the message log took in since the last look.
  std::vector<FeedEntry> read_the_log() { return std::exchange(app.hud.feed, {}); }
  // Free own floor in a rectangle of this size, nearest the Soul Core first, clear of
  // `besides`.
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
};

}  // namespace vt::testing
