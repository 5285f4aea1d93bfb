#pragma once
// The game in a hidden window as a player sees the world in it: where a tile stands
// on the screen, where no panel hides it, how the minimap brings a place into view,
// and the drags and clicks a player makes on the world and on the HUD.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "map/map.h"
#include "render3d/picking.h"
#include "sdl_frame_app.h"
#include "ui/hud_button.h"

namespace vt::testing {

struct TileRect {
  std::int32_t x0, y0, x1, y1;
};

struct SdlWorldApp : SdlFrameApp {
  // Passes frames until `done` holds, at most `limit` of them; gives whether it held.
  bool run_until(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit && !done(); ++i) frame();
    return done();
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
  bool click_menu(std::uint32_t id, std::int32_t a = 0, std::optional<std::uint64_t> b = std::nullopt) {
    const auto r = std::ranges::find_if(app.menu.click_rects, [&](const ClickRect& x) {
      return x.action.id == id && x.action.a == a && (!b || x.action.b == *b);
    });
    if (r == app.menu.click_rects.end()) return false;
    click(centre({r->x, r->y, r->w, r->h}));
    return true;
  }

  // Brings a point of the map to the middle of the view by a click on the minimap.
  void look_at(float x, float y) {
    const ScreenRect& m = app.hud.minimap_rect;
    const MapSize size = map_size();
    const float f = ui_pixel_factor();
    click({(m.x + x / static_cast<float>(size.w) * m.w) / f, (m.y + y / static_cast<float>(size.h) * m.h) / f});
    frames(3);
  }
  glm::vec2 on_screen(float x, float height, float z) const {
    return project_to_window(app.camera, {x, height, z}, {input().width, input().height});
  }
  glm::vec2 tile_on_screen(std::int32_t x, std::int32_t y, float height) const {
    return on_screen(static_cast<float>(x) + 0.5f, height, static_cast<float>(y) + 0.5f);
  }
  // Inside the window and under no HUD panel: where a click reaches the world. The
  // events carry whole pixels, so the spot is judged where the click lands: a knight
  // half a pixel off the goals panel's edge is a click on the goals.
  bool in_the_open(glm::vec2 unrounded) const {
    const glm::vec2 at = glm::round(unrounded);
    const float f = ui_pixel_factor();
    if (at.x < 8.0f || at.y < 8.0f || at.x > input().width - 8.0f || at.y > input().height - 8.0f) return false;
    return std::ranges::none_of(app.hud.panel_rects, [&](const ScreenRect& r) {
      return rect_contains(r, at.x * f, at.y * f);
    });
  }
  // The middle of the largest stretch of the world that no panel hides: the point
  // nearest the window's middle whose surroundings (`reach` either way) are all in
  // the open.
  glm::vec2 open_spot(glm::vec2 reach) const {
    const glm::vec2 window{input().width, input().height};
    const auto clear = [&](glm::vec2 at) {
      for (float dy = -reach.y; dy <= reach.y; dy += 20.0f)
        for (float dx = -reach.x; dx <= reach.x; dx += 20.0f)
          if (!in_the_open(at + glm::vec2{dx, dy})) return false;
      return true;
    };
    for (float r = 0.0f; r < window.y / 2.0f; r += 8.0f)
      for (const glm::vec2 d : {glm::vec2{0.0f, -r}, glm::vec2{0.0f, r}, glm::vec2{-r, 0.0f}, glm::vec2{r, 0.0f}})
        if (clear(window / 2.0f + d)) return window / 2.0f + d;
    return window / 2.0f;
  }
  // Brings a point of the map to the open spot: the minimap centres the view on it,
  // then on the ground point as far from the middle as the spot, the other way.
  void bring_into_view(float x, float y, glm::vec2 reach = {60.0f, 40.0f}) {
    const glm::vec2 spot = open_spot(reach);
    look_at(x, y);
    const glm::vec2 window{input().width, input().height};
    const Ray ray = screen_ray(app.camera, window - spot, window);
    const float t = -ray.origin.y / std::min(ray.dir.y, -0.001f);
    look_at(ray.origin.x + t * ray.dir.x, ray.origin.z + t * ray.dir.z);
  }
  // The rectangle brought into view, then dragged over from corner to corner with
  // the selected tool (at the height of the tiles' tops).
  void drag_over(const TileRect& r, float height, glm::vec2 reach = {60.0f, 40.0f}) {
    bring_into_view(static_cast<float>(r.x0 + r.x1 + 1) / 2.0f, static_cast<float>(r.y0 + r.y1 + 1) / 2.0f, reach);
    // Either diagonal spans the rectangle; the one whose corners no panel hides.
    glm::vec2 from = tile_on_screen(r.x0, r.y0, height), to = tile_on_screen(r.x1, r.y1, height);
    if (!in_the_open(from) || !in_the_open(to)) {
      from = tile_on_screen(r.x1, r.y0, height);
      to = tile_on_screen(r.x0, r.y1, height);
    }
    ASSERT_TRUE(in_the_open(from) && in_the_open(to)) << "the corners are on the screen";
    drag(from, to);
  }
};

}  // namespace vt::testing
