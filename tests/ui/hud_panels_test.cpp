// The HUD's panels read back from the draw log: minimap, goals panel, info box,
// message log and chat bar, talents panel; and their hit geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "hud_fixture.h"
#include "game/rules.h"
#include "menu/goal_text.h"
#include "ui/hud_goals.h"
#include "ui/hud_message_log.h"
#include "ui/hud_minimap.h"
#include "ui/hud_talents.h"
#include "ui/text.h"

namespace vt {
namespace {

using testing::HudFixture;
using testing::place_unit;

class UiHudPanels : public HudFixture {
 protected:
  std::size_t count_rects(Color colour) const {
    return static_cast<std::size_t>(std::ranges::count_if(log.rects, [&](const LoggedRect& r) {
      return r.colour.r == colour.r && r.colour.g == colour.g && r.colour.b == colour.b && r.thickness == 0.0f;
    }));
  }
  std::array<std::uint8_t, 3> pixel(std::size_t x, std::size_t y) const {
    const std::uint8_t* p = &layout.minimap_pixels[(y * layout.minimap_w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Some logged line holds the text (lines on one baseline read as one).
  bool has_text(const std::string& text) const {
    return std::ranges::any_of(logged_lines(log), [&](const LoggedLine& l) { return l.text.find(text) != std::string::npos; });
  }
};

TEST_F(UiHudPanels, MinimapSizeFollowsTheMapAndScale) {
  struct Case {
    std::uint64_t mw, mh;
    std::uint32_t s;
    float image_w, image_h;
    std::int32_t cols, rows;
  };
  const Case cases[] = {
      {256, 256, 1, 256.0f, 256.0f, 24, 18},  // k = floor(168 / 256) = 0, raised to 1
      {64, 64, 2, 320.0f, 320.0f, 16, 12},    // k = floor(336 / 64) = 5
      {32, 64, 1, 64.0f, 128.0f, 10, 10},     // the frame keeps at least 10 cells
  };
  for (const Case& c : cases) {
    set_map_size(c.mw, c.mh);
    draw(screen_of(100, c.s));
    const LoggedFrame* frame = frame_titled("Map");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->cols, c.cols) << c.mw;
    EXPECT_EQ(frame->rows, c.rows) << c.mw;
    EXPECT_FLOAT_EQ(layout.minimap_rect.w, c.image_w) << c.mw;
    EXPECT_FLOAT_EQ(layout.minimap_rect.h, c.image_h) << c.mw;
    // Centred in the frame, which stands on the tool bar at the right edge.
    EXPECT_FLOAT_EQ(layout.minimap_rect.x, std::floor(frame->rect.x + (frame->rect.w - c.image_w) / 2.0f));
    EXPECT_LE(frame->rect.x + frame->rect.w, 1200.0f * static_cast<float>(c.s));
    EXPECT_EQ(layout.minimap_w, c.mw);
  }
}

TEST_F(UiHudPanels, MinimapColoursHideTheUnexplored) {
  struct Case {
    Tile tile;
    std::uint8_t explored, visible;
    std::array<std::uint8_t, 3> colour;
  };
  const Case cases[] = {
      {Tile{.k = TileKind::Floor, .o = Side::Player}, 1, 0, {140, 60, 80}},
      {Tile{.k = TileKind::Floor, .o = Side::Rival2}, 1, 0, {70, 100, 180}},
      {Tile{.k = TileKind::Core, .o = Side::Rival2}, 1, 0, {100, 150, 255}},
      {Tile{.k = TileKind::Core, .o = Side::Player}, 1, 0, {255, 60, 60}},
      {Tile{.k = TileKind::Lair}, 1, 0, {150, 110, 60}},
      {Tile{.k = TileKind::Bridge}, 1, 0, {150, 110, 60}},
      {Tile{.k = TileKind::Earth, .rf = true}, 1, 0, {120, 70, 70}},
      {Tile{.k = TileKind::Grove}, 1, 0, {50, 110, 92}},
      {Tile{.k = TileKind::Gold, .m = true}, 1, 0, {255, 230, 90}},   // a dig mark
      {Tile{.k = TileKind::Gold, .m = true}, 0, 0, {0, 0, 0}},        // unexplored
      {Tile{.k = TileKind::Gold}, 0, 1, {220, 180, 50}},              // seen now
  };
  game.map.explored.assign(64 * 64, 1);
  game.map.visible.assign(64 * 64, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    game.map.t[i] = cases[i].tile;
    game.map.explored[i] = cases[i].explored;
    game.map.visible[i] = cases[i].visible;
  }
  refresh_minimap(layout, game.map, 1.0);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(pixel(i, 0), cases[i].colour) << "case " << i;
  EXPECT_EQ(layout.minimap_pixels[3], 255);
}

TEST_F(UiHudPanels, MinimapRefreshesFourTimesASecondAndAtOnceForANewSize) {
  refresh_minimap(layout, game.map, 10.0);
  game.map.t[0].k = TileKind::Lava;
  refresh_minimap(layout, game.map, 10.2);
  EXPECT_EQ(pixel(0, 0), (std::array<std::uint8_t, 3>{40, 40, 48}));
  refresh_minimap(layout, game.map, 10.3);
  EXPECT_EQ(pixel(0, 0), (std::array<std::uint8_t, 3>{250, 110, 30}));

  // A new map size in the same frame: a new image, recoloured at once.
  set_map_size(32, 32);
  game.map.t.assign(32 * 32, Tile{.k = TileKind::Water});
  refresh_minimap(layout, game.map, 10.31);
  EXPECT_EQ(layout.minimap_pixels.size(), 32u * 32u * 4u);
  EXPECT_EQ(pixel(31, 31), (std::array<std::uint8_t, 3>{40, 80, 150}));
  EXPECT_DOUBLE_EQ(layout.minimap_refresh_t, 10.31);
}

TEST_F(UiHudPanels, MinimapDotsKeepTheFogRules) {
  const Color own{1.0f, 0.25f, 0.25f, 1.0f}, rival{0.3f, 0.95f, 0.4f, 1.0f}, hero{0.6f, 0.85f, 1.0f, 1.0f};
  place_unit(game, CreatureKind::Ogre, false, 40.5f, 40.5f, 0);
  place_unit(game, CreatureKind::Ogre, false, 41.5f, 40.5f, 2);
  place_unit(game, CreatureKind::Ogre, true, 42.5f, 40.5f, 1);
  for (Ent& u : game.ents) u.spawn_pos = {u.x, u.y};
  struct Case {
    std::size_t explored, visible;  // list lengths; every entry 1 in explored, 0 in visible
    std::size_t own, rival, hero;
  };
  const Case cases[] = {
      {0, 0, 1, 1, 1},        // no fog at all
      {64 * 64, 0, 1, 0, 0},  // explored, not seen, visible empty: only the own creature
      {64 * 64, 10, 1, 0, 0}, // a visible list shorter than the tiles is read with care
  };
  for (const Case& c : cases) {
    game.map.explored.assign(c.explored, 1);
    game.map.visible.assign(c.visible, 0);
    draw(screen_of(100));
    EXPECT_EQ(count_rects(own), c.own) << c.explored << " " << c.visible;
    EXPECT_EQ(count_rects(rival), c.rival) << c.explored << " " << c.visible;
    EXPECT_EQ(count_rects(hero), c.hero) << c.explored << " " << c.visible;
  }
  // A dot sits at its tile times k from the image's corner.
  const auto it = std::ranges::find_if(log.rects, [&](const LoggedRect& r) { return r.colour.g == own.g && r.colour.r == own.r; });
  ASSERT_NE(it, log.rects.end());
  const float k = layout.minimap_rect.w / 64.0f;
  EXPECT_FLOAT_EQ(it->rect.x, layout.minimap_rect.x + 40.0f * k);
  EXPECT_FLOAT_EQ(it->rect.y, layout.minimap_rect.y + 40.0f * k);
}

TEST_F(UiHudPanels, MinimapViewOutlineAndEye) {
  cam.view_x = cam.view_z = 32.0f;
  draw(screen_of(100));
  auto white = [&] {
    return std::ranges::count_if(log.segments, [](const LoggedSegment& s) { return s.colour.r == 1.0f && s.colour.g == 1.0f; });
  };
  EXPECT_GT(white(), 0);
  for (const LoggedSegment& s : log.segments) {
    if (s.colour.r != 1.0f || s.colour.g != 1.0f) continue;
    for (auto [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
      EXPECT_GE(x, layout.minimap_rect.x - 0.01f);
      EXPECT_LE(x, layout.minimap_rect.x + layout.minimap_rect.w + 0.01f);
      EXPECT_GE(y, layout.minimap_rect.y - 0.01f);
      EXPECT_LE(y, layout.minimap_rect.y + layout.minimap_rect.h + 0.01f);
    }
  }
  // Looking far outside the map: no outline, the eye clamped inside the image.
  cam.view_x = cam.view_z = -1000.0f;
  cam.yaw = 0.0f;
  draw(screen_of(100));
  EXPECT_EQ(white(), 0);
  const auto pupil = std::ranges::find_if(log.segments, [](const LoggedSegment& s) { return s.colour.r == 0.05f; });
  ASSERT_NE(pupil, log.segments.end());
  const float k = layout.minimap_rect.w / 64.0f, r = std::max(4.0f, 2.5f * k);
  EXPECT_FLOAT_EQ((pupil->x1 + pupil->x2) / 2.0f, layout.minimap_rect.x + r);
  EXPECT_FLOAT_EQ((pupil->y1 + pupil->y2) / 2.0f, layout.minimap_rect.y + r - 0.2f * r);
}

TEST_F(UiHudPanels, ClipToMap) {
  struct Case {
    std::array<float, 4> in;
    std::optional<std::array<float, 4>> out;
  };
  const Case cases[] = {
      {{-10.0f, 5.0f, 20.0f, 5.0f}, std::array{0.0f, 5.0f, 10.0f, 5.0f}},
      {{2.0f, 2.0f, 3.0f, 3.0f}, std::array{2.0f, 2.0f, 3.0f, 3.0f}},
      {{-5.0f, 12.0f, 15.0f, 12.0f}, std::nullopt},  // parallel and outside
      {{-5.0f, 4.0f, 4.0f, -5.0f}, std::nullopt},    // passes the corner outside
  };
  for (const Case& c : cases) {
    const auto got = clip_to_map(c.in[0], c.in[1], c.in[2], c.in[3], 10.0f, 10.0f);
    ASSERT_EQ(got.has_value(), c.out.has_value()) << c.in[0] << "," << c.in[1];
    if (got) {
      for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ((*got)[i], (*c.out)[i]);
    }
  }
}

TEST_F(UiHudPanels, MinimapClickJumpsToTheMapPoint) {
  draw(screen_of(100));
  const ScreenRect r = layout.minimap_rect;
  const auto hit = minimap_click(layout, r.x + r.w / 4.0f, r.y + r.h / 2.0f);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->first, 16.0f);
  EXPECT_FLOAT_EQ(hit->second, 32.0f);
  EXPECT_FALSE(minimap_click(layout, r.x - 1.0f, r.y));
}

TEST_F(UiHudPanels, GoalProgressByKind) {
  game.mission = MissionState{};
  game.mission->shards = 3;
  game.shards_taken = 5;
  game.wave = 7;
  game.loot = -4.0f;
  game.springs = 2;
  game.freed = 1;
  place_unit(game, CreatureKind::Knight, true, 30.0f, 30.0f, 1);
  place_unit(game, CreatureKind::Knight, true, 31.0f, 30.0f, 1);
  game.ents.back().captive = 1;
  game.rivals = {Rival{}, Rival{}};
  game.rivals[1].alive = false;
  struct Case {
    Goal goal;
    float gate_hp;
    std::string text;
  };
  const Case cases[] = {
      {{GoalKind::Shards, 0}, 3000.0f, " 3/3"},
      {{GoalKind::Heart, 0}, 1.0f, " 1%"},
      {{GoalKind::Heart, 0}, 0.0f, " 0%"},
      {{GoalKind::Heart, 0}, -50.0f, " 0%"},
      {{GoalKind::Heart, 0}, 1500.0f, " 50%"},
      {{GoalKind::KillAll, 0}, 0.0f, " (1 left)"},
      {{GoalKind::Loot, 500}, 0.0f, " 0/500"},
      {{GoalKind::Towers, 0}, 0.0f, " (0 left)"},
      // The waves are in and a hero still attacks: the goal says what it waits for.
      {{GoalKind::Survive, 5}, 0.0f, " 5/5 (heroes still attacking: 1)"},
      {{GoalKind::Survive, 9}, 0.0f, " 7/9"},
      {{GoalKind::Rivals, 0}, 0.0f, " (1 left)"},
      {{GoalKind::Springs, 4}, 0.0f, " 2/4"},
      {{GoalKind::Freed, 3}, 0.0f, " 1/3"},
  };
  for (const Case& c : cases) {
    game.gate_hp = c.gate_hp;
    EXPECT_EQ(goal_progress_text(game, c.goal), c.text) << static_cast<int>(c.goal.kind);
  }
  // Before the first hero comes there is nobody to count: the goal waits for them.
  game.mission->heroes_due = true;
  EXPECT_EQ(goal_progress_text(game, {GoalKind::KillAll, 0}), " (yet to come)");
  EXPECT_EQ(goal_display_text(GoalKind::Survive, 5), "Beat 5 waves");
  EXPECT_EQ(goal_display_text(GoalKind::Towers, 9), "Raze all knight towers");
}

// The rule over every kind of goal: a goal whose progress reads full ("3/3", "(0 left)",
// "0%") is met, or says what it still waits for. Each kind in the states that come
// closest: the count at its end, the gate a sliver from broken, a loot owed.
TEST_F(UiHudPanels, AGoalThatReadsFullIsMetOrSaysWhatItWaitsFor) {
  struct State {
    Goal goal;
    std::function<void(Game&)> set;
  };
  const auto hero = [](Game& g, bool guard) {
    place_unit(g, CreatureKind::Knight, true, 30.5f, 12.5f, 1);
    g.ents.back().guard = guard;
  };
  const State states[] = {
      {{GoalKind::Shards, 0}, [](Game& g) { g.mission->shards = 2, g.shards_taken = 2; }},
      {{GoalKind::Shards, 0}, [](Game& g) { g.mission->shards = 0; }},
      {{GoalKind::Heart, 0}, [](Game& g) { g.gate_hp = 1e-30f; }},
      {{GoalKind::Heart, 0}, [](Game& g) { g.gate_hp = std::numeric_limits<float>::denorm_min(); }},
      {{GoalKind::Heart, 0}, [](Game& g) { g.gate_hp = std::numeric_limits<float>::quiet_NaN(); }},
      {{GoalKind::Heart, 0}, [](Game& g) { g.gate_hp = 0.0f; }},
      {{GoalKind::KillAll, 0}, [](Game& g) { g.mission->heroes_due = true; }},
      {{GoalKind::KillAll, 0}, [&](Game& g) { hero(g, true); }},
      {{GoalKind::Loot, 0}, [](Game& g) { g.loot = -4.0f; }},
      {{GoalKind::Loot, 0}, [](Game& g) { g.loot = -0.25f; }},
      {{GoalKind::Loot, 500}, [](Game& g) { g.loot = 499.99f; }},
      {{GoalKind::Loot, 500}, [](Game& g) { g.loot = 500.0f; }},
      {{GoalKind::Towers, 0}, [](Game& g) { g.towers = {Tower{.id = 1, .hero = false}}; }},
      {{GoalKind::Survive, 3}, [&](Game& g) { g.wave = 3, hero(g, false); }},
      {{GoalKind::Survive, 3}, [&](Game& g) { g.wave = 9, hero(g, false); }},
      {{GoalKind::Survive, 0}, [&](Game& g) { hero(g, false); }},
      {{GoalKind::Survive, 3}, [&](Game& g) { g.wave = 3, hero(g, true); }},
      {{GoalKind::Rivals, 0}, [](Game& g) { g.rivals.assign(1, Rival{}), g.rivals[0].alive = false; }},
      {{GoalKind::Springs, 2}, [](Game& g) { g.springs = 2; }},
      {{GoalKind::Springs, 0}, [](Game&) {}},
      {{GoalKind::Freed, 1}, [](Game& g) { g.freed = 1; }},
      {{GoalKind::Freed, 0}, [](Game&) {}},
  };
  const auto reads_full = [](const std::string& t) {
    unsigned a = 0, b = 0;
    char after = 0;
    const int got = std::sscanf(t.c_str(), " %u/%u%c", &a, &b, &after);
    return (got >= 2 && a == b && (got == 2 || after == ' ')) || t.starts_with(" (0 left)") || t.starts_with(" 0%");
  };
  const auto says_what_it_waits_for = [](const std::string& t) {
    return t.find("(heroes still attacking: ") != std::string::npos || t.find("(yet to come)") != std::string::npos;
  };
  for (std::uint8_t k = 0; k <= static_cast<std::uint8_t>(GoalKind::Freed); ++k)
    EXPECT_TRUE(std::ranges::any_of(states, [&](const State& st) { return st.goal.kind == static_cast<GoalKind>(k); }))
        << "a state of kind " << int{k};
  for (const State& st : states) {
    Game g = new_game(testing::pocket_map(), 3);
    g.mission = MissionState{};
    g.mission->goals = {st.goal};
    st.set(g);
    const std::string text = goal_progress_text(g, st.goal);
    SCOPED_TRACE(std::to_string(static_cast<int>(st.goal.kind)) + ":" + text);
    if (!goal_met(g, st.goal.kind, st.goal.arg)) {
      EXPECT_TRUE(!reads_full(text) || says_what_it_waits_for(text));
    }
  }
}

// Where the things an open goal counts stand, in parts of the map named in compass
// order, once each: on the goal's line in the panel; nothing once they are gone.
TEST_F(UiHudPanels, GoalsPanelSaysWhereWhatIsLeftStands) {
  game.mission = MissionState{};
  game.mission->goals = {{GoalKind::Towers, 0}, {GoalKind::Loot, 500}};
  game.map.explored.assign(game.map.t.size(), 0);
  game.towers = {Tower{.id = 1, .tile = tile_index(60, 30), .hero = true},  // east
                 Tower{.id = 2, .tile = tile_index(10, 12), .hero = true},  // north-west
                 Tower{.id = 3, .tile = tile_index(12, 10), .hero = true}};
  EXPECT_EQ(goal_where_text(game, game.mission->goals[0]), " where: north-west, east");
  EXPECT_EQ(goal_where_text(game, game.mission->goals[1]), "") << "gold stands nowhere";
  const auto panel = [&] {
    std::string all;
    for (const std::string& line : texts_in(layout.goals_rect)) all += line + " ";
    return all;
  };
  draw(screen_of(85));
  EXPECT_NE(panel().find("(3 left) where: north-west, east"), std::string::npos) << panel();
  for (Tower& t : game.towers) t.hero = false;
  EXPECT_EQ(goal_where_text(game, game.mission->goals[0]), "");
  draw(screen_of(85));
  EXPECT_EQ(panel().find("where:"), std::string::npos) << panel();
}

TEST_F(UiHudPanels, GoalsPanelWrapsAndAnswersClicks) {
  draw(screen_of(60));
  EXPECT_EQ(frame_titled("Goals (click: briefing)"), nullptr);
  EXPECT_FALSE(goals_click(layout, game, 5.0f, 40.0f));

  game.mission = MissionState{};
  draw(screen_of(60));
  const LoggedFrame* empty = frame_titled("Goals (click: briefing)");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->rows, 2);
  EXPECT_EQ(empty->cols, 34);

  game.mission->goals = {{GoalKind::Survive, 5}, {GoalKind::Rivals, 0}};
  game.wave = 2;
  draw(screen_of(30));  // 28 cells wide, wrapping at 24 characters
  const LoggedFrame* frame = frame_titled("Goals (click: briefing)");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->cols, 28);
  const std::vector<std::string> lines = texts_in(layout.goals_rect);
  // The progress "(0 left)" moves whole to a line of its own.
  const std::vector<std::string> want = {"\u25ba Beat 5 waves 2/5", "\u221a Destroy the cores of", "the rival masters",
                                         "(0 left)"};
  EXPECT_EQ(lines, want);
  EXPECT_EQ(frame->rows, 6);
  for (const LoggedLine& l : logged_lines(log))
    if (l.text == "(0 left)") {
      EXPECT_FLOAT_EQ(l.x, 24.0f);
    }
  const float top = layout.top_bar_h;
  EXPECT_FLOAT_EQ(layout.goals_rect.y, top);
  EXPECT_TRUE(goals_click(layout, game, 5.0f, top + 8.0f));
  EXPECT_FALSE(goals_click(layout, game, 5.0f, top + 6.0f * 16.0f + 1.0f));

  // The script's objective heads the goals, wrapped like them; alone where the
  // mission has no goals.
  game.objective = "Dig out the tunnel";
  draw(screen_of(30));
  const std::vector<std::string> headed = {"Objective: Dig out the", "tunnel", "\u25ba Beat 5 waves 2/5",
                                           "\u221a Destroy the cores of", "the rival masters", "(0 left)"};
  EXPECT_EQ(texts_in(layout.goals_rect), headed);
  EXPECT_EQ(frame_titled("Goals (click: briefing)")->rows, 8);
  game.mission->goals.clear();
  draw(screen_of(30));
  EXPECT_EQ(texts_in(layout.goals_rect), (std::vector<std::string>{"Objective: Dig out the", "tunnel"}));
}

// A save's objective may be long: the panel wraps it once while it stays, draws only
// the rows the screen shows, and a new objective (of the same length) shows at once.
TEST_F(UiHudPanels, GoalsPanelKeepsALongObjectiveWrappedAndShowsAChangeAtOnce) {
  game.mission = MissionState{};
  std::string objective;
  for (int i = 0; objective.size() < 200'000; ++i) objective += "dig " + std::to_string(i) + " ";
  game.objective = objective;
  draw(screen_of(30));  // 600 pixels high: the panel runs past the screen's foot
  const std::vector<std::string> wrapped = word_wrap(tr_args("msg.script_objective", {objective}), 24);
  // The panel's lines stand two cells in, above the tool bar at the foot of the screen.
  const auto panel_lines = [&](float below) {
    std::vector<std::string> out;
    for (const LoggedLine& l : logged_lines(log))
      if (l.x == 24.0f && l.y > layout.goals_rect.y && l.y < below) out.push_back(l.text);
    return out;
  };
  const std::vector<std::string> drawn = panel_lines(400.0f);
  ASSERT_GT(drawn.size(), 10u);
  EXPECT_LE(panel_lines(1e9f).size(), 600u / 16u + 4u) << "only the rows on the screen are drawn";
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), wrapped.begin())) << "the first lines of the objective";
  EXPECT_FLOAT_EQ(layout.goals_rect.h, 16.0f * static_cast<float>(wrapped.size() + 2)) << "the panel keeps its size";

  for (char& c : objective)
    if (c == 'd') c = 'b';
  game.objective = objective;  // same length, and the same buffer
  draw(screen_of(30));
  EXPECT_EQ(panel_lines(400.0f).front(), "Objective: big 0 big 1");
  game.objective = "Dig out the tunnel";
  draw(screen_of(30));
  EXPECT_EQ(panel_lines(400.0f), (std::vector<std::string>{"Objective: Dig out the", "tunnel"}));
}

// The objective's line is in the language of the moment: a switch, to any language
// and back, shows the new language's line at the next frame.
TEST_F(UiHudPanels, GoalsPanelSaysTheObjectiveInTheLanguageChosen) {
  game.mission = MissionState{};
  game.objective = "Dig out the tunnel";
  struct Restore {
    std::string code;
    ~Restore() { choose_language(code); }
  } const restore{current_language()};  // the later tests' language, however this ends
  std::vector<std::string_view> codes(LANGUAGE_CODES.begin(), LANGUAGE_CODES.end());
  codes.push_back(LANGUAGE_CODES.front());  // and back to the first
  for (const std::string_view code : codes) {
    ASSERT_TRUE(choose_language(code)) << code;
    draw(screen_of(60));
    const std::vector<std::string> lines = texts_in(layout.goals_rect);
    ASSERT_FALSE(lines.empty()) << code;
    EXPECT_EQ(lines.front(), tr_args("msg.script_objective", {*game.objective})) << code;
  }
}

TEST_F(UiHudPanels, InfoBoxTitleAndBody) {
  const std::vector<HoverLine> one = {{"Gold", HUD_GOLD}};
  const std::vector<HoverLine> two = {{"Gold", HUD_GOLD}, {"A vein of gold in the rock, rich and deep", HUD_PALE}};
  struct Case {
    std::int32_t cols;
    std::span<const HoverLine> hover;
    std::int32_t box_cols, rows;
  };
  const Case cases[] = {{60, one, 30, 2}, {60, two, 30, 4}, {20, two, 18, 5}};
  for (const Case& c : cases) {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_hud_on(screen_of(c.cols), layout, game, assets, cam, settings, c.hover, 10.0);
    const LoggedFrame* frame = frame_titled("Gold");
    ASSERT_NE(frame, nullptr) << c.cols;
    EXPECT_EQ(frame->cols, c.box_cols) << c.cols;
    EXPECT_EQ(frame->rows, c.rows) << c.cols;
    EXPECT_FLOAT_EQ(frame->rect.x + frame->rect.w, 12.0f * static_cast<float>(c.cols));
    EXPECT_FLOAT_EQ(frame->rect.y, layout.top_bar_h);
  }
}

TEST_F(UiHudPanels, MessageAlphaFades) {
  const std::pair<double, float> cases[] = {{0.0, 1.0f}, {10.0, 1.0f}, {12.0, 2.0f / 3.0f}, {13.4, 0.2f}, {13.8, 0.2f}};
  for (auto [age, alpha] : cases) EXPECT_NEAR(message_alpha(age), alpha, 1e-6f) << age;
}

TEST_F(UiHudPanels, MessageLogShowsTheNewestAndTheChat) {
  for (int i = 0; i < 7; ++i) layout.feed.push_back({"goal.survive", {std::to_string(i)}, 9.0 + 0.1 * i});
  layout.feed.push_back({"goal.survive", {"old"}, -10.0});  // older than 14 s
  draw(screen_of(100), 10.0);
  std::vector<std::string> want;
  for (int i = 2; i < 7; ++i) want.push_back("Beat " + std::to_string(i) + " waves");
  const ScreenRect panel = layout.panel_rects.back();
  EXPECT_EQ(texts_in(panel), want);
  EXPECT_FLOAT_EQ(panel.h, 16.0f * 7.0f);

  HudScreen touch = screen_of(100);
  touch.touch = true;
  draw(touch, 10.0);
  EXPECT_EQ(texts_in(layout.panel_rects.back()).size(), 3u);

  // The chat open without messages: two chat rows between the border rows.
  layout.feed.clear();
  layout.chat_open = true;
  layout.chat_input = std::string(300, 'w');
  draw(screen_of(100), 10.0);
  const ScreenRect chat = layout.panel_rects[layout.panel_rects.size() - 4];
  EXPECT_FLOAT_EQ(chat.h, 64.0f);
  ASSERT_TRUE(layout.chat_all_rect && layout.chat_team_rect && layout.chat_send_rect);
  EXPECT_FLOAT_EQ(layout.chat_all_rect->first.y, chat.y + 16.0f);
  // lw = clamp(trunc((1200 - minimap) / 12) - 2, 34, 70); the typed line keeps (12 lw - 144) / 6 characters.
  const float lw = chat.w / 12.0f;
  const auto room = static_cast<std::size_t>((12.0f * lw - 144.0f) / 6.0f);
  EXPECT_TRUE(has_text("> " + std::string(room - 2, 'w') + " ")) << room;
  EXPECT_TRUE(has_text("o All"));
  struct Hit {
    ScreenRect r;
    ChatHit hit;
  };
  for (const Hit& h : {Hit{layout.chat_all_rect->first, ChatHit::All}, Hit{layout.chat_team_rect->first, ChatHit::Team},
                       Hit{*layout.chat_send_rect, ChatHit::Send}})
    EXPECT_EQ(chat_click(layout, h.r.x + 1.0f, h.r.y + 1.0f), h.hit);
  EXPECT_EQ(chat_click(layout, 0.0f, 0.0f), ChatHit::None);
}

// A message posted while a panel is open is read at once: the log is drawn after
// the tool panel, the creature overview and the talents panel, above them or beside
// them where there is room, and no frame covers its newest line.
TEST_F(UiHudPanels, MessageLogStaysReadableOverOpenPanels) {
  struct Panel {
    const char* what;
    void (*open)(HudLayout&);
  };
  const Panel panels[] = {
      {"rooms", [](HudLayout& l) { l.panel_open = true, l.open_category = 2; }},
      {"spells", [](HudLayout& l) { l.panel_open = true, l.open_category = 5; }},
      {"overview", [](HudLayout& l) { l.overview_open = true; }},
      {"talents", [](HudLayout& l) { l.master_open = true; }},
  };
  struct Size {
    std::int32_t cols;
    float h;
  };
  for (const Size size : {Size{85, 600.0f}, Size{85, 768.0f}, Size{106, 800.0f}})
    for (const Panel& panel : panels) {
      layout = HudLayout{};
      for (int i = 0; i < 4; ++i) layout.feed.push_back({"tut.slap", {}, 9.0 + 0.1 * i});
      layout.feed.push_back({"msg.tool_locked", {}, 9.9});
      panel.open(layout);
      draw(screen_of(size.cols, 1, size.h), 10.0);
      const std::string at = std::string(panel.what) + " at " + std::to_string(size.cols) + " cells, " +
                             std::to_string(static_cast<int>(size.h)) + " high";
      ASSERT_TRUE(layout.log_rect) << at;
      const ScreenRect log_rect = *layout.log_rect;
      const std::vector<LoggedLine> lines = logged_lines(log);
      // Its first line: the log may stand beside a panel, narrower and wrapping more.
      const auto newest = std::ranges::find_if(lines, [&](const LoggedLine& l) {
        return l.text.size() > 4 && tr("msg.tool_locked").starts_with(l.text) && rect_contains(log_rect, l.x, l.y);
      });
      ASSERT_NE(newest, lines.end()) << at;
      for (std::size_t g : newest->glyphs)
        for (std::size_t f = log.glyphs[g].frames_before; f < log.frames.size(); ++f) {
          const ScreenRect& r = log.frames[f].rect;
          const ScreenRect& glyph = log.glyphs[g].rect;
          EXPECT_FALSE(glyph.x < r.x + r.w && r.x < glyph.x + glyph.w && glyph.y < r.y + r.h && r.y < glyph.y + glyph.h)
              << at << ": a frame over the newest message";
        }
      EXPECT_GE(log_rect.y, layout.top_bar_h) << at;
    }
}

// A message said again within a few seconds is one line that counts its sayings:
// five marks made one after another said "cannot reach" five times, ten lines.
TEST_F(UiHudPanels, MessageLogSaysARepeatOnce) {
  struct Said {
    const char* key;
    std::vector<std::string> args;
    double time;
  };
  struct Case {
    const char* what;
    std::vector<Said> said;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"five sayings in two seconds",
       {{"goal.survive", {"3"}, 8.0}, {"goal.survive", {"3"}, 8.5}, {"goal.survive", {"3"}, 9.0},
        {"goal.survive", {"3"}, 9.5}, {"goal.survive", {"3"}, 10.0}},
       {"Beat 3 waves (\u00d75)"}},
      {"other arguments are another message",
       {{"goal.survive", {"3"}, 9.0}, {"goal.survive", {"4"}, 9.5}},
       {"Beat 3 waves", "Beat 4 waves"}},
      {"said again after a pause", {{"goal.survive", {"3"}, 1.0}, {"goal.survive", {"3"}, 8.0}},
       {"Beat 3 waves", "Beat 3 waves"}},
      {"a repeat comes back as the newest line",
       {{"goal.survive", {"3"}, 8.0}, {"goal.killall", {}, 8.5}, {"goal.survive", {"3"}, 9.0}},
       {"Defeat all knights", "Beat 3 waves (\u00d72)"}},
  };
  for (const Case& c : cases) {
    layout = HudLayout{};
    std::size_t repeats = 0;
    for (const Said& s : c.said) repeats += add_to_feed(layout, FeedEntry{s.key, s.args, s.time}) ? 1 : 0;
    EXPECT_EQ(layout.feed.size() + repeats, c.said.size()) << c.what;
    draw(screen_of(100), 10.0);
    ASSERT_FALSE(layout.panel_rects.empty()) << c.what;
    EXPECT_EQ(texts_in(layout.panel_rects.back()), c.shown) << c.what;
  }
}

// A line said again comes back as the newest, so the trimming, which keeps the
// newest entries, keeps it: a message said, then a hundred others within its repeat
// window, then the first again, is still on the panel after the feed is cut to fifty.
TEST_F(UiHudPanels, ARepeatedLineOutlivesTheTrimming) {
  add_to_feed(layout, FeedEntry{"goal.survive", {"3"}, 5.0});
  for (int i = 0; i < 100; ++i)
    add_to_feed(layout, FeedEntry{"goal.survive", {std::to_string(100 + i)}, 5.0 + 0.02 * i});
  ASSERT_TRUE(add_to_feed(layout, FeedEntry{"goal.survive", {"3"}, 8.0}));
  draw(screen_of(100), 8.0);  // the frame trims the feed after it has drawn it
  ASSERT_EQ(layout.feed.size(), 50u);
  layout.panel_rects.clear();
  draw(screen_of(100), 8.1);
  ASSERT_FALSE(layout.panel_rects.empty());
  const std::vector<std::string> shown = texts_in(layout.panel_rects.back());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Beat 3 waves (\u00d72)");
}

TEST_F(UiHudPanels, MessageListsTrimAbove100) {
  for (int i = 0; i < 100; ++i) layout.feed.push_back({"chat.all", {}, static_cast<double>(i)});
  draw(screen_of(100), 200.0);
  EXPECT_EQ(layout.feed.size(), 100u);
  layout.feed.push_back({"chat.all", {}, 100.0});
  layout.chat_lines.assign(101, ChatLine{"a", "b", 0, 0.0});
  draw(screen_of(100), 200.0);
  ASSERT_EQ(layout.feed.size(), 50u);
  EXPECT_DOUBLE_EQ(layout.feed.front().time, 51.0);
  EXPECT_EQ(layout.chat_lines.size(), 50u);
}

TEST_F(UiHudPanels, TalentsPanelPointsBarAndButtons) {
  layout.master_open = true;
  struct Case {
    float xp;
    std::array<std::uint8_t, 4> lv;
    std::size_t plus;
    std::string bar_text;
  };
  const Case cases[] = {
      {300.0f, {0, 0, 0, 0}, 4, "0/450 experience to the next point"},
      {750.0f, {1, 0, 0, 0}, 4, "0/600 experience to the next point"},
      {750.0f, {5, 0, 0, 0}, 0, "0/600 experience to the next point"},  // nothing free
      {40000.0f, {5, 5, 5, 5}, 0, "Every talent is learned."},
      {100.0f, {0, 0, 0, 0}, 0, "100/300 experience to the next point"},
  };
  for (const Case& c : cases) {
    game.talents.xp = c.xp;
    game.talents.lv = c.lv;
    draw(screen_of(100));
    EXPECT_EQ(buttons_of(HudButtonKind::Talent).size(), c.plus) << c.xp;
    EXPECT_TRUE(has_text(c.bar_text)) << c.xp;
  }
  game.talents = {300.0f, {0, 0, 0, 0}};
  draw(screen_of(100));
  const auto plus = buttons_of(HudButtonKind::Talent);
  ASSERT_EQ(plus.size(), 4u);
  EXPECT_EQ(talent_click(layout, plus[2].rect.x, plus[2].rect.y + plus[2].rect.h), std::optional<std::uint8_t>{2});
  EXPECT_FALSE(talent_click(layout, plus[2].rect.x - 1.0f, plus[2].rect.y));

  // A short screen: the top stays at 64s.
  draw(screen_of(100, 2, 200.0f));
  const LoggedFrame* frame = frame_titled("Master talents");
  ASSERT_NE(frame, nullptr);
  EXPECT_FLOAT_EQ(frame->rect.y, 128.0f);
  // Narrower than 50 cells: trunc(W / 12s) - 2 cells.
  draw(screen_of(40));
  EXPECT_EQ(frame_titled("Master talents")->cols, 38);
}

// The HUD wraps its texts in the frame that first shows them and keeps the lines while
// they stay: a second frame wraps nothing, with any panel open, at a match's end, in
// every language.
TEST_F(UiHudPanels, NoFrameWrapsItsTextsAgainInTheNextFrame) {
  struct Look {
    const char* what;
    void (*set)(HudLayout&, Game&);
  };
  const Look looks[] = {
      {"plain", [](HudLayout&, Game&) {}},
      {"overview", [](HudLayout& l, Game&) { l.overview_open = true; }},
      {"talents", [](HudLayout& l, Game&) { l.master_open = true; }},
      {"won", [](HudLayout&, Game& g) { g.state = STATE_WON; }},
      {"lost", [](HudLayout&, Game& g) { g.state = STATE_LOST; }},
      {"help", [](HudLayout& l, Game&) { l.hidden = true; }},
  };
  for (const std::string_view language : {"en", "el", "hu"}) {
    choose_language(language);
    for (const Look& look : looks) {
      layout = HudLayout{};
      game.state = STATE_PLAYING;
      look.set(layout, game);
      draw(screen_of(100));
      const std::size_t wrapped = word_wraps_made();
      draw(screen_of(100));
      EXPECT_EQ(word_wraps_made(), wrapped) << language << " " << look.what;
    }
  }
  choose_language("en");
}

}  // namespace
}  // namespace vt
