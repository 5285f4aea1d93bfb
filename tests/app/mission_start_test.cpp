// Mission starts from the shell: the opening camera, the story page of a document
// mission and the story waiting for the text page.
#include <gtest/gtest.h>

#include "app/mission_start.h"
#include "game/world.h"
#include "i18n/i18n.h"

namespace vt {
namespace {

MissionDoc mission(std::string key, std::string story = {}) {
  MissionDoc m;
  m.key = std::move(key);
  m.title = "Title of " + m.key;
  m.story = std::move(story);
  return m;
}

void expect_opening_camera(const NewWorld& w) {
  EXPECT_EQ(w.camera.tx, static_cast<float>(w.game.map.core.x) + 1.5f);
  EXPECT_EQ(w.camera.tz, static_cast<float>(w.game.map.core.y) + 1.5f);
  EXPECT_EQ(w.camera.yaw, 0.785f);
  EXPECT_EQ(w.camera.pitch, 0.6155f);
  EXPECT_EQ(w.camera.zoom, 18.0f);
  EXPECT_TRUE(w.camera.view_set) << "the view starts at the target";
  EXPECT_EQ(w.camera.view_x, w.camera.tx);
  EXPECT_EQ(w.camera.view_z, w.camera.tz);
}

TEST(AppMissionStart, MissionsStartOverTheCore) {
  const NewWorld builtin = start_campaign_mission(3, Progress{});
  ASSERT_TRUE(builtin.game.mission);
  EXPECT_EQ(builtin.game.mission->index, 3u);
  expect_opening_camera(builtin);

  MissionDoc doc_mission = mission("m01");
  doc_mission.goals = {"KillAll"};
  const NewWorld from_doc = start_editor_mission({mission("m00"), doc_mission}, 1, 77);
  ASSERT_TRUE(from_doc.game.mission);
  EXPECT_EQ(from_doc.game.mission->index, 1u);
  expect_opening_camera(from_doc);
}

TEST(AppMissionStart, TheBriefingsStartBeginsPlay) {
  choose_language("en");
  AppState app;
  app.menu.page = Page{.kind = PageKind::Briefing, .index = 2};
  app.hud.hidden = true;
  app.end_handled = app.mission_match = true;
  start_briefed_mission(app, 2);
  ASSERT_TRUE(app.game.mission);
  EXPECT_EQ(app.game.mission->index, 2u);
  EXPECT_EQ(app.menu.running_mission, 2u) << "the pause menu offers its goals";
  EXPECT_FALSE(app.menu.page);
  EXPECT_FALSE(app.hud.hidden);
  EXPECT_FALSE(app.end_handled || app.mission_match);
  EXPECT_EQ(app.camera.tx, static_cast<float>(app.game.map.core.x) + 1.5f);
}

TEST(AppMissionStart, AStoryPageNeedsAStoryWithText) {
  const std::vector<MissionDoc> missions = {mission("a", "   "), mission("b", "  Once, below."),
                                            mission("c", "\t\n\u3000"), mission("d")};
  EXPECT_FALSE(mission_story(missions, 0)) << "only spaces";
  EXPECT_EQ(mission_story(missions, 1), (StoryText{"Title of b", "  Once, below."})) << "copied as written";
  EXPECT_FALSE(mission_story(missions, 2)) << "any white space counts as blank";
  EXPECT_FALSE(mission_story(missions, 3));
  EXPECT_FALSE(mission_story(missions, 4)) << "past the list";
}

TEST(AppMissionStart, APendingStoryOpensTheTextPage) {
  AppState app;
  app.menu.list_scroll = 1500;
  show_pending_text(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main) << "nothing pending, nothing shown";
  app.pending_text = StoryText{"The Gate", "It opens."};
  show_pending_text(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::TextPage);
  EXPECT_EQ(app.menu.text_title, "The Gate");
  EXPECT_EQ(app.menu.text_body, "It opens.");
  EXPECT_EQ(app.menu.list_scroll, 500u);
  EXPECT_FALSE(app.pending_text);
  app.pending_text = StoryText{"Again", "."};
  show_pending_text(app);
  EXPECT_EQ(app.menu.list_scroll, 0u);
}

}  // namespace
}  // namespace vt
