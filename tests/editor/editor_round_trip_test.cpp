// A scripted series of edits through the campaign page, every mission tab and a
// trigger row ends in a document that saves and reads back byte for byte, and the
// campaign check reports exactly what the edits left unfinished.
#include <gtest/gtest.h>

#include "campaign/campaign_validate.h"
#include "editor/trigger_settings.h"
#include "page_driver.h"

namespace vt {
namespace {

struct EditorRoundTrip : testing::PageDriver {
  void drag(UiPoint from, UiPoint to) {
    frame({.x = from.x, .y = from.y, .press = true});
    frame({.x = to.x, .y = to.y, .hold = true});
    frame({.x = to.x, .y = to.y, .release = true});
  }
  static UiPoint card(std::size_t i) { return {12 + (static_cast<float>(i % 5) * 220 + 40) * 1.5f, 156}; }
};

TEST_F(EditorRoundTrip, EditedDocumentSavesAndReadsBackExactly) {
  // Campaign page: two more missions, a next link, a new branch, a moved card, a name.
  frame();
  click_text("+ Mission");
  click_text("+ Mission");
  ASSERT_EQ(state.doc.missions.size(), 3u);
  drag({card(0).x + 312, card(0).y + 19.2f}, {card(1).x + 50, card(1).y + 50});
  drag({card(0).x + 312, card(0).y + 44.8f}, {card(2).x + 50, card(2).y + 50});
  drag({card(2).x + 100, card(2).y + 80}, {card(2).x + 130, card(2).y + 140});
  click(12 + 48 + 12 + 5, 56);
  frame({.text = " of Ash"});
  EXPECT_EQ(state.doc.name, "Tale of Ash");

  // General: title, briefing, gold, waves.
  drag({card(0).x + 100, card(0).y + 60}, {card(0).x + 100, card(0).y + 60});
  ASSERT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));
  click(300, 106);
  frame({.text = "!"});
  click(300, 200);
  frame({.text = "Hold the \u00c6ther gate."});
  frame({.key = Key::Enter});
  frame({.text = "\u2014 Ω"});
  click(276 + 216 - 12, 296, true);
  click(30, 363);
  click(468 + 216 - 12, 363);
  click(468 + 12, 397);

  // Goals: a second goal turned into Loot and stepped, a branch, the next mission.
  click(12 + 108 + 6 + 5, 58);
  click(30, 144 + 32 + 10);
  choose(30, 144 + 32 + 10, 3);  // Loot, in GoalKind order
  click(348 + 168 - 12, 144 + 32 + 10, true);
  EXPECT_EQ(state.doc.missions[0].goals, (std::vector<std::string>{"KillAll", "Loot(8000)"}));
  const float yn = 144 + 64 + 48;
  click(30, yn + 96 + 32 + 10);  // "+ Branch" below the branch the graph made
  ASSERT_EQ(state.doc.missions[0].branches.size(), 2u);
  choose(300, yn + 10, 3);
  EXPECT_EQ(state.doc.missions[0].next, state.doc.missions[2].key);

  // Map: width, surface, seed.
  click(12 + 108 + 6 + 84 + 6 + 5, 58);
  EXPECT_EQ(state.mission_tab, 2u);
  click(300 + 12, 153.6f + 10);
  click(300 + 192 - 12, 153.6f + 9 * 32 + 10);
  click(300 + 192 - 12, 153.6f + 2 * 32 + 10, true);

  // A trigger of mission 2 set in its row: a zone that exists, then one left unset.
  MissionDoc& third = state.doc.missions[2];
  ZoneDoc gate;
  gate.name = "gate";
  gate.shape = "circle";
  gate.at = ZonePoint{10, 10};
  gate.radius = 3;
  third.zones = {gate};
  for (const auto& [name, kind] : {std::pair{"door", "zone_enter"}, std::pair{"late", "zone_count"}}) {
    TriggerDoc t;
    t.name = name;
    t.kind = *new_trigger(kind);
    third.scripts.triggers.push_back(t);
  }
  const auto row = [&](const testing::Mouse& m, TriggerKind& kind) {
    Input in;
    in.mouse_pressed[0] = m.press;
    ui_begin_frame(state.ui, in, UiPoint{m.x, m.y}, screen);
    const ScopedDrawLog recording(log);
    trigger_settings_panel(state.ui, font, 24, 300, 2000, kind, {"gate"}, {});
  };
  TriggerKind& door = third.scripts.triggers[0].kind;
  row({.x = 30, .y = 310, .press = true}, door);
  row({.x = state.ui.popup_rect.x + 4, .y = state.ui.popup_rect.y + 12, .press = true}, door);
  EXPECT_EQ(std::get<trig::ZoneEnter>(door.t).zone, "gate");

  const std::string text = write_campaign(state.doc);
  const auto back = read_campaign(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_TRUE(*back == state.doc);
  EXPECT_EQ(write_campaign(*back), text);

  const MissionDoc& first = state.doc.missions[0];
  EXPECT_EQ(first.title, "Mission 1!");
  EXPECT_EQ(first.story, "Hold the \u00c6ther gate.\n\u2014 Ω");
  EXPECT_EQ(first.gold, 5500.0f);
  EXPECT_TRUE(first.waves);
  EXPECT_EQ(first.wave_limit, 1u);
  EXPECT_EQ(first.first_wave, 300.0f - 30.0f);
  EXPECT_EQ(first.size.first, 88u);
  EXPECT_TRUE(first.gen.surface);
  EXPECT_EQ(first.seed, 101u + 10u);

  // What is left to do: the counting trigger names no zone yet.
  std::vector<std::string> problems = validate_campaign(state.doc.missions);
  for (const MissionDoc& m : state.doc.missions)
    for (const std::string& line : script_block_lines(m)) problems.push_back(m.key + " " + line);
  EXPECT_EQ(problems,
            (std::vector<std::string>{"mission m03 trigger late: 1 problem(s)", "m03 trigger late: blk.err_zone"}));
}

}  // namespace
}  // namespace vt
