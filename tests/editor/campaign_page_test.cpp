// The campaign page: a card pressed and released in place opens its mission, a longer
// move drags it to whole graph units; links made and removed by dragging from the
// dots; the two-click delete and the links it clears; the top bar's fields, New and
// Published; panning from the second held frame on; a card's problem count follows
// changes to its mission.
#include <gtest/gtest.h>

#include "page_driver.h"

namespace vt {
namespace {

struct EditorCampaignPage : testing::PageDriver {
  EditorCampaignPage() { state = new_editor_state(testing::doc_with_missions(3), "en"); }
  MissionDoc& mission(std::size_t i) { return state.doc.missions[i]; }
  // Card i's top-left corner at the start position of the i-th new mission.
  static UiPoint card(std::size_t i) { return {12 + (static_cast<float>(i % 5) * 220 + 40) * 1.5f, 96 + 60}; }
  static UiPoint next_dot(std::size_t i) { return {card(i).x + 312, card(i).y + 19.2f}; }
  static UiPoint branch_dot(std::size_t i, std::size_t j) {
    return {card(i).x + 312, card(i).y + (1.2f * static_cast<float>(j) + 2.8f) * 16};
  }
  // Press at a point, move with the button held, release there.
  void drag(UiPoint from, UiPoint to) {
    frame({.x = from.x, .y = from.y, .press = true});
    frame({.x = to.x, .y = to.y, .hold = true});
    frame({.x = to.x, .y = to.y, .release = true});
  }
};

TEST_F(EditorCampaignPage, ShortMoveOpensLongerMoveDrags) {
  const UiPoint body{card(0).x + 100, card(0).y + 60};
  drag(body, {body.x + 3, body.y});  // 2 graph units
  ASSERT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));
  EXPECT_EQ(std::get<editor_page::Mission>(state.page).mission, 0u);
  EXPECT_EQ(mission(0).pos, (ZonePoint{40, 40}));

  state.page = editor_page::Campaign{};
  state.mission_tab = 2;
  state.delete_armed = true;
  drag(body, {body.x + 4.5f, body.y - 1.6f});  // 3 and -1 units: rounded to whole units
  EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(state.page));
  EXPECT_EQ(mission(0).pos, (ZonePoint{43, 39}));
  // Left of and above the origin is allowed.
  drag({card(0).x + 101.5f, card(0).y + 58.5f}, {-200, -100});
  EXPECT_LT(mission(0).pos.first, 0.0f);
  EXPECT_LT(mission(0).pos.second, 0.0f);

  // A card opened by a click selects the General tab and disarms the delete.
  drag({card(1).x + 100, card(1).y + 60}, {card(1).x + 100, card(1).y + 60});
  EXPECT_EQ(std::get<editor_page::Mission>(state.page).mission, 1u);
  EXPECT_EQ(state.mission_tab, 0u);
  EXPECT_FALSE(state.delete_armed);
}

TEST_F(EditorCampaignPage, LinksAreMadeAndRemovedByDragging) {
  const UiPoint on1{card(1).x + 100, card(1).y + 60}, on0{card(0).x + 100, card(0).y + 60};
  drag(next_dot(0), on1);
  EXPECT_EQ(mission(0).next, mission(1).key);
  drag(next_dot(0), on0);  // back onto its own card
  EXPECT_FALSE(mission(0).next);

  // The ring below two branches adds a third to the card it is dropped on.
  mission(0).branches = {BranchDoc{"b1", "Loot(5)", "", mission(1).key, 1}, BranchDoc{"b2", "Heart", "", "x", 2}};
  drag(branch_dot(0, 2), on1);
  ASSERT_EQ(mission(0).branches.size(), 3u);
  EXPECT_EQ(mission(0).branches[2], (BranchDoc{"b3", "KillAll", "", mission(1).key, std::nullopt}));
  drag(branch_dot(0, 3), {640, 700});  // the ring dropped on empty ground
  EXPECT_EQ(mission(0).branches.size(), 3u);

  drag(branch_dot(0, 1), {card(2).x + 10, card(2).y + 10});
  EXPECT_EQ(mission(0).branches[1].next, mission(2).key);
  drag(branch_dot(0, 0), {640, 700});
  ASSERT_EQ(mission(0).branches.size(), 2u);
  EXPECT_EQ(mission(0).branches[0].id, "b2");
}

TEST_F(EditorCampaignPage, LinksAreDrawnToTheirTargets) {
  mission(0).next = mission(1).key;
  mission(0).branches = {BranchDoc{"b1", "Heart", "", mission(2).key, 1}, BranchDoc{"b2", "Heart", "", "nowhere", 2}};
  frame();
  const auto segments_in = [&](Color colour) {
    return std::ranges::count_if(log.segments, [&](const LoggedSegment& s) {
      return s.thickness == 3.0f && s.colour.r == colour.r && s.colour.b == colour.b;
    });
  };
  EXPECT_EQ(segments_in({0.95f, 0.8f, 0.4f, 1}), 3) << "the gold next line";
  EXPECT_EQ(segments_in({0.5f, 0.75f, 1, 1}), 3) << "one blue branch line; a missing target draws none";
  // The next line ends at the middle of card 1's left edge.
  const bool ends = std::ranges::any_of(log.segments, [&](const LoggedSegment& s) {
    return s.x2 == card(1).x && s.y2 == card(1).y + 56;
  });
  EXPECT_TRUE(ends);
}

TEST_F(EditorCampaignPage, DeleteTakesTwoClicksAndClearsLinks) {
  mission(0).next = mission(1).key;
  mission(2).branches = {BranchDoc{"b1", "Heart", "", mission(1).key, 1}, BranchDoc{"b2", "Heart", "", mission(0).key, 2}};
  const std::string key2 = mission(2).key;
  const UiPoint x{card(1).x + 312 - 12, card(1).y + 10};
  click(x.x, x.y);
  EXPECT_TRUE(state.delete_armed);
  EXPECT_EQ(state.delete_tag, 1u);
  frame({.x = x.x, .y = x.y});
  EXPECT_TRUE(drew("?"));
  click(x.x, x.y);
  ASSERT_EQ(state.doc.missions.size(), 2u);
  EXPECT_FALSE(state.delete_armed);
  EXPECT_FALSE(mission(0).next);
  EXPECT_EQ(mission(1).key, key2);
  ASSERT_EQ(mission(1).branches.size(), 1u);
  EXPECT_EQ(mission(1).branches[0].next, mission(0).key);

  // The last mission stays: a click on its "x" is a click on the card.
  state.doc.missions.resize(1);
  const UiPoint last_x{card(0).x + 312 - 12, card(0).y + 10};
  drag(last_x, last_x);
  EXPECT_EQ(state.doc.missions.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));
}

TEST_F(EditorCampaignPage, CardShowsItsMapGoalsAndProblems) {
  mission(0).goals = {"Loot", "loot(5)", "KillAll"};
  TriggerDoc t;
  t.name = "door";
  t.kind = TriggerKind{trig::ZoneEnter{"missing", 0, ""}};
  mission(0).scripts.triggers = {t};
  mission(0).title = "A title longer than twenty-two";
  frame();
  EXPECT_TRUE(drew("A title longer than tw"));
  EXPECT_TRUE(drew("Random map 96x80"));
  EXPECT_TRUE(drew("Loot gold 0, Loot gold, Defeat"));
  EXPECT_TRUE(drew("1 trigger"));
  const std::optional<LoggedLine> problems = line("1 problem");
  ASSERT_TRUE(problems);
  EXPECT_EQ(problems->colour.g, 0.3f);
  EXPECT_FALSE(drew("0 problems"));

  // The count is kept between frames only while the mission stays as it was.
  ZoneDoc zone;
  zone.name = "missing";
  mission(0).zones.push_back(zone);
  frame();
  EXPECT_FALSE(drew("1 problems"));
  mission(0).scripts.start = {Block{blk::Reveal{"nowhere"}}};
  mission(0).scripts.tick = {Block{blk::Camera{"nowhere"}}};
  frame();
  EXPECT_TRUE(drew("2 problems"));
}

TEST_F(EditorCampaignPage, TopBarNewAndPublished) {
  frame();
  EXPECT_TRUE(std::holds_alternative<editor_action::PlayCampaign>(click_text("Play")));
  EXPECT_TRUE(std::holds_alternative<editor_action::ListOwn>(click_text("Open")));
  EXPECT_TRUE(state.chooser_open);
  EXPECT_FALSE(drew("Published"));

  // Published: only for a campaign stored online; a toggle is returned at once.
  state.online_id = "c1";
  frame();
  const EditorAction toggled = click_text("Published");
  ASSERT_TRUE(std::holds_alternative<editor_action::SetPublished>(toggled));
  EXPECT_TRUE(std::get<editor_action::SetPublished>(toggled).published);
  EXPECT_TRUE(state.published);

  // New, in German: one mission at (40, 40), the language's name, no online identity.
  choose_language("de");
  state.graph_pan = {5, 6};
  frame();
  EXPECT_TRUE(std::holds_alternative<editor_action::None>(click_text(tr("ed.new"))));
  ASSERT_EQ(state.doc.missions.size(), 1u);
  EXPECT_EQ(mission(0).pos, (ZonePoint{40, 40}));
  EXPECT_EQ(state.doc.name, tr("ed.new_campaign"));
  EXPECT_EQ(state.doc.language, "de");
  EXPECT_EQ(state.doc.author, "");
  EXPECT_FALSE(state.online_id);
  EXPECT_EQ(state.graph_pan, (std::pair<float, float>{5, 6}));
  frame();
  EXPECT_FALSE(drew(tr("ed.published")));

  // "+ Mission" places the next card in the row of five.
  frame();
  click_text(tr("ed.add_mission"));
  ASSERT_EQ(state.doc.missions.size(), 2u);
  EXPECT_EQ(mission(1).pos, (ZonePoint{260, 40}));
}

TEST_F(EditorCampaignPage, FieldsAndLanguage) {
  click(12 + 4 * 12 + 12 + 5, 46.4f + 10);  // the name field after "Name"
  frame({.key = Key::Backspace});
  frame({.text = "X"});
  EXPECT_EQ(state.doc.name, "TalX");
  state.doc.language = "xx";
  frame();
  EXPECT_TRUE(drew("xx")) << "an unknown code shows as it is";
  const std::optional<LoggedLine> label = line("Language");
  ASSERT_TRUE(label);
  const std::vector<LanguageEntry> languages = language_list();
  choose(label->x + 8 * 12 + 12 + 10, 46.4f + 10, 1);
  EXPECT_EQ(state.doc.language, languages[1].code);
}

TEST_F(EditorCampaignPage, DragsOfMissionsThatAreGoneAreDropped) {
  // "New" leaves the drags as they are; a held card or link of a mission that no longer
  // exists must not reach into the new document.
  state.link_drag = LinkDrag{2, 0};
  state.card_drag = CardDrag{2, {5, 5}, true};
  frame();
  click_text("New");
  frame({.x = card(0).x + 50, .y = card(0).y + 50, .release = true});
  EXPECT_FALSE(state.link_drag);
  EXPECT_FALSE(state.card_drag);
  ASSERT_EQ(state.doc.missions.size(), 1u);
  EXPECT_TRUE(mission(0).branches.empty());
  EXPECT_EQ(mission(0).pos, (ZonePoint{40, 40}));
}

TEST_F(EditorCampaignPage, PanMovesFromTheSecondHeldFrame) {
  frame({.x = 500, .y = 500, .pan = true});
  EXPECT_EQ(state.graph_pan, (std::pair<float, float>{0, 0}));
  frame({.x = 520, .y = 490, .pan = true});
  EXPECT_EQ(state.graph_pan, (std::pair<float, float>{20, -10}));
  frame({.x = 600, .y = 600});
  frame({.x = 700, .y = 600, .pan = true});
  EXPECT_EQ(state.graph_pan, (std::pair<float, float>{20, -10}));
  // Cards follow the pan: card 0 now opens where it is drawn.
  drag({card(0).x + 20 + 100, card(0).y - 10 + 60}, {card(0).x + 20 + 100, card(0).y - 10 + 60});
  EXPECT_EQ(std::get<editor_page::Mission>(state.page).mission, 0u);
}

}  // namespace
}  // namespace vt
