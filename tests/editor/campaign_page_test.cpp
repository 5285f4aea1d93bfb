// The campaign page: a card pressed and released in place opens its mission, a longer
// move drags it to whole graph units; links made and removed by dragging from the
// dots; the two-click delete and the links it clears; the top bar's fields, New and
// Published; panning from the second held frame on; a card's problem count follows
// changes to its mission.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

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

// Links follow the document however it changes between frames, whichever page changed
// it: a key renamed, a mission inserted before the target with the same key (the first
// takes the link), a mission removed, a link retargeted. Each step's gold line must end
// at the middle of the left edge of the card its key names now.
TEST_F(EditorCampaignPage, LinksFollowTheDocumentBetweenFrames) {
  const auto gold_ends_at = [&](std::optional<std::size_t> target) -> std::optional<UiPoint> {
    std::optional<UiPoint> end;
    for (const LoggedSegment& s : log.segments)
      if (s.thickness == 3.0f && s.colour.r == 0.95f && s.colour.b == 0.4f) end = UiPoint{s.x2, s.y2};
    if (!target) return end;
    const UiPoint want{12 + state.doc.missions[*target].pos.first * 1.5f, 96 + state.doc.missions[*target].pos.second * 1.5f + 56};
    EXPECT_TRUE(end) << "no gold line; expected one to mission " << *target;
    if (end) {
      EXPECT_EQ(end->x, want.x) << "to mission " << *target;
      EXPECT_EQ(end->y, want.y) << "to mission " << *target;
    }
    return end;
  };
  const std::string key1 = mission(1).key;
  mission(0).next = key1;
  frame();
  gold_ends_at(1);

  struct Step {
    const char* what;
    std::function<void(std::vector<MissionDoc>&)> change;
    std::optional<std::size_t> target;
  };
  const Step steps[] = {
      {"target renamed", [](auto& ms) { ms[1].key = "renamed"; }, std::nullopt},
      {"another takes the key", [&](auto& ms) { ms[2].key = key1; }, 2},
      {"a mission with the key inserted first",
       [](auto& ms) {
         MissionDoc m = ms[2];
         m.pos = {40, 300};
         ms.insert(ms.begin() + 1, m);
       },
       1},
      {"that one removed", [](auto& ms) { ms.erase(ms.begin() + 1); }, 2},
      {"retargeted", [](auto& ms) { ms[0].next = "renamed"; }, 1},
      {"moved", [](auto& ms) { ms[1].pos = {300, 200}; }, 1},
      {"cleared", [](auto& ms) { ms[0].next.reset(); }, std::nullopt},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(state.doc.missions);
    frame();
    const std::optional<UiPoint> end = gold_ends_at(step.target);
    if (!step.target) {
      EXPECT_FALSE(end);
    }
  }
}

// A document far longer than the screen, panned to its middle: the cards on screen
// are drawn (and only they), a click opens the card under the pointer, and a link
// between two cards off the screen that crosses it is still drawn.
TEST_F(EditorCampaignPage, LongDocumentDrawsWhatIsOnScreen) {
  state = new_editor_state(testing::doc_with_missions(1), "en");
  for (std::size_t i = 1; i < 2000; ++i) {
    MissionDoc m = mission(0);
    m.key = "k" + std::to_string(i);
    m.title = "T" + std::to_string(i);
    m.pos = {static_cast<float>(i % 5) * 220 + 40, static_cast<float>(i / 5) * 140 + 40};
    state.doc.missions.push_back(m);
  }
  mission(0).title = "T0";
  mission(5 * 150 + 2).next = "k" + std::to_string(5 * 250 + 2);  // from above the screen to below it
  state.graph_pan = {0, -200 * 140 * 1.5f};                        // row 200 at the top
  frame();
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < state.doc.missions.size(); ++i) {
    const float x = 12 + mission(i).pos.first * 1.5f, y = state.graph_pan.second + 96 + mission(i).pos.second * 1.5f;
    const float title_y = std::floor(y + 6.4f);
    if (x < 1280 && title_y < 800 && title_y + 16 > 0) expected.push_back(mission(i).title);
  }
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> on_screen;
  for (const LoggedLine& l : logged_lines(log))
    if (l.cell_w == 12 && l.text.starts_with("T") && l.text.size() > 1 &&
        std::isdigit(static_cast<unsigned char>(l.text[1])) && l.x < 1280 && l.y < 800 && l.y + 16 > 0)
      on_screen.push_back(l.text);
  std::ranges::sort(on_screen);
  std::ranges::sort(expected);
  EXPECT_EQ(on_screen, expected) << "the titles on the screen are those of the cards on it";
  const bool crossing = std::ranges::any_of(log.segments, [](const LoggedSegment& s) {
    return s.thickness == 3.0f && s.colour.r == 0.95f && s.x1 == s.x2 && std::min(s.y1, s.y2) < 0 && std::max(s.y1, s.y2) > 800;
  });
  EXPECT_TRUE(crossing) << "the link that crosses the screen";

  const std::string middle = expected[expected.size() / 2];
  const std::optional<LoggedLine> card = line(middle);
  ASSERT_TRUE(card);
  drag({card->x + 40, card->y + 40}, {card->x + 40, card->y + 40});
  ASSERT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));
  EXPECT_EQ(mission(std::get<editor_page::Mission>(state.page).mission).title, middle);
}

}  // namespace
}  // namespace vt
