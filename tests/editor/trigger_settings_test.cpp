// The goal and trigger fields: goal texts split and joined, unit-kind labels, the
// kinds `new_trigger` makes, and the trigger row's steppers and pickers.
#include <gtest/gtest.h>

#include <limits>

#include "editor/goal_fields.h"
#include "editor/kind_label.h"
#include "editor/trigger_settings.h"
#include "page_driver.h"

namespace vt {
namespace {

// The name is everything before the parenthesis, untrimmed, so " Loot(5)" keeps its space. Text
// that does not start as a 32-bit unsigned number gives 0 while the name survives: 4294967295
// still fits, one more falls to 0 instead of wrapping. A missing or doubled closing parenthesis
// does no harm.
TEST(GoalFields, SplitGoal) {
  const struct {
    std::string_view text, name;
    std::uint32_t number;
  } cases[] = {
      {"Loot(3000)", "Loot", 3000}, {"KillAll", "KillAll", 0},      {"Loot(x)", "Loot", 0},
      {"Loot()", "Loot", 0},        {"Survive(4))", "Survive", 4},  {" Loot(5)", " Loot", 5},
      {"Loot(-5)", "Loot", 0},      {"Loot(+5)", "Loot", 5},        {"Loot(+)", "Loot", 0},
      {"Loot(4294967295)", "Loot", 4294967295u},                    {"Loot(4294967296)", "Loot", 0},
      {"Loot(5", "Loot", 5},        {"Loot( 5)", "Loot", 0},        {"(7)", "", 7},
  };
  for (const auto& c : cases) {
    const SplitGoal g = split_goal(c.text);
    EXPECT_EQ(g.name, c.name) << c.text;
    EXPECT_EQ(g.number, c.number) << c.text;
  }
}

// The counted goals raise 0 to 1, so "Loot" with 0 becomes "Loot(1)". Names outside that set lose
// their number, and the match minds case: "loot" with 5 stays "loot".
TEST(GoalFields, GoalText) {
  const struct {
    std::string_view name;
    std::uint32_t number;
    std::string_view text;
  } cases[] = {
      {"Survive", 0, "Survive(1)"}, {"Loot", 0, "Loot(1)"},   {"Loot", 3000, "Loot(3000)"}, {"Freed", 2, "Freed(2)"},
      {"Springs", 9, "Springs(9)"}, {"KillAll", 7, "KillAll"}, {"loot", 5, "loot"},          {"", 4, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(goal_text(c.name, c.number), c.text) << c.name << " " << c.number;
}

TEST(GoalFields, UnitKindLabel) {
  choose_language("en");
  EXPECT_EQ(unit_kind_label(" knight "), tr("unit.knight"));
  // Without this, the check above could also pass when both sides were just the untranslated key.
  EXPECT_NE(tr("unit.knight"), "unit.knight");
  EXPECT_EQ(unit_kind_label("BattleMage"), "Battle Mage");
  EXPECT_EQ(unit_kind_label("Dragon"), "Dragon");
  EXPECT_EQ(unit_kind_label(""), "any kind");
}

TEST(TriggerSettings, NewTriggerDefaults) {
  using namespace trig;
  const struct {
    std::string_view name;
    TriggerKind kind;
  } cases[] = {
      {"zone_enter", {ZoneEnter{"", 0, ""}}},
      {"zone_leave", {ZoneLeave{"", 0, ""}}},
      {"line_cross", {LineCross{"", -1, ""}}},
      {"zone_claimed", {ZoneClaimed{""}}},
      {"zone_dug", {ZoneDug{""}}},
      {"zone_count", {ZoneCount{"", 1, "", ">=", 2.0}}},
      {"timer", {Timer{60.0, false}}},
      {"unit_dies", {UnitDies{1, "", ""}}},
      {"tower_falls", {TowerFalls{1}}},
      {"value", {Value{"gold", "", ">=", 5000.0}}},
      {"room_built", {RoomBuilt{""}}},
      {"spell_cast", {SpellCast{""}}},
      {"slap", {Slap{}}},
      {"research", {Research{}}},
  };
  // Equality covers the chosen alternative and its fields, so a changed default fails here as well
  // as a wrong kind.
  for (const auto& c : cases) {
    EXPECT_EQ(new_trigger(c.name), c.kind) << c.name;
    // The name table is indexed by the variant's position; reordering the alternatives without
    // reordering the names would mislabel triggers.
    EXPECT_EQ(TRIGGER_KIND_NAMES[c.kind.t.index()], c.name) << "the names follow the alternatives";
  }
  // Names must match exactly: no trimming, no case folding, no other separator.
  for (const std::string_view wrong : {"Timer", " timer", "zone-enter", "", "ZoneEnter"})
    EXPECT_FALSE(new_trigger(wrong)) << wrong;
}

// One trigger row at (24, 100), seed 7, with two zones and one variable.
struct TriggerSettingsRow : testing::PageDriver {
  // The panel edits this value in place, so the tests read results straight from it.
  TriggerKind kind;
  std::vector<std::string> zones{"gate", "well"}, vars{"alarm"};
  static constexpr float X = 24, Y = 100;

  // Runs one frame of the panel alone, bypassing the page. Only the pointer, press, Shift and text
  // are passed on; other Mouse fields have no effect here. The log starts afresh each time, so
  // drew() sees just the latest frame.
  void row(const testing::Mouse& m = {}) {
    Input in;
    in.mouse_pressed[0] = m.press;
    in.mouse_down[0] = m.press;
    in.keys_down[static_cast<std::size_t>(Key::LeftShift)] = m.shift;
    in.text = m.text;
    ui_begin_frame(state.ui, in, UiPoint{m.x, m.y}, screen);
    log = record_only_log();
    const ScopedDrawLog recording(log);
    trigger_settings_panel(state.ui, font, X, Y, 7, kind, zones, vars);
  }
  void press(float x, bool shift = false) { row({.x = x, .y = Y + 10, .press = true, .shift = shift}); }
  // Takes two frames: the first click opens the list, the second hits the middle of a row 24 high.
  // The index counts from the start of the whole list, hence the scroll is taken off: entry 3
  // unscrolled lies 84 below the list's top.
  void pick(float x, std::uint64_t index) {
    press(x);
    ASSERT_TRUE(state.ui.popup_items);
    const ScreenRect r = state.ui.popup_rect;
    row({.x = r.x + 4, .y = r.y + static_cast<float>(index - state.ui.popup_scroll) * 24 + 12, .press = true});
  }
  template <class T>
  T& as() {
    return std::get<T>(kind.t);
  }
};

TEST_F(TriggerSettingsRow, TimerStepsWithinOneSecondAndTenHours) {
  // The stepper starts 120 into the row and is 168 wide; 12 in from either end lands on its
  // buttons, here x 300 and 156.
  const float up = X + 120 + 168 - 12, down = X + 120 + 12;
  // A step is 5 seconds, or 50 with Shift, and the result is clamped to 1..36000: 3 - 5 gives 1,
  // 35998 + 5 gives 36000.
  const struct {
    double from;
    float at;
    bool shift;
    double to;
  } cases[] = {
      {1, up, false, 6}, {1, down, false, 1}, {3, down, false, 1}, {36000, up, false, 36000},
      {35998, up, false, 36000}, {60, up, true, 110}, {60, down, true, 10},
  };
  for (const auto& c : cases) {
    kind = TriggerKind{trig::Timer{c.from, false}};
    press(c.at, c.shift);
    EXPECT_EQ(as<trig::Timer>().secs, c.to) << c.from;
  }
  kind = TriggerKind{trig::Timer{90, false}};
  row();
  EXPECT_TRUE(drew("after"));
  EXPECT_TRUE(drew("90 s"));
  press(X + 300 + 5);
  EXPECT_TRUE(as<trig::Timer>().every);
  row();
  EXPECT_TRUE(drew("every"));
}

// Gold moves by 100, or 1000 with Shift, the others by 1, and nothing goes below 0: 50 gold minus
// 100 ends at 0.
TEST_F(TriggerSettingsRow, ValueStepsByHundredForGoldAndTheVariableListPushesTheRow) {
  const struct {
    std::string_view what;
    double from;
    bool up, shift;
    double to;
  } cases[] = {
      {"gold", 5000, true, false, 5100}, {"gold", 5000, true, true, 6000}, {"gold", 50, false, false, 0},
      {"mana", 5000, true, false, 5001}, {"mana", 0, false, false, 0},     {"var", 3, true, false, 4},
  };
  for (const auto& c : cases) {
    kind = TriggerKind{trig::Value{std::string(c.what), "", ">=", c.from}};
    // The variable list takes 204 more, moving the stepper's left edge from x 312 to 516.
    const float stepper = X + 204 + (c.what == "var" ? 204 : 0) + 84;
    press(c.up ? stepper + 168 - 12 : stepper + 12, c.shift);
    EXPECT_EQ(as<trig::Value>().n, c.to) << c.what << " " << c.from;
    EXPECT_EQ(drew("- variable -"), c.what == "var");
  }
  kind = TriggerKind{trig::Value{"var", "", ">=", 0}};
  // This list has no "any" entry, so entry 0 is already the first variable.
  pick(X + 204 + 10, 0);
  EXPECT_EQ(as<trig::Value>().var, "alarm");
  pick(X + 408 + 10, 3);
  EXPECT_EQ(as<trig::Value>().op, "!=");
  pick(X + 10, 1);
  EXPECT_EQ(as<trig::Value>().what, "mana");
}

TEST_F(TriggerSettingsRow, SidesOutsideTheListShowAnyone) {
  kind = TriggerKind{trig::ZoneEnter{"", 9, ""}};
  row();
  EXPECT_TRUE(drew("anyone"));
  EXPECT_TRUE(drew("- zone -"));
  // Side entries lie one above the stored side: entry 2 stores 1, and in the tower list below
  // entry 1 stores 0.
  pick(X + 228 + 10, 2);
  EXPECT_EQ(as<trig::ZoneEnter>().side, 1);
  pick(X + 10, 1);
  EXPECT_EQ(as<trig::ZoneEnter>().zone, "well");
  pick(X + 228 + 204 + 10, 15);
  EXPECT_EQ(as<trig::ZoneEnter>().kind, "Knight");

  // Unlike the zone row, where side 9 reads as anyone, a tower side of 5 reads as the knights'.
  const struct {
    std::int32_t side;
    std::string_view shown;
  } towers[] = {{5, "the knights' towers"}, {1, "the knights' towers"}, {-7, "anyone"}};
  for (const auto& t : towers) {
    kind = TriggerKind{trig::TowerFalls{t.side}};
    row();
    EXPECT_TRUE(drew(t.shown)) << t.side;
  }
  pick(X + 10, 1);
  EXPECT_EQ(as<trig::TowerFalls>().side, 0);
}

TEST_F(TriggerSettingsRow, FirstEntryMeansAnyAndMissingListsStayEmpty) {
  kind = TriggerKind{trig::RoomBuilt{"Forge"}};
  pick(X + 10, 0);
  EXPECT_EQ(as<trig::RoomBuilt>().room, "");
  // Entry 0 stores the empty string, so the rooms themselves start at entry 1.
  pick(X + 10, 14);
  EXPECT_EQ(as<trig::RoomBuilt>().room, "Altar");
  kind = TriggerKind{trig::SpellCast{"Quake"}};
  pick(X + 10, 0);
  EXPECT_EQ(as<trig::SpellCast>().spell, "");

  // No zones: the list does not open and a stored name still shows.
  zones.clear();
  kind = TriggerKind{trig::ZoneDug{"old"}};
  // A plain press, because pick() would fail when no list opens.
  press(X + 10);
  EXPECT_FALSE(state.ui.popup_items);
  EXPECT_TRUE(drew("old"));
  kind = TriggerKind{trig::Slap{}};
  row();
  EXPECT_TRUE(drew("(nothing to set)"));
}

TEST_F(TriggerSettingsRow, UnitNameFieldKeepsItsFocusPerSeed) {
  kind = TriggerKind{trig::UnitDies{1, "", ""}};
  // Side and kind pickers, then the label and the name field 96 further on.
  press(X + 204 + 228 + 96 + 10);
  // Must stop here when nothing has focus, since the next line dereferences it.
  ASSERT_TRUE(state.ui.focus);
  EXPECT_EQ(*state.ui.focus, row_widget_id(7, 0x556e69744e616d65ull));
  // Typing comes in a frame without a click, as a click would clear the focus first. The same seed
  // gives the field the same id, so the text still reaches it; 28 characters are cut to 20.
  row({.text = "Grimtooth the Unbroken Chief"});
  EXPECT_EQ(as<trig::UnitDies>().name, "Grimtooth the Unbrok") << "at most 20 characters";
}

}  // namespace
}  // namespace vt
