// The minimap's rings round what the open goals count, read back from the draw log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "hud_fixture.h"
#include "ui/hud_goal_marks.h"
#include "ui/hud_layout.h"
#include "ui/text.h"

namespace vt {
namespace {

using testing::HudFixture;

bool is_gold(const Color& c) { return c.r == HUD_GOLD.r && c.g == HUD_GOLD.g && c.b == HUD_GOLD.b; }

// A map of rock n by n with the player's core in the middle.
Map rock_map(std::uint64_t n) {
  set_map_size(n, n);
  Map map;
  map.w = map.h = n;
  map.t.assign(n * n, Tile{});
  const auto c = static_cast<std::int32_t>(n / 2);
  map.core = {c, c};
  for (std::int32_t y = c; y < c + 3; ++y)
    for (std::int32_t x = c; x < c + 3; ++x) map.t[tile_index(x, y)] = Tile{.k = TileKind::Core, .o = Side::Player};
  return map;
}

class UiHudGoalMarks : public HudFixture {
 protected:
  struct Ring {
    ScreenRect rect;
    std::uint32_t holds = 1;  // the count beside it, 1 without one
  };
  // The gold rings on the minimap with the counts said beside them.
  std::vector<Ring> rings(float s) const {
    std::vector<Ring> out;
    const ScreenRect& m = layout.minimap_rect;
    for (const LoggedRect& r : log.rects)
      if (r.thickness > 0.0f && is_gold(r.colour) && r.rect.x + r.rect.w > m.x && r.rect.x < m.x + m.w &&
          r.rect.y + r.rect.h > m.y && r.rect.y < m.y + m.h)
        out.push_back({r.rect, 1});
    for (const LoggedLine& l : logged_lines(log)) {
      if (!is_gold(l.colour) || l.text.empty() || !std::ranges::all_of(l.text, [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      for (Ring& r : out)
        if (std::fabs(l.x - (r.rect.x + r.rect.w)) <= 2.0f * s && l.y >= r.rect.y - s && l.y <= r.rect.y + r.rect.h)
          r.holds = static_cast<std::uint32_t>(std::stoul(l.text));
    }
    return out;
  }
};

// Three hero towers, two of them close, under the fog, on a small and a large map at
// the 1024 x 600 screen and its double: every tower is told apart, either by a ring
// of its own or by a ring that says how many it holds, and no two rings touch. The
// far tower always has its own ring, centred on it.
TEST_F(UiHudGoalMarks, TowersCloseTogetherReadAsTwo) {
  struct Case {
    std::uint64_t n;
    std::uint32_t s;
    std::int32_t dx, dy;  // from the first close tower to the second
  };
  const Case cases[] = {
      {64, 1, 2, 0},  {64, 1, 3, 1},  {64, 1, 0, 3},  {64, 2, 2, 0},  {64, 2, 3, 2},  {64, 1, 6, 0},
      {256, 1, 2, 0}, {256, 1, 3, 3}, {256, 2, 2, 1}, {256, 1, 11, 0}, {256, 1, 1, 0}, {256, 2, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " s" + std::to_string(c.s) + " +" + std::to_string(c.dx) + "," +
                 std::to_string(c.dy));
    game = new_game(rock_map(c.n), 3);
    const auto q = static_cast<std::int32_t>(c.n / 4);
    game.towers = {Tower{.id = 1, .tile = tile_index(q, q), .hero = true},
                   Tower{.id = 2, .tile = tile_index(q + c.dx, q + c.dy), .hero = true},
                   Tower{.id = 3, .tile = tile_index(3 * q, 3 * q), .hero = true}};
    game.map.explored.assign(game.map.t.size(), 0);
    game.mission = MissionState{};
    game.mission->goals = {{GoalKind::Towers, 0}};
    const auto s = static_cast<float>(c.s);
    draw(screen_of(85, c.s));
    const std::vector<Ring> found = rings(s);
    std::uint32_t told = 0;
    for (const Ring& r : found) told += r.holds;
    EXPECT_EQ(told, 3u) << "rings " << found.size();
    for (std::size_t i = 0; i < found.size(); ++i)
      for (std::size_t j = i + 1; j < found.size(); ++j) {
        const ScreenRect &a = found[i].rect, &b = found[j].rect;
        EXPECT_TRUE(a.x + a.w + s <= b.x || b.x + b.w + s <= a.x || a.y + a.h + s <= b.y || b.y + b.h + s <= a.y)
            << "rings " << i << " and " << j << " merge";
      }
    const bool far_ringed = std::ranges::any_of(found, [&](const Ring& r) {
      const auto [x, y] = minimap_tile_at(layout, r.rect.x + r.rect.w / 2.0f, r.rect.y + r.rect.h / 2.0f);
      return r.holds == 1 && static_cast<std::int32_t>(x) == 3 * q && static_cast<std::int32_t>(y) == 3 * q;
    });
    EXPECT_TRUE(far_ringed);
  }
}

// However many things and however they crowd, each lies within reach of one ring,
// the rings hold them all, and rings stay apart.
TEST_F(UiHudGoalMarks, EveryThingIsWithinAMarkAndMarksStayApart) {
  set_map_size(256, 256);
  for (const float k : {1.0f, 2.0f, 5.0f})
    for (const float s : {1.0f, 2.0f}) {
      std::vector<GoalThing> things;
      for (std::uint64_t i = 0; i < 500; ++i) things.push_back({(i * 7919u) % 65536u, i});
      const std::vector<GoalMark> marks = goal_marks(things, k, 100.0f, 50.0f, s);
      std::uint64_t held = 0;
      for (const GoalMark& m : marks) held += m.count;
      EXPECT_EQ(held, things.size());
      for (std::size_t i = 0; i < marks.size(); ++i)
        for (std::size_t j = i + 1; j < marks.size(); ++j) {
          const ScreenRect &a = marks[i].ring, &b = marks[j].ring;
          ASSERT_TRUE(std::fabs(a.x - b.x) >= a.w + 2.0f * s || std::fabs(a.y - b.y) >= a.h + 2.0f * s) << i << " " << j;
        }
      for (const GoalThing& t : things) {
        const TileXY xy = tile_xy(t.tile);
        const float x = 100.0f + (static_cast<float>(xy.x) + 0.5f) * k, y = 50.0f + (static_cast<float>(xy.y) + 0.5f) * k;
        EXPECT_TRUE(std::ranges::any_of(marks, [&](const GoalMark& m) {
          return std::fabs(m.ring.x + m.ring.w / 2.0f - x) < 11.0f * s && std::fabs(m.ring.y + m.ring.h / 2.0f - y) < 11.0f * s;
        }));
      }
    }
}

}  // namespace
}  // namespace vt
