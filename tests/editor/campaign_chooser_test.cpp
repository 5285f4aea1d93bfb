// The chooser over the campaign editor: the built campaigns it loads in place of the
// edited one, the story missions it appends as copies, and the ways it closes.
#include <gtest/gtest.h>

#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "campaign/templates.h"
#include "editor/map.h"
#include "page_driver.h"

namespace vt {
namespace {

// Opens the chooser over a campaign and takes each way out of it, then checks what is left in the
// editor state. Loading replaces the document, adding appends to it, and cancelling leaves it
// alone. Since each of these also clears state.chooser_open, a test has to set that flag again and
// draw a frame before its next click.
class EditorCampaignChooser : public testing::PageDriver {
 protected:
  EditorCampaignChooser() {
    chooser = true;
    state.chooser_open = true;
  }
};

TEST_F(EditorCampaignChooser, LoadsTheBuiltCampaignsInPlaceOfTheEditedOne) {
  struct Case {
    const char* button;
    CampaignDoc built;
  };
  const Case cases[] = {{"ed.open_demo", demo_campaign()}, {"net.coop_league", coop_campaign()}};
  for (const Case& c : cases) {
    state.doc = testing::doc_with_missions(3);
    // An online id and an open mission page are planted first, so that the load has something to
    // clear.
    state.online_id = "c1";
    state.page = editor_page::Mission{2};
    state.chooser_open = true;
    frame();
    EXPECT_TRUE(std::holds_alternative<editor_action::None>(click_text(tr(c.button)))) << c.button;
    EXPECT_EQ(state.doc.name, c.built.name) << c.button;
    // A built campaign without missions is still expected to arrive with one.
    EXPECT_EQ(state.doc.missions.size(), std::max<std::size_t>(c.built.missions.size(), 1)) << c.button;
    EXPECT_FALSE(state.online_id) << c.button << ": not the online campaign any more";
    EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(state.page)) << c.button;
    EXPECT_FALSE(state.map) << c.button;
    EXPECT_FALSE(state.chooser_open) << c.button;
  }
}

TEST_F(EditorCampaignChooser, AddsACopyOfAStoryMissionOnTheNextPlaceOfTheGrid) {
  state.doc = testing::doc_with_missions(6);
  // None of these keys can equal a story mission's id, so the first copy keeps the plain id and
  // only the second needs a suffix.
  for (std::size_t i = 0; i < 6; ++i) state.doc.missions[i].key = "own" + std::to_string(i);
  for (int copy = 0; copy < 2; ++copy) {
    state.chooser_open = true;
    frame();
    // The list is found by the label of its current choice, which on the second pass is already
    // mission 2.
    const std::optional<LoggedLine> shown = line(builtin_mission_label(state.template_index));
    ASSERT_TRUE(shown);
    choose(shown->x + 3, shown->y + 4, 2);
    EXPECT_EQ(state.template_index, 2u);
    frame();
    click_text(tr("ed.template_add"));
    EXPECT_FALSE(state.chooser_open);
    EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(state.page));
  }
  ASSERT_EQ(state.doc.missions.size(), 8u);
  const std::string id = builtin_missions()[2].id;
  const MissionDoc& first = state.doc.missions[6];
  EXPECT_EQ(first.key, id);
  EXPECT_EQ(first.title, tr("camp." + id + ".title"));
  EXPECT_EQ(first.pos, (ZonePoint{260, 180})) << "the seventh card: second column, second row";
  EXPECT_EQ(state.doc.missions[7].key, id + "_2") << "keys stay unique";
  // Index 7 is column 7 % 5 = 2 and row 7 / 5 = 1, so x = 2 * 220 + 40 = 480 and y = 140 + 40 =
  // 180.
  EXPECT_EQ(state.doc.missions[7].pos, (ZonePoint{480, 180}));
}

TEST_F(EditorCampaignChooser, OpenAFileCancelAndEscapeClose) {
  frame();
  EXPECT_TRUE(std::holds_alternative<editor_action::OpenFile>(click_text(tr("ed.open_file"))));
  EXPECT_FALSE(state.chooser_open);
  state.chooser_open = true;
  frame();
  click_text(tr("ed.cancel"));
  EXPECT_FALSE(state.chooser_open);
  state.chooser_open = true;
  frame({.key = Key::Escape});
  EXPECT_FALSE(state.chooser_open);
  EXPECT_EQ(state.doc.missions.size(), 1u) << "the edited campaign stays";
}

}  // namespace
}  // namespace vt
