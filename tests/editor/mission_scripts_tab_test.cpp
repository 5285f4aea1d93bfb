// The mission page's Scripts tab: the special rows and their counts, adding, editing,
// re-kinding and deleting triggers, the red frame of a trigger with problems, the
// wheel's bounds, opening a script in the block editor, and the tab's fit on small
// screens in every language.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/templates.h"
#include "editor/palette.h"
#include "editor/trigger_settings.h"
#include "savegame/doc_bounds.h"
#include "page_driver.h"

namespace vt {
namespace {

Block say(std::string text) { return Block{blk::Message{std::move(text)}}; }
Block reveal_zone(std::string zone) { return Block{blk::Reveal{std::move(zone)}}; }

TriggerDoc trigger_named(std::string name, TriggerKind kind, BlockList script = {}) {
  TriggerDoc t;
  t.name = std::move(name);
  t.kind = std::move(kind);
  t.script = std::move(script);
  return t;
}

ZoneDoc zone_named(std::string name) {
  ZoneDoc z;
  z.name = std::move(name);
  return z;
}

// At scroll 0 on the 1280 x 800 screen, s = 1.
struct MissionScriptsTab : testing::PageDriver {
  static constexpr float YT = 96 + 172.8f;  // the Triggers heading
  static constexpr float W = 1280, H = 800;

  MissionScriptsTab() {
    state.page = editor_page::Mission{0};
    state.mission_tab = 3;
  }
  MissionDoc& mission() { return state.doc.missions[0]; }
  std::vector<TriggerDoc>& triggers() { return mission().scripts.triggers; }
  static float special_y(std::size_t k) { return 96 + 28.8f + 32 * static_cast<float>(k); }
  static float card_y(std::size_t i) { return YT + 51.2f + 83.2f * static_cast<float>(i); }
  void click_delete(std::size_t i) { click(W - 126 + 10, card_y(i) + 10); }

  // The colour of trigger i's frame as drawn this frame.
  std::optional<Color> frame_colour(std::size_t i) const {
    for (const LoggedRect& r : log.rects)
      if (r.thickness == 1.0f && std::abs(r.rect.y - (card_y(i) - state.script_scroll - 4.8f)) < 0.01f) return r.colour;
    return std::nullopt;
  }
};

bool same_colour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(MissionScriptsTab, EmptyMissionShowsTheSpecialRowsAndTheAddButton) {
  ASSERT_TRUE(triggers().empty());
  frame();
  for (const std::string_view text : {"Special scripts", "Start (once)", "Victory check (every second)",
                                      "Defeat check (every second)", "Clock (every second)", "Triggers",
                                      "A trigger runs its blocks when its condition is met. Zones are drawn in the map "
                                      "editor.",
                                      "+ Trigger"})
    EXPECT_TRUE(drew(text)) << text;
  EXPECT_EQ(line("Triggers")->y, std::floor(YT));
  const std::optional<LoggedLine> add = line("+ Trigger");
  ASSERT_TRUE(add);
  EXPECT_GT(add->y, card_y(0));
  EXPECT_LT(add->y, card_y(0) + 25.6f);
}

TEST_F(MissionScriptsTab, AddTriggerNamesItAndPicksItsKind) {
  using namespace trig;
  const struct {
    std::vector<std::string> zones, names;
    std::string added;
    TriggerKind kind;
  } cases[] = {
      {{}, {}, "trigger1", {Timer{60.0, false}}},
      {{"gate", "well"}, {}, "trigger1", {ZoneEnter{"gate", 0, ""}}},
      {{}, {"trigger2", "x"}, "trigger3", {Timer{60.0, false}}},
      {{"well"}, {"trigger3", "trigger2"}, "trigger4", {ZoneEnter{"well", 0, ""}}},
  };
  for (const auto& c : cases) {
    mission().zones.clear();
    for (const std::string& z : c.zones) mission().zones.push_back(zone_named(z));
    triggers().clear();
    for (const std::string& name : c.names) triggers().push_back(trigger_named(name, {Slap{}}));
    click(30, card_y(c.names.size()) + 10);
    ASSERT_EQ(triggers().size(), c.names.size() + 1);
    const TriggerDoc& t = triggers().back();
    EXPECT_EQ(t.name, c.added);
    EXPECT_EQ(t.kind, c.kind) << c.added;
    EXPECT_TRUE(t.once && t.enabled && t.script.empty());
  }
}

// No trigger past the table of bounds: the document would not open again.
TEST_F(MissionScriptsTab, AddsNoTriggerPastTheBound) {
  const std::size_t max = doc_bound("scripts.triggers")->max;
  for (const std::size_t n : {max - 1, max}) {
    triggers().assign(n, trigger_named("t", {trig::Slap{}}));
    // Rows so far down are placed to a few pixels in a float: look for "+ Trigger" a
    // screen at a time round where it should be.
    std::optional<LoggedLine> add;
    for (float scroll = card_y(n) - 8000; !add && scroll < card_y(n) + 8000; scroll += 500) {
      state.script_scroll = scroll;
      frame();
      add = line("+ Trigger");
    }
    ASSERT_TRUE(add) << n;
    click(30, add->y + 10);
    EXPECT_EQ(triggers().size(), max) << n;
  }
}

TEST_F(MissionScriptsTab, DeleteTakesTwoClicksOnTheSameTrigger) {
  triggers() = {trigger_named("a", {trig::Slap{}}), trigger_named("b", {trig::Research{}})};
  // A mark the campaign page left (mission 0) arms nothing here.
  state.delete_armed = true;
  state.delete_tag = 0;
  click_delete(0);
  EXPECT_EQ(triggers().size(), 2u);
  frame();
  ASSERT_TRUE(drew("?"));
  EXPECT_LT(std::abs(line("?")->y - card_y(0)), 10.0f);

  click_delete(1);  // the mark moves on
  frame();
  EXPECT_LT(std::abs(line("?")->y - card_y(1)), 10.0f);
  EXPECT_EQ(triggers().size(), 2u);

  click_delete(1);
  ASSERT_EQ(triggers().size(), 1u);
  EXPECT_EQ(triggers()[0].name, "a");
  EXPECT_FALSE(state.delete_armed);
  frame();
  EXPECT_FALSE(drew("?"));
}

TEST_F(MissionScriptsTab, TriggersWithProblemsHaveRedFrames) {
  mission().zones = {zone_named("gate")};
  triggers() = {trigger_named("in", {trig::ZoneEnter{"gate", 0, ""}}),
                trigger_named("clock", {trig::Timer{60.0, false}}, {say("tick")}),
                trigger_named("bad", {trig::Timer{60.0, false}}, {reveal_zone("nowhere")})};
  frame();
  EXPECT_TRUE(same_colour(*frame_colour(0), ED_IDLE_OUTLINE));
  EXPECT_TRUE(same_colour(*frame_colour(1), ED_IDLE_OUTLINE));
  EXPECT_TRUE(same_colour(*frame_colour(2), ED_RED));
  mission().zones.clear();  // the zone deleted in the map editor
  frame();
  EXPECT_TRUE(same_colour(*frame_colour(0), ED_RED));
  EXPECT_TRUE(same_colour(*frame_colour(1), ED_IDLE_OUTLINE)) << "a timer names no zone";
}

// What a card shows depends on the whole mission: a variable some other trigger sets, a
// zone the map editor renamed. Edits anywhere between two frames show in the next one,
// as do scrolling and a longer list.
TEST_F(MissionScriptsTab, RowsFollowTheMissionBetweenFrames) {
  const auto sets_alarm = [](bool on) {
    return on ? Block{blk::AddVar{"alarm", Val{val::Num{1.0}}}} : say("quiet");
  };
  mission().zones = {zone_named("gate")};
  for (int i = 0; i < 40; ++i) triggers().push_back(trigger_named("t" + std::to_string(i), {trig::Slap{}}));
  triggers()[0].script = {sets_alarm(true)};
  triggers()[20].script = {Block{blk::SetVar{"x", Val{val::Var{"alarm"}}}}};
  triggers()[21].kind = {trig::ZoneEnter{"gate", 0, ""}};
  state.script_scroll = 83.2f * 18;  // cards 16 to 22 lie wholly between the tabs and the bottom
  frame();
  EXPECT_FALSE(drew("t15"));
  EXPECT_TRUE(drew("t16") && drew("t22"));
  EXPECT_FALSE(drew("t23"));
  ASSERT_TRUE(frame_colour(20) && frame_colour(21));
  EXPECT_TRUE(same_colour(*frame_colour(20), ED_IDLE_OUTLINE));
  EXPECT_TRUE(same_colour(*frame_colour(21), ED_IDLE_OUTLINE));

  const struct {
    std::string_view edit;
    bool alarm_set;
    std::string zone;
    Color reader, zone_trigger;
  } steps[] = {
      {"the only write of the variable goes", false, "gate", ED_RED, ED_IDLE_OUTLINE},
      {"the zone is renamed", false, "gatf", ED_RED, ED_RED},
      {"both come back", true, "gate", ED_IDLE_OUTLINE, ED_IDLE_OUTLINE},
  };
  for (const auto& step : steps) {
    triggers()[0].script = {sets_alarm(step.alarm_set)};
    mission().zones[0].name = step.zone;
    frame();
    EXPECT_TRUE(same_colour(*frame_colour(20), step.reader)) << step.edit;
    EXPECT_TRUE(same_colour(*frame_colour(21), step.zone_trigger)) << step.edit;
  }

  for (int i = 40; i < 50; ++i) triggers().push_back(trigger_named("t" + std::to_string(i), {trig::Slap{}}));
  for (int i = 0; i < 60; ++i) frame({.x = 600, .y = 400, .wheel = -1});
  EXPECT_TRUE(drew("t49") && drew("+ Trigger"));
  EXPECT_FALSE(drew("t20"));
}

TEST_F(MissionScriptsTab, BlockCountsShowProblemsInRed) {
  const struct {
    BlockList list;
    std::string_view shown;
    Color colour;
  } cases[] = {
      {{say("a"), say("b"), say("c")}, "3 blocks", ED_GREY},
      {{say(""), say("b"), reveal_zone("nowhere")}, "3 blocks, 2 problems", ED_RED},
  };
  for (const auto& c : cases) {
    mission().scripts.victory = c.list;
    frame();
    const std::optional<LoggedLine> l = line(c.shown);
    ASSERT_TRUE(l) << c.shown;
    EXPECT_EQ(l->y, std::floor(special_y(1) + 4));
    EXPECT_EQ(l->x, 432);
    EXPECT_TRUE(same_colour(l->colour, c.colour)) << c.shown;
  }
  triggers() = {trigger_named("t", {trig::Slap{}}, {say("a"), say("b")})};
  frame();
  EXPECT_TRUE(drew("Blocks (2)"));
}

TEST_F(MissionScriptsTab, CardEditsNameKindAndFlags) {
  triggers() = {trigger_named("gate", {trig::Timer{300.0, true}}, {say("a")})};
  triggers()[0].once = true;
  triggers()[0].enabled = false;
  click(100, card_y(0) + 10);
  frame({.text = "_north"});
  EXPECT_EQ(triggers()[0].name, "gate_north");
  click(552 + 5, card_y(0) + 10);
  click(672 + 5, card_y(0) + 10);
  EXPECT_FALSE(triggers()[0].once);
  EXPECT_TRUE(triggers()[0].enabled);

  // Picking the kind it already has starts it over; another kind replaces it.
  const struct {
    std::string_view name;
    TriggerKind kind;
  } picks[] = {{"timer", {trig::Timer{60.0, false}}}, {"zone_count", {trig::ZoneCount{"", 1, "", ">=", 2.0}}}};
  for (const auto& p : picks) {
    const auto k = static_cast<std::uint64_t>(std::ranges::find(TRIGGER_KIND_NAMES, p.name) - TRIGGER_KIND_NAMES.begin());
    choose(252 + 10, card_y(0) + 10, k);
    EXPECT_EQ(triggers()[0].kind, p.kind) << p.name;
  }
  EXPECT_EQ(triggers()[0].name, "gate_north");
  EXPECT_EQ(triggers()[0].script, BlockList{say("a")});
  EXPECT_FALSE(triggers()[0].once);
}

TEST_F(MissionScriptsTab, WheelScrollsWithinTheContent) {
  frame({.x = 600, .y = 400, .wheel = -1});
  EXPECT_EQ(state.script_scroll, 0.0f) << "everything fits";

  for (int i = 0; i < 16; ++i) triggers().push_back(trigger_named("t" + std::to_string(i), {trig::Slap{}}));
  // The row below "+ Trigger" ends at the bottom: "+ Trigger" at 320 + 16 x 83.2.
  const float end = 320 + 16 * 83.2f + 48 - 88 - (H - 104);
  for (int i = 0; i < 30; ++i) frame({.x = 600, .y = 400, .wheel = -1});
  EXPECT_FLOAT_EQ(state.script_scroll, end);
  EXPECT_FALSE(drew("Special scripts")) << "rows above the tabs are not drawn";
  frame({.x = 600, .y = 400, .wheel = 1});
  EXPECT_FLOAT_EQ(state.script_scroll, end - 48);
  for (int i = 0; i < 30; ++i) frame({.x = 600, .y = 400, .wheel = 1});
  EXPECT_EQ(state.script_scroll, 0.0f);

  // Outside the content, over a stepper, or with a list open, the tab keeps its place.
  state.script_scroll = 100;
  frame({.x = 600, .y = 80, .wheel = 1});
  frame({.x = 5, .y = 400, .wheel = 1});
  frame({.x = 600, .y = H - 10, .wheel = 1});
  EXPECT_EQ(state.script_scroll, 100.0f);
  state.script_scroll = 0;
  triggers().front().kind = {trig::Timer{60.0, false}};
  frame({.x = 24 + 120 + 60, .y = card_y(0) + 35.2f + 10, .wheel = -1});
  EXPECT_EQ(state.script_scroll, 0.0f);
  EXPECT_EQ(std::get<trig::Timer>(triggers().front().kind.t).secs, 55.0);
  click(252 + 10, card_y(0) + 10);
  ASSERT_TRUE(state.ui.popup_items);
  frame({.x = 600, .y = 700, .wheel = -1});
  EXPECT_EQ(state.script_scroll, 0.0f);
}

TEST_F(MissionScriptsTab, ScriptButtonsOpenTheBlockEditorAfresh) {
  add_mission(state.doc);
  state.page = editor_page::Mission{1};
  state.doc.missions[1].scripts.triggers = {trigger_named("a", {trig::Slap{}}), trigger_named("b", {trig::Slap{}})};
  const struct {
    float x, y;
    ScriptSlot slot;
    std::uint64_t trigger;
  } cases[] = {
      {680, special_y(0) + 10, ScriptSlot::Start, 0},   {680, special_y(1) + 10, ScriptSlot::Victory, 0},
      {680, special_y(2) + 10, ScriptSlot::Defeat, 0},  {680, special_y(3) + 10, ScriptSlot::Tick, 0},
      {W - 330 + 10, card_y(1) + 10, ScriptSlot::Trigger, 1},
  };
  for (const auto& c : cases) {
    state.page = editor_page::Mission{1};
    BlockEditorState& b = state.blocks;
    b.undo = {"[]"};
    b.redo = {"[]"};
    b.baseline = "[]";
    b.selected = BlockPath{0};
    b.drag = BlockDrag{say("held"), drag_origin::Palette{}};
    b.scroll = 120;
    b.clipboard = say("copied");
    b.search = "gold";
    click(c.x, c.y);
    const auto* page = std::get_if<editor_page::Script>(&state.page);
    ASSERT_TRUE(page) << c.y;
    EXPECT_EQ(page->slot, c.slot);
    EXPECT_EQ(page->trigger, c.trigger);
    EXPECT_EQ(page->mission, 1u);
    EXPECT_TRUE(b.undo.empty() && b.redo.empty() && b.baseline.empty());
    EXPECT_FALSE(b.selected || b.drag);
    EXPECT_EQ(b.scroll, 0.0f);
    EXPECT_EQ(b.clipboard, say("copied"));
    EXPECT_EQ(b.search, "gold");
  }
}

// Whether two glyph rectangles share more than an edge.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Text that crosses a widget's outline or another text: the faults a too narrow
// layout or a long translation makes.
std::vector<std::string> layout_faults(const DrawLog& log, float w, float h) {
  std::vector<std::string> faults;
  for (const TextFault& f : check_logged_text(log, w, h)) faults.push_back(f.why + ": " + f.text);
  const auto crosses_outline = [&](const ScreenRect& g) {
    return std::ranges::any_of(log.rects, [&](const LoggedRect& r) {
      const float t = r.thickness - 1.0f;  // texts are floored to whole pixels, outlines are not
      const bool within = g.x >= r.rect.x + t && g.y >= r.rect.y + t && g.x + g.w <= r.rect.x + r.rect.w - t &&
                          g.y + g.h <= r.rect.y + r.rect.h - t;
      return r.thickness > 0 && overlap(g, r.rect) && !within;
    });
  };
  std::vector<ScreenRect> earlier;  // the glyphs of the lines before
  for (const LoggedLine& l : logged_lines(log)) {
    std::vector<ScreenRect> glyphs;
    for (const std::size_t i : l.glyphs) glyphs.push_back(log.glyphs[i].rect);
    if (std::ranges::any_of(glyphs, crosses_outline)) faults.push_back("crosses an outline: " + l.text);
    if (std::ranges::any_of(glyphs, [&](const ScreenRect& g) {
          return std::ranges::any_of(earlier, [&](const ScreenRect& e) { return overlap(g, e); });
        }))
      faults.push_back("overlaps other text: " + l.text);
    earlier.insert(earlier.end(), glyphs.begin(), glyphs.end());
  }
  return faults;
}

TEST_F(MissionScriptsTab, FitsSmallScreensInEveryLanguage) {
  // The demo's first mission has a trigger of every kind, so every settings row shows.
  state.doc = demo_campaign();
  ASSERT_FALSE(state.doc.missions[0].scripts.triggers.empty());
  for (const UiSize size : {UiSize{1024, 600}, UiSize{1024, 768}, UiSize{1280, 800}})
    for (const std::string_view code : LANGUAGE_CODES)
      for (const float scroll : {0.0f, 500.0f, 20000.0f}) {
        choose_language(code);
        screen = size;
        state.script_scroll = scroll;
        if (scroll > 1000) frame({.x = 600, .y = 300, .wheel = -1});  // brought back to the end
        frame();
        for (const std::string& f : layout_faults(log, static_cast<float>(size.w), static_cast<float>(size.h)))
          ADD_FAILURE() << code << " " << size.w << "x" << size.h << " scroll " << state.script_scroll << ": " << f;
      }
}

}  // namespace
}  // namespace vt
