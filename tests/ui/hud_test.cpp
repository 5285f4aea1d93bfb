// The HUD's layout arithmetic, read back from the draw log: tool bar, tool panel,
// tooltip, top bar and boss bar.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/research.h"
#include "game/rules.h"
#include "game/units.h"
#include "hud_fixture.h"
#include "ui/hud_button.h"
#include "ui/hud_frame.h"
#include "ui/hud_tools.h"
#include "ui/hud_tooltip.h"
#include "ui/hud_top_bar.h"
#include "ui/tool_info.h"
#include "base/utf8.h"

namespace vt {
namespace {

using testing::HudFixture;

// The checks are EXPECT, not ASSERT, so one wrong side still lets the other three report, each
// with the label in what. EXPECT_FLOAT_EQ allows a few units in the last place, which the floor
// and scale products need.
void expect_rect(const ScreenRect& got, ScreenRect want, const std::string& what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.w, want.w) << what;
  EXPECT_FLOAT_EQ(got.h, want.h) << what;
}

// gtest builds a new fixture for every TEST_F, so a test may change game, layout, settings and log
// freely. The chosen language is not part of that state and has to be put back by the test that
// changes it.
class UiHud : public HudFixture {};

// An empty tools list restricts nothing, because a tool beyond the end of the list counts as
// available; the top bar tests rely on this when they pass {}. A wave_limit of 0 keeps the wave
// group on the bar whatever the wave number.
MissionState mission_with(std::vector<bool> tools, bool waves = true, std::uint32_t wave_limit = 0, float time_limit = 0.0f) {
  MissionState m;
  m.tools = std::move(tools);
  m.waves = waves;
  m.wave_limit = wave_limit;
  m.time_limit = time_limit;
  return m;
}

Rival rival(std::uint8_t side, bool alive = true) {
  Rival r;
  r.side = side;
  r.alive = alive;
  return r;
}

TEST_F(UiHud, ToolBarButtonsFollowTheScreenWidth) {
  struct Case {
    std::int32_t cols;
    std::uint32_t s;
    float first_x, width;  // left edge of button 0's rectangle and its width
  };
  // Buttons stand on a grid of 12 x s, and the rectangle lies s inside its cell. At 60 columns the
  // screen is 720 wide and ten buttons take 600, so the row starts at 60, the rectangle at 61, and
  // 58 remain of the 60. At 41 columns 492 - 480 leaves 6 a side, which is floored to 0 on the
  // grid, hence 1.
  const Case cases[] = {
      {60, 1, 61.0f, 58.0f},      // cw 5: ten buttons of 60 centred on the 12 grid
      {41, 1, 1.0f, 46.0f},       // below 42 columns the buttons keep 4 cells
      {30, 1, -59.0f, 46.0f},     // below 40 columns the row reaches past both edges
      {100, 1, 121.0f, 94.0f},    // 82 or more columns: 8 cells
      {60, 2, 122.0f, 116.0f},
  };
  for (const Case& c : cases) {
    draw(screen_of(c.cols, c.s));
    const float s = static_cast<float>(c.s);
    const auto cats = buttons_of(HudButtonKind::Category);
    ASSERT_EQ(layout.buttons.size(), 10u) << c.cols;
    ASSERT_EQ(cats.size(), 7u);
    // The top of the bar is floored to a text row of 16 x s: 520 / 16 = 32.5 gives row 32, so 512
    // at scale 1, and 1040 / 32 gives 1024 at scale 2. The 8 x s left over makes the bar taller
    // than 80 x s, which is why its height is taken as the rest of the screen.
    const float bar_y = 16.0f * s * std::floor((600.0f * s - 80.0f * s) / (16.0f * s));
    expect_rect(layout.buttons[0].rect, {c.first_x, bar_y + 16.0f * s, c.width, 48.0f * s}, "cols " + std::to_string(c.cols));
    // The distance from one button to the next is the rectangle plus its inset of s on both sides,
    // 58 + 2 = 60 at 60 columns, so the last button starts at 61 + 540 = 601.
    EXPECT_FLOAT_EQ(layout.buttons[9].rect.x, c.first_x + 9.0f * (c.width + 2.0f * s)) << c.cols;
    EXPECT_EQ(layout.buttons[7].kind, HudButtonKind::Overview);
    EXPECT_EQ(layout.buttons[8].kind, HudButtonKind::Master);
    EXPECT_EQ(layout.buttons[9].kind, HudButtonKind::Menu);
    expect_rect(layout.panel_rects[1], {0.0f, bar_y, 12.0f * s * static_cast<float>(c.cols), 600.0f * s - bar_y}, "bar");
  }
}

// Seventeen tools at eleven a row need two rows. The first rectangle sits one cell and one pixel
// in, 12 + 1 = 13, and one text row down, 384 + 16 = 400; the second row follows 48 lower.
TEST_F(UiHud, RoomsPanelAtSixtyColumns) {
  layout.panel_open = true;
  layout.open_category = 2;
  draw(screen_of(60));
  const auto tools = buttons_of(HudButtonKind::Tool);
  ASSERT_EQ(tools.size(), 17u);
  // pr = 11, nr = 2: 24 + 11 x 60 wide, 16 x 8 high, ending at bar_y 512; c < 0 puts it at x = 0.
  expect_rect(layout.panel_rects.back(), {0.0f, 384.0f, 684.0f, 128.0f}, "rooms panel");
  expect_rect(tools[0].rect, {13.0f, 400.0f, 58.0f, 48.0f}, "first tool");
  expect_rect(tools[11].rect, {13.0f, 448.0f, 58.0f, 48.0f}, "second row");
  EXPECT_EQ(tools[5].id_arg, 12u);   // torture follows the library
  EXPECT_EQ(tools[16].id_arg, 49u);  // wall last
  ASSERT_NE(frame_titled("Rooms"), nullptr);
}

TEST_F(UiHud, PanelsStayOnScreenAndHideTheRuneTower) {
  layout.panel_open = true;
  layout.open_category = 5;  // spells: centred over its button it would pass the right edge
  draw(screen_of(60));
  // Button 5 has its centre at 60 + 5 x 60 + 30 = 390. Half the panel, 342, to the left of that
  // gives 48, and 48 + 684 = 732 passes the edge at 720, so the panel is pushed back to 720 - 684
  // = 36.
  expect_rect(layout.panel_rects.back(), {36.0f, 384.0f, 684.0f, 128.0f}, "spells panel");

  layout.open_category = 3;
  draw(screen_of(60));
  // Without a free rune the tower is left out of the panel, not merely greyed: the count of
  // buttons itself goes from three to four. Code that indexes the tool buttons of this category
  // must allow for both lengths.
  EXPECT_EQ(buttons_of(HudButtonKind::Tool).size(), 3u);
  game.rune_free = 1;
  draw(screen_of(60));
  EXPECT_EQ(buttons_of(HudButtonKind::Tool).size(), 4u);

  // A screen too narrow for one button keeps a one-column panel at the left edge.
  layout.open_category = 2;
  draw(screen_of(5));
  EXPECT_FLOAT_EQ(layout.panel_rects.back().x, 0.0f);
  EXPECT_FLOAT_EQ(layout.panel_rects.back().w, 24.0f + 48.0f);
}

TEST_F(UiHud, SiegeToolsWaitForAForge) {
  layout.panel_open = true;
  layout.open_category = 4;
  // With every tool known and no mission set here, the only thing that can still grey a siege tool
  // is the count in counts[8].
  game.known.assign(TOOL_COUNT, true);
  // ASSERT_NE cannot be used in a lambda that returns a value, so a missing label is reported by
  // EXPECT_NE and the return guards the iterator. A missing button then reads as not locked, but
  // the test has already failed.
  auto locked = [&](const std::string& label) {
    const auto it = std::ranges::find_if(log.buttons, [&](const LoggedButton& b) { return b.label == label; });
    EXPECT_NE(it, log.buttons.end()) << label;
    return it != log.buttons.end() && it->locked;
  };
  const std::string ram = tool_info(TOOL_LIST[RAM_TOOL]).label, catapult = tool_info(TOOL_LIST[CATAPULT_TOOL]).label;
  game.counts[8] = 0;
  draw(screen_of(60));
  EXPECT_TRUE(locked(ram));
  EXPECT_TRUE(locked(catapult));
  // A tool of the same category that needs no forge stays open, which shows that the rule is tied
  // to the ram and the catapult and not to the whole panel.
  EXPECT_FALSE(locked(tool_info(TOOL_LIST[22]).label));
  game.counts[8] = 4;
  draw(screen_of(60));
  EXPECT_FALSE(locked(ram));
  EXPECT_FALSE(locked(catapult));
}

// The tooltip of a greyed tool says why it is greyed, before its price; a tool
// that is not greyed says nothing of the kind.
TEST_F(UiHud, AGreyedToolsTooltipSaysWhy) {
  struct Case {
    const char* what;
    std::size_t tool, category;
    // A plain function pointer, so the setups may capture nothing; what they need comes from the
    // Game they are given.
    void (*setup)(Game&);
    std::string_view reason;  // empty: none
  };
  const Case cases[] = {
      {"a tower this mission leaves out", 15, 3,
       [](Game& g) { g.mission = mission_with(std::vector<bool>(TOOL_COUNT, true)), g.mission->tools[15] = false; },
       "msg.tool_locked"},
      {"a spell the library can still discover", 10, 5,
       [](Game& g) { g.known.assign(TOOL_COUNT, true), g.known[10] = false, g.researchable.assign(TOOL_COUNT, true); },
       "msg.tool_research"},
      {"a ram without a Forge", RAM_TOOL, 4, [](Game& g) { g.known.assign(TOOL_COUNT, true), g.counts[8] = 0; },
       "msg.tool_forge"},
      {"a ram beside a Forge", RAM_TOOL, 4, [](Game& g) { g.known.assign(TOOL_COUNT, true), g.counts[8] = 4; }, ""},
      {"a room too dear for the gold", 6, 2, [](Game& g) { g.known.assign(TOOL_COUNT, true), g.gold = 0.0f; }, ""},
  };
  // Looked up once and compared against every tooltip, so that a case fails on a wrong reason as
  // well as on a missing one.
  const std::string reasons[] = {tr("msg.tool_locked"), tr("msg.tool_research"), tr("msg.tool_forge")};
  for (const Case& c : cases) {
    // A fresh game drops the mission, known list, gold and counts that the previous case set, so
    // the cases do not depend on their order.
    game = new_game(testing::pocket_map(), 3);
    c.setup(game);
    layout.panel_open = true;
    layout.open_category = c.category;
    HudScreen screen = screen_of(100);
    draw(screen);
    const auto button = std::ranges::find_if(layout.buttons, [&](const HudButton& b) {
      return b.kind == HudButtonKind::Tool && b.id_arg == c.tool;
    });
    ASSERT_NE(button, layout.buttons.end()) << c.what;
    const auto drawn = std::ranges::find(log.buttons, tool_info(TOOL_LIST[c.tool]).label, &LoggedButton::label);
    ASSERT_NE(drawn, log.buttons.end()) << c.what;
    EXPECT_EQ(drawn->locked, !c.reason.empty()) << c.what << ": greyed";
    // The first draw exists to find out where the button lies; the second, with the pointer in its
    // middle, brings up the tooltip. The button iterator has to be read before that second draw,
    // which refills layout.buttons.
    screen.pointer = {button->rect.x + button->rect.w / 2.0f, button->rect.y + button->rect.h / 2.0f};
    draw(screen);
    const LoggedFrame* tip = frame_titled(tool_info(TOOL_LIST[c.tool]).name);
    ASSERT_NE(tip, nullptr) << c.what;
    std::string text;
    // The tooltip wraps its text, so the lines are joined with blanks; a reason broken over two
    // lines is then still found as one phrase.
    for (const std::string& line : texts_in(tip->rect)) text += line + " ";
    // Both sides are booleans: the case's own reason must be present and the other two absent.
    // With an empty reason all three must be absent.
    for (const std::string& reason : reasons)
      EXPECT_EQ(text.find(reason) != std::string::npos, !c.reason.empty() && reason == tr(c.reason)) << c.what << ": " << text;
  }
}

TEST_F(UiHud, TouchModeNeitherHoversNorShowsKeys) {
  HudScreen screen = screen_of(60);
  screen.touch = true;
  // The dig rectangle covers x 61 to 119 and y 528 to 576, so this point would hover it if touch
  // mode did not prevent it.
  screen.pointer = {90.0f, 540.0f};  // on the dig button
  draw(screen);
  for (const LoggedButton& b : log.buttons) EXPECT_FALSE(b.highlighted) << b.label;
  EXPECT_EQ(frame_titled(tool_info(TOOL_LIST[0]).name), nullptr);  // no tooltip
  const ScreenRect dig = layout.buttons[0].rect;
  EXPECT_EQ(texts_in({dig.x, dig.y, dig.w, 12.0f}), std::vector<std::string>{});  // no key in the corner

  // The same pointer and the same corner strip now give a highlight, a tooltip and the key.
  // Without this half the checks above would also pass if the pointer missed the button or the
  // strip lay in the wrong place.
  screen.touch = false;
  draw(screen);
  EXPECT_TRUE(log.buttons[0].highlighted);
  EXPECT_NE(frame_titled(tool_info(TOOL_LIST[0]).name), nullptr);
  EXPECT_EQ(texts_in({dig.x, dig.y, dig.w, 12.0f}), std::vector<std::string>{"1"});
}

TEST_F(UiHud, ScreensTooSmallForPanelsStillLayOut) {
  // Panel, held tooltip and boss bar are all asked for at once, so that each of them has to cope
  // with a width of zero or a few columns.
  layout.panel_open = true;
  layout.tip_hold = true;
  layout.tip_slot = 51;
  layout.tip_time = 9.0;
  const std::uint32_t id = spawn_unit(game, CreatureKind::Knight, true, 31.0f, 28.0f, 5);
  std::ranges::find_if(game.ents, [&](const Ent& u) { return u.id == id; })->boss = 2;
  for (std::size_t category = 0; category < CATEGORY_TOOLS.size(); ++category)
    for (std::int32_t cols : {0, 1, 3, 5}) {  // narrower than one button of 4 cells plus the margins
      layout.open_category = category;
      HudScreen screen = screen_of(cols, 1, 40.0f);
      screen.touch = true;
      draw(screen);
      const auto tools = buttons_of(HudButtonKind::Tool);
      EXPECT_EQ(layout.buttons.size(), 10u + tools.size());
      // The checks below read front() and back(), which need at least one button; an empty
      // category therefore has to end the test here.
      ASSERT_FALSE(tools.empty());
      // One column of buttons from the left edge.
      EXPECT_FLOAT_EQ(layout.panel_rects.back().x, 0.0f) << cols;
      EXPECT_FLOAT_EQ(tools.back().rect.x, tools.front().rect.x) << cols;
    }
}

// A tool is refused if either list holds false at its index. An index past the end of a list is
// not refused by it, so with {true, false} tool 1 is locked and tool 5 is open.
TEST_F(UiHud, LockRule) {
  struct Case {
    std::vector<bool> known;
    std::optional<std::vector<bool>> mission_tools;
    std::size_t tool;
    bool available;
  };
  const Case cases[] = {
      {{}, std::nullopt, 30, true},                 // no list, no mission: everything
      {{true, false}, std::nullopt, 1, false},
      {{true, false}, std::nullopt, 0, true},
      {{true, false}, std::nullopt, 5, true},       // beyond the known list
      {{}, std::vector<bool>{false, true}, 0, false},
      {{}, std::vector<bool>{false, true}, 1, true},
      {{}, std::vector<bool>{false, true}, 9, true},
      {{false}, std::vector<bool>{true}, 0, false},  // the known list wins over the mission
  };
  for (const Case& c : cases) {
    game.known = c.known;
    game.mission.reset();
    if (c.mission_tools) game.mission = mission_with(*c.mission_tools);
    EXPECT_EQ(tool_available(game, c.tool), c.available) << c.tool;
  }
  game.mission.reset();
  game.known.assign(TOOL_COUNT, true);
  // Only the tools of category 3 are taken out of an otherwise full list, so that category counts
  // as locked while category 2, with its tools still known, does not.
  for (std::uint8_t t : CATEGORY_TOOLS[3].tools) game.known[t] = false;
  EXPECT_TRUE(category_locked(game, 3));
  EXPECT_FALSE(category_locked(game, 2));
}

TEST_F(UiHud, SelectedToolMarksItsCategory) {
  layout.selected_tool = TOOL_LIST[24];  // fire trap, not first in its list
  draw(screen_of(60), 0.0);
  const ScreenRect traps = layout.buttons[4].rect;
  const auto marker = std::ranges::find_if(log.glyphs, [](const LoggedGlyph& g) { return g.code == U'▼'; });
  ASSERT_NE(marker, log.glyphs.end());
  // The marker is centred on the whole cell, not on the rectangle, hence the - 1: 301 - 1 + (60 -
  // 12) / 2 = 324. Its row is the top row of the bar, 512.
  EXPECT_FLOAT_EQ(marker->rect.x, std::floor(traps.x - 1.0f + (60.0f - 12.0f) / 2.0f));
  EXPECT_FLOAT_EQ(marker->rect.y, 512.0f);
  // The traps button shows the fire trap's icon: the third image of the bar after dig, hand, rooms, towers.
  const LoggedImage& icon = log.images[4];
  EXPECT_FLOAT_EQ(icon.dest.x, traps.x - 1.0f + 14.0f);
  EXPECT_FLOAT_EQ(icon.source.x, 6.0f * 16.0f);  // cell 150: column 6, row 9
  EXPECT_FLOAT_EQ(icon.source.y, 9.0f * 16.0f);
}

TEST_F(UiHud, MasterButtonCountsFreePoints) {
  game.talents.xp = 1e9f;  // all twenty points earned
  // Ten of the twenty points are spent, 5 + 5, which leaves the 10 looked for below.
  game.talents.lv = {5, 5, 0, 0};
  draw(screen_of(60), 0.5);  // 3 x 0.5 = 1.5: odd beat, digits in gold
  const ScreenRect master = layout.buttons[8].rect;
  const auto lines = texts_in({master.x, master.y, master.w, master.h});
  EXPECT_NE(std::ranges::find(lines, "10"), lines.end());
}

TEST_F(UiHud, HudButtonGeometry) {
  struct Case {
    float width;
    float u;
    std::uint32_t s;
    const char* label;
    float rect_w, rect_h;
    const char* shown;
    float label_x;
  };
  // A label cell is 6 x s wide, and the start is floored to whole cells: "Abc" takes 18 of 100, 82
  // / 6 / 2 = 6.8 gives 6 cells, so x = 36. At scale 2 a cell is 12, and four letters of
  // "Treasury" are kept in a width of 60.
  const Case cases[] = {
      {60.0f, 2.0f, 2, "Treasury", 56.0f, 96.0f, "Trea", 0.0f + std::floor((60.0f - 48.0f) / 12.0f / 2.0f) * 12.0f},
      {100.0f, 1.0f, 1, "Abc", 98.0f, 48.0f, "Abc", 36.0f},
      {200.0f, 1.0f, 1, "Magic door long", 198.0f, 48.0f, "Magic door ", 66.0f},  // at most 11 characters
  };
  for (const Case& c : cases) {
    log = record_only_log();
    const ScopedDrawLog recording(log);
    const ScreenRect r = draw_hud_button(assets, c.s, {c.u, false, false, false, false}, 0.0f, 0.0f, c.width, 24, "", c.label);
    expect_rect(r, {c.u, 0.0f, c.rect_w, c.rect_h}, c.label);
    const auto lines = logged_lines(log);
    ASSERT_EQ(lines.size(), 1u);
    // "Magic door long" is cut after eleven characters, which leaves a blank at the end. The
    // read-back line lacks that blank, so it is added again before comparing.
    EXPECT_EQ(lines[0].text + (std::string(c.shown).back() == ' ' ? " " : ""), c.shown);
    EXPECT_FLOAT_EQ(lines[0].x, c.label_x) << c.label;
  }

  // Selected while blinking: a white outline 3u thick. Selected and locked: the
  // label keeps the selected colour and the icon is tinted.
  log = record_only_log();
  {
    const ScopedDrawLog recording(log);
    draw_hud_button(assets, 1, {2.0f, true, true, false, true}, 0.0f, 0.0f, 60.0f, 24, "", "Ab");
  }
  ASSERT_EQ(log.rects.size(), 2u);
  EXPECT_FLOAT_EQ(log.rects[1].thickness, 6.0f);
  EXPECT_FLOAT_EQ(log.rects[1].colour.g, 1.0f);
  EXPECT_FLOAT_EQ(log.glyphs[0].colour.g, HUD_TITLE.g);
}

// The axes are scaled separately: the rectangle is 128 by 64 for 64 by 64 tiles, so a tile is 2
// wide and 1 high, and (164 - 100) / 2 = 32 while 82 - 50 = 32. The far corner gives 64, one past
// the last tile, so a caller that indexes the map with the result must check the range.
TEST_F(UiHud, MinimapPointToMap) {
  layout.minimap_rect = {100.0f, 50.0f, 128.0f, 64.0f};
  EXPECT_EQ(minimap_tile_at(layout, 100.0f, 50.0f), (std::pair{0.0f, 0.0f}));
  EXPECT_EQ(minimap_tile_at(layout, 228.0f, 114.0f), (std::pair{64.0f, 64.0f}));
  EXPECT_EQ(minimap_tile_at(layout, 164.0f, 82.0f), (std::pair{32.0f, 32.0f}));
}

// A goal that counts towers ("2 left") rings each tower still standing on the
// minimap, in gold, also under the fog, on both beats of the entries' blinking;
// razed, it is ringed no more.
TEST_F(UiHud, MinimapRingsWhatTheGoalsCount) {
  game.towers.push_back(Tower{.id = 1, .tile = tile_index(10, 12), .hero = true});
  game.map.explored.assign(game.map.t.size(), 0);
  MissionState mission;
  mission.goals = {{GoalKind::Towers, 0}};
  game.mission = mission;
  // A positive thickness separates outlines from filled rectangles, so gold areas elsewhere on the
  // HUD are not counted.
  const auto gold_rings = [&] {
    std::vector<ScreenRect> out;
    for (const LoggedRect& r : log.rects)
      if (r.thickness > 0.0f && r.colour.r == HUD_GOLD.r && r.colour.g == HUD_GOLD.g && r.colour.b == HUD_GOLD.b)
        out.push_back(r.rect);
    return out;
  };
  // The blinking changes three times a second: 3 x 10.0 = 30 is an even beat and 3 x 10.343 =
  // 31.03 an odd one. The extra 0.01 keeps rounding from dropping the second time back onto the
  // even beat.
  for (const double now : {10.0, 10.0 + 1.0 / 3.0 + 0.01}) {
    draw(screen_of(60), now);
    const std::vector<ScreenRect> rings = gold_rings();
    ASSERT_EQ(rings.size(), 1u) << now;
    // The centre of the ring is sent back through minimap_tile_at, so drawing and picking are
    // checked against each other; cutting off the fraction gives the tile.
    const auto [x, y] = minimap_tile_at(layout, rings[0].x + rings[0].w / 2.0f, rings[0].y + rings[0].h / 2.0f);
    EXPECT_EQ(static_cast<std::int32_t>(x), 10);
    EXPECT_EQ(static_cast<std::int32_t>(y), 12);
  }
  game.towers.front().hero = false;
  draw(screen_of(60));
  EXPECT_TRUE(gold_rings().empty()) << "the tower is razed";
}

TEST_F(UiHud, TooltipOfAHoveredRoom) {
  layout.panel_open = true;
  layout.open_category = 2;
  HudScreen screen = screen_of(60);
  // The treasury rectangle spans x 13 to 71 and y 400 to 448.
  screen.pointer = {20.0f, 410.0f};  // over the treasury button
  draw(screen);
  const LoggedFrame* tip = frame_titled("Treasury");
  ASSERT_NE(tip, nullptr);
  // The frame is 34 cells wide and leaves 30 for text, which is the limit checked on the wrapped
  // lines at the end.
  EXPECT_EQ(tip->cols, 34);
  EXPECT_FLOAT_EQ(tip->rect.x, 0.0f);
  EXPECT_FLOAT_EQ(tip->rect.y + tip->rect.h, 384.0f);  // on top of the panel
  const auto lines = texts_in(tip->rect);
  // Protects size() - 2 below, which would wrap round to a huge index on a shorter list.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "Cost: 60 gold/tile");
  EXPECT_EQ(lines.back(), "Key: 3");
  for (const std::string& line : lines) EXPECT_LE(utf8_length(line), 30u) << line;
}

TEST_F(UiHud, TooltipCosts) {
  // The price of tool 11 depends on how many workers there are, so the old ones are removed first
  // and the count is exactly n.
  auto imps_to = [&](std::size_t n) {
    std::erase_if(game.ents, [&](const Ent& u) { return u.kind == CreatureKind::Worker; });
    for (std::size_t i = 0; i < n; ++i) spawn_unit(game, CreatureKind::Worker, false, 30.5f, 30.5f, 1);
  };
  imps_to(3);
  EXPECT_EQ(tooltip_cost_text(game, 11), "80 mana");
  imps_to(7);
  EXPECT_EQ(tooltip_cost_text(game, 11), "140 mana");
  // The two counters are added in the text: 2 + 1 gives "3 left".
  game.rune_free = 2;
  game.rune_final = 1;
  EXPECT_EQ(tooltip_cost_text(game, 20), "free: 3 left (upgrades 800 / 1200 gold)");
  EXPECT_EQ(tooltip_cost_text(game, 50), "250 gold + 15 wood");
  EXPECT_EQ(tooltip_cost_text(game, 51), "350 gold + 25 wood");
  EXPECT_EQ(tooltip_cost_text(game, 6), "160 gold/tile");
  EXPECT_EQ(tooltip_cost_text(game, 9), "50 mana");
  for (std::size_t t : {0, 1, 7, 8, 45, 46}) EXPECT_EQ(tooltip_cost_text(game, t), "") << t;
}

TEST_F(UiHud, TouchTooltipIsCentredAndHasNoKey) {
  layout.tip_hold = true;
  layout.tip_slot = 11;
  // The hold is measured from tip_time: drawn at 10.0 it is 1 s old and stays, at 12.5 it is 3.5 s
  // old. The draw call itself clears tip_hold when the time is up.
  layout.tip_time = 9.0;
  HudScreen screen = screen_of(60);
  screen.touch = true;
  draw(screen, 10.0);
  const LoggedFrame* tip = frame_titled(tool_info(TOOL_LIST[11]).name);
  ASSERT_NE(tip, nullptr);
  EXPECT_FLOAT_EQ(tip->rect.x, 156.0f);  // 12 x floor((360 - 204) / 12)
  for (const std::string& line : texts_in(tip->rect)) EXPECT_EQ(line.rfind("Key:", 0), std::string::npos) << line;
  EXPECT_TRUE(layout.tip_hold);

  draw(screen, 12.5);  // 3.5 s later the hold ends
  EXPECT_FALSE(layout.tip_hold);
  EXPECT_EQ(frame_titled(tool_info(TOOL_LIST[11]).name), nullptr);
}

// One label of w letters, so the width of the group in columns is exactly w.
BarGroup group_of_width(std::int32_t w) { return {BarLabel{std::string(static_cast<std::size_t>(w), 'x'), HUD_PALE}}; }

TEST_F(UiHud, TopBarPacksIntoThreeLines) {
  struct Case {
    std::vector<std::int32_t> widths;
    std::int32_t cols;
    std::vector<std::pair<std::int32_t, std::int32_t>> placed;
  };
  // Groups start at column 2 with two columns between them, and a line of 30 columns holds 27. Two
  // groups of 10 stand at 2 and 14; a third would start at 26 and end at 36, so it moves down a
  // line. Packing stops at the first group that finds no place, even if a later one would fit.
  const Case cases[] = {
      {{10, 10, 10, 10, 10, 10, 10}, 30, {{0, 2}, {0, 14}, {1, 2}, {1, 14}, {2, 2}, {2, 14}}},  // a fourth line ends it
      {{5, 28, 5}, 30, {{0, 2}}},               // wider than a line: the rest is hidden too
      {{27}, 30, {{0, 2}}},                     // exactly fills the usable columns
      {{3, 3}, 60, {{0, 2}, {0, 7}}},
  };
  for (const Case& c : cases) {
    std::vector<BarGroup> groups;
    for (std::int32_t w : c.widths) groups.push_back(group_of_width(w));
    const auto placed = pack_top_bar(groups, c.cols);
    std::vector<std::pair<std::int32_t, std::int32_t>> got;
    for (const PlacedGroup& p : placed) got.emplace_back(p.line, p.column);
    EXPECT_EQ(got, c.placed) << c.cols;
  }
}

// Expects the group to begin with a BarLabel; std::get throws on any other kind of part, which
// fails the test.
std::string first_label(const BarGroup& g) { return std::get<BarLabel>(g.front()).text; }

TEST_F(UiHud, TopBarGroupsAndValues) {
  game.gate_on = false;
  game.rivals.clear();
  auto groups = top_bar_groups(game, settings);
  ASSERT_GE(groups.size(), 4u);
  EXPECT_EQ(first_label(groups[0]), "Gold");
  EXPECT_EQ(first_label(groups[1]), "Wood");
  EXPECT_EQ(first_label(groups[2]), "Mana");
  EXPECT_EQ(first_label(groups[3]), "Core");

  game.gate_on = true;
  // Sides 2 and 3 appear as Blue and Green. The third rival is dead and gets no group; if it did,
  // the gate would not be found at index 5.
  game.rivals = {rival(2), rival(3), rival(4, false)};
  groups = top_bar_groups(game, settings);
  EXPECT_EQ(first_label(groups[3]), "Blue");
  EXPECT_EQ(first_label(groups[4]), "Green");
  EXPECT_EQ(first_label(groups[5]), "Gate");
  EXPECT_EQ(first_label(groups[6]), "Core");

  game.mission = mission_with({}, true, 5, 600.0f);
  // 600 - 481.5 leaves 118.5 s, shown as 1:58 with the fraction cut off, and in red. The wave has
  // reached its limit of 5, so the wave group is gone; with the limit at 0 it returns and names
  // the next wave, 6.
  game.time = 481.5f;
  game.wave = 5;
  groups = top_bar_groups(game, settings);
  EXPECT_EQ(first_label(groups[0]), "Time");
  EXPECT_EQ(std::get<BarLabel>(groups[0][2]).text, "1:58");
  EXPECT_FLOAT_EQ(std::get<BarLabel>(groups[0][0]).colour.g, HUD_RED.g);
  EXPECT_EQ(std::ranges::count_if(groups, [](const BarGroup& g) { return first_label(g).starts_with("Wave"); }), 0);
  game.mission->wave_limit = 0;
  groups = top_bar_groups(game, settings);
  EXPECT_EQ(std::ranges::count_if(groups, [](const BarGroup& g) { return first_label(g) == "Wave 6"; }), 1);

  struct Gold {
    float gold;
    const char* shown;
  };
  for (const Gold& g : {Gold{1234.9f, "1234/"}, Gold{std::numeric_limits<float>::quiet_NaN(), "0/"}, Gold{-3.7f, "-3/"}}) {
    game.gold = g.gold;
    // Gold is at index 1 here because the mission's time limit still puts the time group first.
    // The number is cut toward zero, and NaN is shown as 0.
    const BarGroup gold = top_bar_groups(game, settings)[1];
    EXPECT_TRUE(std::get<BarLabel>(gold[2]).text.starts_with(g.shown)) << std::get<BarLabel>(gold[2]).text;
  }
  settings.muted = true;
  EXPECT_EQ(std::get<BarLabel>(top_bar_groups(game, settings).back()[2]).text, "off");
  settings.muted = false;
  // The percentage is rounded, not cut: 55.5 becomes 56.
  settings.volume = 0.555f;
  EXPECT_EQ(std::get<BarLabel>(top_bar_groups(game, settings).back()[2]).text, "56%");
  // Time below zero stops at 0:00, and minutes run on past the hour: 3725 s is 62 x 60 + 5.
  EXPECT_EQ(minutes_seconds(-5.0f), "0:00");
  EXPECT_EQ(minutes_seconds(3725.9f), "62:05");
}

// Wide enough, one line of the HUD's text; narrower, the small text in the same
// height; only a window too narrow for both packs the HUD's text into more lines.
TEST_F(UiHud, TopBarHeightFollowsItsLines) {
  struct Case {
    std::int32_t cols;
    float text_w;  // of the bar's first glyph
    float height;
  };
  // A bar with one line is 48 high, and two more lines of 16 make 80. At 40 columns the half-width
  // text of 6 still fits in one line; at 20 it does not, and the text is 12 again.
  for (const Case& c : {Case{160, 12.0f, 48.0f}, Case{40, 6.0f, 48.0f}, Case{20, 12.0f, 80.0f}}) {
    draw(screen_of(c.cols));
    EXPECT_FLOAT_EQ(layout.top_bar_h, c.height) << c.cols;
    expect_rect(layout.panel_rects[0], {0.0f, 0.0f, 12.0f * static_cast<float>(c.cols), c.height}, "top bar");
    const auto text = std::ranges::find_if(log.glyphs, [](const LoggedGlyph& g) { return g.role == GlyphRole::Text; });
    ASSERT_NE(text, log.glyphs.end());
    EXPECT_FLOAT_EQ(text->rect.w, c.text_w) << c.cols;
  }
}

// The fullest bar a match can show, in every language, stays in one row's height
// at the window sizes of the sweep (1024 and 1280 wide): a million gold with the
// wage bill of a hundred level-10 creatures, three rivals, the gate, a time limit,
// a wave, the weather, research and a full hand.
TEST_F(UiHud, TopBarOfTheFullestMatchKeepsOneRow) {
  game.gold = 1000000.0f;
  game.counts[ROOM_TREASURY] = 1996;
  game.counts[ROOM_LAIR] = 100;
  game.counts[4] = 9;  // Library tiles (room kind 4): the research is shown
  game.known.assign(TOOL_COUNT, true);
  game.researchable.assign(TOOL_COUNT, true);
  game.known[RESEARCH_ORDER[5].tool] = false;
  game.mana = 9999.0f;
  game.wood = 99999.0f;
  game.gate_on = true;
  game.rivals = {rival(2), rival(3), rival(4)};
  // 36000 s is 600 minutes, so the clock needs three digits for them. The wave limit of 0 keeps
  // the wave group on the bar as well.
  game.mission = mission_with({}, true, 0, 36000.0f);
  game.mission->heart = true;
  game.wave = 98;
  game.map.sky.assign(game.map.t.size(), 1);
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t id = spawn_unit(game, CreatureKind::Ogre, false, 31.0f, 28.0f, 10);
    if (game.hand.size() < 8) game.hand.push_back(id);
  }
  // Makes sure that the wage bill really has four digits; with a smaller one the bar would be
  // shorter and the test would prove less.
  ASSERT_GT(wage_bill(game), 999.0f);
  for (const std::string_view code : LANGUAGE_CODES) {
    choose_language(code);
    // 85 x 12 = 1020 and 106 x 12 = 1272 are the whole columns that fit into 1024 and 1280.
    for (const std::int32_t cols : {85, 106}) {
      draw(screen_of(cols));
      EXPECT_FLOAT_EQ(layout.top_bar_h, 48.0f) << code << " at " << cols;
      // Packing drops groups from the end, so the height alone could look right with some of them
      // hidden. The note sign belongs to the last group, and finding it once shows that nothing
      // was dropped.
      EXPECT_EQ(std::ranges::count(log.glyphs, U'\u266A', &LoggedGlyph::code), 1)
          << code << " at " << cols << ": the last group is shown";
    }
  }
  // Other tests compare English text such as "Gold", so the language is put back. The loop uses
  // only EXPECT, which does not leave the test early and skip this.
  choose_language("en");
}

TEST_F(UiHud, BossBarWidths) {
  const std::uint32_t id = spawn_unit(game, CreatureKind::Knight, true, 31.0f, 28.0f, 5);
  Ent& boss = *std::ranges::find_if(game.ents, [&](const Ent& u) { return u.id == id; });
  boss.boss = 5;  // counts as kind 1, Sir Aldric (24 characters)
  boss.hp = 50.0f;
  boss.max_hp = 100.0f;
  struct Case {
    std::int32_t cols;
    std::int32_t frame_cols;
    std::int32_t bar_cells;
  };
  // The frame takes the screen less 4 columns, up to 50: 40 gives 36 and 50 gives 46. In these
  // cases the bar is 30 cells shorter than the frame, so 6 and 16, and 20 at the full width.
  for (const Case& c : {Case{60, 50, 20}, Case{40, 36, 6}, Case{50, 46, 16}}) {
    draw(screen_of(c.cols));
    // Three rows alone would not single out the boss frame, since a one-line top bar is just as
    // high; y > 0 rules out anything at the top edge.
    const auto frame = std::ranges::find_if(log.frames, [](const LoggedFrame& f) { return f.rows == 3 && f.rect.y > 0.0f; });
    ASSERT_NE(frame, log.frames.end()) << c.cols;
    EXPECT_EQ(frame->cols, c.frame_cols);
    // The halving is done on integers, so the frame stays on the cell grid when the columns left
    // over are odd.
    EXPECT_FLOAT_EQ(frame->rect.x, 12.0f * static_cast<float>((c.cols - c.frame_cols) / 2));
    EXPECT_FLOAT_EQ(frame->rect.y, layout.top_bar_h);
    // Filled and empty cells are counted together in the middle row of the frame, so the result is
    // the length of the bar and does not depend on the boss's health.
    const auto bar = std::ranges::count_if(log.glyphs, [&](const LoggedGlyph& g) {
      return g.rect.y == frame->rect.y + 16.0f && (g.code == U'█' || g.code == U'░');
    });
    EXPECT_EQ(bar, c.bar_cells) << c.cols;
  }
}

}  // namespace
}  // namespace vt
