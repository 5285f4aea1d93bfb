// The end screen read back from the draw log: texts by outcome, the button rows,
// the layout on the cell grid, the statistics lines and the graph; and the
// presses that its buttons answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hud_fixture.h"
#include "ui/end_screen.h"
#include "ui/hud_button.h"
#include "ui/hud_click.h"

namespace vt {
namespace {

using testing::HudFixture;

class UiEndScreen : public HudFixture {
 protected:
  UiEndScreen() { game.state = STATE_WON; }

  // The end screen alone on a screen of 1200 x h UI pixels at scale 1.
  void draw_end(float h = 600.0f, UiPoint pointer = NO_TOUCH, std::uint32_t s = 1) {
    // 100 cells of 12 px make the width of 1200 at scale 1; s multiplies both dimensions.
    HudScreen screen = screen_of(100, s, h);
    screen.pointer = pointer;
    log = record_only_log();
    const ScopedDrawLog recording(log);
    draw_end_screen_on(screen, layout, game, assets.font);
  }
  void mission(std::uint64_t index) {
    // Starts from a default MissionState, so nothing set for an earlier case survives. Other
    // mission fields must be set after this call.
    game.mission = MissionState{};
    game.mission->index = index;
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const LoggedButton& b : log.buttons) out.push_back(b.label);
    return out;
  }
  std::vector<EndButtonKind> kinds() const {
    std::vector<EndButtonKind> out;
    for (const EndButton& b : layout.end_buttons) out.push_back(b.kind);
    return out;
  }
  // Returns the first line containing the text, or null. The pointer refers to a static vector
  // that the next call overwrites, so use it before searching again.
  const LoggedLine* line_with(const std::string& text) const {
    static std::vector<LoggedLine> lines;
    lines = logged_lines(log);
    const auto it = std::ranges::find_if(lines, [&](const LoggedLine& l) { return l.text.find(text) != std::string::npos; });
    return it == lines.end() ? nullptr : &*it;
  }
  // Samples are 30 s apart. Gold stays flat, while creatures grow by 2 and the army by 10 per
  // sample, so the last sample is the top of both series.
  void add_samples(std::size_t n, float gold) {
    for (std::size_t i = 0; i < n; ++i)
      game.stats.samples.push_back({30.0f * static_cast<float>(i + 1), gold, static_cast<std::uint16_t>(i * 2), 10.0f * static_cast<float>(i)});
  }
};

// The kind decides what a press does, and the label follows the situation: Retry appears as "Next
// mission", "To the campaign" or "Try again". The waiting line goes with a lone Leave button while
// another co-op mission is to come, either for a guest or after the request was made.
TEST_F(UiEndScreen, ButtonRowsByRoleMissionAndOutcome) {
  using enum EndButtonKind;
  struct Case {
    const char* what;
    std::uint8_t end_mode;
    bool mission, won, last, coop_next, requested;
    std::vector<std::string> labels;
    std::vector<EndButtonKind> kinds;
    bool waiting;
  };
  const Case cases[] = {
      {"free game", END_SOLO, false, true, false, false, false, {"New game"}, {NewGame}, false},
      {"mission won", END_SOLO, true, true, false, false, false, {"Next mission", "Campaign"}, {Retry, Leave}, false},
      {"last mission won", END_SOLO, true, true, true, false, false, {"To the campaign", "Campaign"}, {Retry, Leave}, false},
      {"mission lost", END_SOLO, true, false, false, false, false, {"Try again", "Campaign"}, {Retry, Leave}, false},
      {"co-op run over", END_COOP_HOST, true, true, true, false, false, {"The co-op run is over."}, {Leave}, false},
      {"co-op guest", END_COOP_GUEST, true, true, false, true, false, {"Leave"}, {Leave}, true},
      {"co-op host", END_COOP_HOST, true, false, false, true, false, {"Try again", "Leave"}, {Retry, Leave}, false},
      {"co-op host asked", 7, true, true, false, true, true, {"Leave"}, {Leave}, true},
  };
  for (const Case& c : cases) {
    game.state = c.won ? STATE_WON : STATE_LOST;
    game.mission.reset();
    // Indices count from zero, so 29 is the thirtieth and last mission.
    if (c.mission) mission(c.last ? 29 : 3);
    layout.builtin_campaign = true;
    // The layout is shared by all cases, so every field that affects the buttons is set anew each
    // time.
    layout.end_mode = c.end_mode;
    layout.coop_next = c.coop_next;
    layout.coop_next_requested = c.requested;
    draw_end();
    EXPECT_EQ(labels(), c.labels) << c.what;
    EXPECT_EQ(kinds(), c.kinds) << c.what;
    EXPECT_EQ(line_with("Waiting for the host") != nullptr, c.waiting) << c.what;
  }
}

TEST_F(UiEndScreen, TitlesByOutcome) {
  struct Case {
    bool mission, won;
    const char* title;
  };
  const Case cases[] = {
      {false, true, "VICTORY!"},
      {false, false, "DEFEAT"},
      {true, true, "Mission accomplished!"},
      {true, false, "Mission failed"},
  };
  for (const Case& c : cases) {
    game.state = c.won ? STATE_WON : STATE_LOST;
    game.mission.reset();
    if (c.mission) mission(2);
    draw_end();
    const LoggedLine* title = line_with(c.title);
    ASSERT_NE(title, nullptr) << c.title;
    // One cell at scale s is 6 px wide here, so 4s gives 24.
    EXPECT_FLOAT_EQ(title->cell_w, 24.0f) << "drawn at 4s";
    const Color want = c.won ? Color{1.0f, 0.84f, 0.25f, 1.0f} : Color{0.95f, 0.3f, 0.3f, 1.0f};
    EXPECT_FLOAT_EQ(title->colour.r, want.r) << c.title;
    EXPECT_FLOAT_EQ(title->colour.g, want.g) << c.title;
  }
}

TEST_F(UiEndScreen, TitleTooWideForTheFrameDropsToHalfSize) {
  // 1200 px = 100 cells, capped at 50: the frame is 600 px; 4s needs c x 24 < 552.
  std::string& title = LANGS().languages[0].texts["end.victory"];
  const std::string saved = title;
  // 23 x 24 = 552 misses the strict limit and drops to 12 px cells, while 22 x 24 = 528 keeps the
  // full size.
  title = std::string(23, 'V');  // 552: not below
  draw_end();
  EXPECT_FLOAT_EQ(line_with("VVVV")->cell_w, 12.0f);
  title = std::string(22, 'V');
  draw_end();
  EXPECT_FLOAT_EQ(line_with("VVVV")->cell_w, 24.0f);
  title = saved;
}

TEST_F(UiEndScreen, EpilogueOnlyAfterTheBuiltInCampaignsLastMission) {
  mission(29);
  layout.builtin_campaign = true;
  draw_end(800.0f);
  ASSERT_FALSE(log.frames.empty());
  const ScreenRect frame = log.frames.front().rect;
  // The story rows from the fourth row on: two paragraphs, one grid row left blank between them.
  std::vector<float> ys;
  // Story text starts 3 cells of 12 px inside the frame, which separates it from lines placed
  // elsewhere.
  for (const LoggedLine& l : logged_lines(log))
    if (l.x == frame.x + 36.0f && l.y >= frame.y + 64.0f) ys.push_back(l.y);
  // Sorted so that the gaps do not depend on the order of drawing. Neighbouring rows are 16 px
  // apart and are skipped, leaving just the 32 px step across the blank row.
  std::ranges::sort(ys);
  std::vector<float> gaps;
  for (std::size_t i = 1; i < ys.size(); ++i)
    if (ys[i] - ys[i - 1] != 16.0f) gaps.push_back(ys[i] - ys[i - 1]);
  EXPECT_EQ(gaps, std::vector<float>{32.0f});
  EXPECT_NE(line_with("Crookfinger"), nullptr);

  // Mission 29 of a document campaign (or a tutorial) is not the story's end.
  layout.builtin_campaign = false;
  draw_end(800.0f);
  EXPECT_EQ(line_with("Crookfinger"), nullptr);
  EXPECT_NE(line_with("The next mission awaits."), nullptr);
  // The same index reads "To the campaign" as the last mission of the built-in campaign.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Next mission", "Campaign"}));
}

TEST_F(UiEndScreen, GraphNeedsThreeSamplesAndRoom) {
  struct Case {
    std::size_t samples;
    float h;
    bool graph;
  };
  // The free victory's story wraps to L lines: L + 22 rows need more than (L + 22) x 16 px.
  const auto L = static_cast<std::int32_t>(word_wrap(tr("end.victory_sub"), 44).size());
  const float need = static_cast<float>(L + 22) * 16.0f;
  // The third and fourth cases sit on both sides of the height limit: exactly the needed height is
  // still too little, one pixel more is enough.
  const Case cases[] = {{2, 800.0f, false}, {3, 800.0f, true}, {3, need, false}, {3, need + 1.0f, true}};
  for (const Case& c : cases) {
    game.stats.samples.clear();
    add_samples(c.samples, 100.0f);
    draw_end(c.h);
    ASSERT_FALSE(log.frames.empty());
    // The graph adds 10 rows to the L + 9 of the plain frame, and the line of counters comes and
    // goes with it.
    EXPECT_EQ(log.frames.front().rows, c.graph ? L + 9 + 10 : L + 9) << c.samples << " " << c.h;
    EXPECT_EQ(line_with("Heroes slain") != nullptr, c.graph) << c.samples << " " << c.h;
    EXPECT_EQ(log.segments.empty(), !c.graph) << c.samples << " " << c.h;
  }
}

TEST_F(UiEndScreen, StatisticsLines) {
  // Fractions are cut off, not rounded: 125.9 s is 2 minutes and 5 seconds. Negative and NaN times
  // read as zero, and minutes run past 59 instead of turning into hours.
  EXPECT_EQ(end_time_text(125.9f), "2:05");
  EXPECT_EQ(end_time_text(-3.0f), "0:00");
  EXPECT_EQ(end_time_text(std::nanf("")), "0:00");
  EXPECT_EQ(end_time_text(3600.0f), "60:00");

  game.time = 125.9f;
  game.wave = 4;
  // With five entries there is none for gold, which must then read as 0. The last entry, 9.9, is
  // cut to 9 for wood.
  game.stats.c = {7.0f, 0.0f, 2.0f, 55.0f, 9.9f};  // shorter than the gold counter's place
  // Three samples and a height of 800 bring up the graph, without which the counters line is not
  // drawn.
  add_samples(3, 100.0f);
  draw_end(800.0f);
  ASSERT_NE(line_with("Time 2:05"), nullptr);
  EXPECT_NE(line_with("Wave 4"), nullptr);
  const LoggedLine* second = line_with("Heroes slain");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text, "Heroes slain 7 - Creatures lost 2 - Tiles dug 55 - Gold 0 - Wood 9");
  EXPECT_FLOAT_EQ(second->cell_w, 6.0f) << "at scale s";
}

// The wave is named in a free game, even at 0, and in a mission that has waves. Elsewhere it takes
// a counter above 0, as when a script sent some.
TEST_F(UiEndScreen, TheWaveIsNamedOnlyWhereWavesCame) {
  game.time = 65.0f;
  struct Case {
    const char* what;
    bool mission, mission_waves;
    std::uint32_t wave;
    std::string line;
  };
  const Case cases[] = {
      {"a free game before its first wave", false, false, 0, "Time 1:05 - Wave 0 - Army"},
      {"a mission with waves", true, true, 3, "Time 1:05 - Wave 3 - Army"},
      {"a mission whose heroes come by its scripts", true, false, 0, "Time 1:05 - Army"},
      {"a mission whose script sent waves", true, false, 2, "Time 1:05 - Wave 2 - Army"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.mission.reset();
    if (c.mission) {
      mission(4);
      game.mission->waves = c.mission_waves;
    }
    game.wave = c.wave;
    draw_end();
    const LoggedLine* line = line_with("Time 1:05");
    ASSERT_NE(line, nullptr);
    // Only the beginning is compared, which leaves the army's figure open.
    EXPECT_TRUE(line->text.starts_with(c.line)) << line->text;
  }
}

TEST_F(UiEndScreen, GraphScalesEachSeriesToItsTop) {
  // A series whose top is zero has nothing to be scaled by and must still give finite points, here
  // along the bottom edge.
  add_samples(4, 0.0f);  // no gold at all
  draw_end(800.0f);
  ASSERT_EQ(log.rects.size() >= 3, true);
  // The graph's background is recognised by its opacity of 0.35, since its place in the log is not
  // fixed.
  const auto box = std::ranges::find_if(log.rects, [](const LoggedRect& r) { return r.colour.a == 0.35f; });
  ASSERT_NE(box, log.rects.end());
  const ScreenRect g = box->rect;
  // Four samples make three segments per series, logged as gold 0 to 2, creatures 3 to 5 and army
  // 6 to 8.
  ASSERT_EQ(log.segments.size(), 9u);  // three segments for each of three series
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(log.segments[i].y1, g.y + g.h) << "zero gold runs along the bottom";
    EXPECT_FLOAT_EQ(log.segments[i].y2, g.y + g.h);
    EXPECT_FLOAT_EQ(log.segments[i].thickness, 2.0f);
  }
  EXPECT_FLOAT_EQ(log.segments[2].x2, g.x + g.w) << "the last sample at the right edge";
  // y grows downward, so the top value lies 92 % of the height above the bottom edge: in a box 100
  // px high, 8 px below its upper edge.
  EXPECT_FLOAT_EQ(log.segments[5].y2, g.y + g.h - g.h * 0.92f) << "the creatures' top at 92 %";
  EXPECT_FLOAT_EQ(log.segments[8].y2, g.y + g.h - g.h * 0.92f) << "the army's top at 92 %";
}

TEST_F(UiEndScreen, LayoutOnTheCellGrid) {
  draw_end(600.0f, NO_TOUCH, 2);  // 2400 x 1200 at scale 2
  ASSERT_FALSE(log.frames.empty());
  const LoggedFrame& f = log.frames.front();
  EXPECT_EQ(f.cols, 50);
  EXPECT_FLOAT_EQ(f.rect.x, 24.0f * 25.0f);  // (2400 - 1200) / 2 on the 24 px grid
  const auto L = static_cast<float>(word_wrap(tr("end.victory_sub"), 44).size());
  EXPECT_EQ(f.rows, static_cast<std::int32_t>(L) + 9);
  // Half the free height is rounded down to whole rows of 32 px. With L = 3 the frame is 384 px
  // high, half the rest is 408, and y becomes 12 x 32 = 384.
  EXPECT_FLOAT_EQ(f.rect.y, 32.0f * std::floor((1200.0f - 32.0f * (L + 9.0f)) / 2.0f / 32.0f));
  ASSERT_EQ(layout.end_buttons.size(), 1u);
  const ScreenRect b = layout.end_buttons.front().rect;
  // Eight letters of 24 px plus 96 px of padding, 288 in all.
  EXPECT_FLOAT_EQ(b.w, 24.0f * 8.0f + 96.0f);  // "New game"
  EXPECT_FLOAT_EQ(b.h, 64.0f);
  EXPECT_FLOAT_EQ(b.y, f.rect.y + 32.0f * (L + 6.0f));
  ASSERT_FALSE(layout.panel_rects.empty());
  // The last panel rectangle covers the whole screen, not just the frame.
  EXPECT_FLOAT_EQ(layout.panel_rects.back().w, 2400.0f);
  EXPECT_FLOAT_EQ(layout.panel_rects.back().h, 1200.0f);
}

TEST_F(UiEndScreen, HoveredButtonInTheFrameThatRecordsIt) {
  mission(3);
  draw_end();
  // A copy, because the next draw records the buttons again.
  const ScreenRect second = layout.end_buttons.at(1).rect;
  // The right edge itself belongs to the button: x + w still counts as hovering.
  draw_end(600.0f, {second.x + second.w, second.y});  // the corner counts
  ASSERT_EQ(log.buttons.size(), 2u);
  EXPECT_FALSE(log.buttons[0].highlighted);
  EXPECT_TRUE(log.buttons[1].highlighted);
  const auto fill = std::ranges::find_if(log.rects, [&](const LoggedRect& r) {
    // Thickness 0 marks a filled rectangle, which keeps the outline at the same place from
    // matching.
    return r.thickness == 0.0f && r.rect.x == second.x && r.rect.y == second.y;
  });
  ASSERT_NE(fill, log.rects.end());
  EXPECT_FLOAT_EQ(fill->colour.r, 0.35f);
}

TEST_F(UiEndScreen, PressesOnTheButtons) {
  using namespace hud_click_result;
  // Presses 1 px inside the button's corner. hud_click works on the rectangles in the layout, so
  // each change of mission needs a new draw_end before the next press.
  const auto press = [&](const EndButton& b) { return hud_click(b.rect.x + 1.0f, b.rect.y + 1.0f, layout, game, 0.0); };
  draw_end();
  EXPECT_TRUE(std::holds_alternative<NewGame>(press(layout.end_buttons.at(0))));
  mission(3);
  draw_end();
  EXPECT_TRUE(std::holds_alternative<Retry>(press(layout.end_buttons.at(0))));
  EXPECT_TRUE(std::holds_alternative<Leave>(press(layout.end_buttons.at(1))));
  // The point is outside the centred frame, which starts at x = 300, and yet the press is
  // consumed.
  EXPECT_TRUE(std::holds_alternative<Consumed>(hud_click(2.0f, 2.0f, layout, game, 0.0)));
}

TEST(UiIsLastMission, OnlyTheThirtiethMission) {
  EXPECT_FALSE(is_last_mission(0));
  EXPECT_TRUE(is_last_mission(29));
  // The test is for equality: an index past the last mission does not count as the last.
  EXPECT_FALSE(is_last_mission(30));
}

}  // namespace
}  // namespace vt
