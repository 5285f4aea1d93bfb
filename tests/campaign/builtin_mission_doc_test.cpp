/*
 * Checks the conversion of built-in story missions into editable mission documents.
 * builtin_mission_doc takes a play position and the missions already in the campaign, which it
 * needs to pick a free key, and the tests compare its result with the source MissionSpec and with
 * a freshly started game. The last test converts the whole campaign, validates it and starts each
 * mission from its document. Language texts and map size are global state, so one test swaps a
 * text through a scoped object and another checks that the map size is left alone.
 */
#include "campaign/builtin_mission_doc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/builtin_campaign.h"
#include "campaign/campaign_texts.h"
#include "campaign/campaign_validate.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_setup.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "savegame/game_json.h"

namespace vt {
namespace {

// Replaces one text of the current language for the life of the object.
class LangOverride {
 public:
  // old_ stays empty when the key had no text before, which tells the destructor to erase the key
  // instead of restoring it.
  LangOverride(const std::string& key, std::string text) : key_(key) {
    LangTexts& texts = LANGS().languages[LANGS().current].texts;
    if (const auto it = texts.find(key); it != texts.end()) old_ = it->second;
    texts[key] = std::move(text);
  }
  // Looks up the current language afresh, so the language must not be switched while the object
  // lives; otherwise the old text would land in another table.
  ~LangOverride() {
    LangTexts& texts = LANGS().languages[LANGS().current].texts;
    if (old_) texts[key_] = *old_; else texts.erase(key_);
  }
  // A copy would undo the same override a second time.
  LangOverride(const LangOverride&) = delete;
  LangOverride& operator=(const LangOverride&) = delete;

 private:
  std::string key_;
  std::optional<std::string> old_;
};

TEST(BuiltinMissionDoc, CopiesTheMissionAndStoresItsWorld) {
  const MissionSpec spec = builtin_missions()[0];
  // Deliberately unlike m01's 64 by 64, so a conversion that left the mission's size in use would
  // fail the two checks below.
  set_map_size(100, 90);
  const MissionDoc doc = builtin_mission_doc(0, {});
  EXPECT_EQ(map_size().w, 100u);  // the editor's map stays in use
  EXPECT_EQ(map_size().h, 90u);

  EXPECT_EQ(doc.key, "m01");
  EXPECT_EQ(doc.title, tr("camp.m01.title"));
  // Rules out a title that is merely the untranslated key, which the line above alone would let
  // through.
  EXPECT_NE(doc.title, "camp.m01.title");
  EXPECT_EQ(doc.size, DocMapSize(spec.width, spec.height));
  EXPECT_EQ(doc.seed, spec.seed);
  EXPECT_FLOAT_EQ(doc.gold, spec.gold);
  EXPECT_EQ(doc.portals, spec.portals);
  EXPECT_FALSE(doc.next.has_value());
  EXPECT_TRUE(doc.branches.empty() && doc.zones.empty());
  EXPECT_FALSE(doc.script.has_value());
  EXPECT_EQ(doc.gen, (GenDoc{1, 0, 1, 0, 1, false}));
  ASSERT_EQ(doc.map.kind, MapDoc::Kind::Fixed);

  const std::optional<Game> stored = game_from_json(doc.map.game);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->messages.empty());
  // Starts the same mission again and compares the JSON text, which works only while a mission
  // start is deterministic. Messages are cleared because the stored world must not carry any.
  EXPECT_EQ(doc.map.game, [] {
    Game g = start_builtin_mission(0, std::nullopt, false);
    g.messages.clear();
    return game_to_json(g);
  }());
}

TEST(BuiltinMissionDoc, KeysStayUniqueAndPositionsPastTheEndTakeTheLast) {
  const auto missions = builtin_missions();
  const auto m05 = static_cast<std::uint64_t>(std::ranges::find(missions, "m05", &MissionSpec::id) - missions.begin());
  std::vector<MissionDoc> campaign;
  // Each call sees the documents made so far, so the repeated key gets _2 and then _3.
  for (int i = 0; i < 3; ++i) campaign.push_back(builtin_mission_doc(m05, campaign));
  EXPECT_EQ(campaign[0].key, "m05");
  EXPECT_EQ(campaign[1].key, "m05_2");
  EXPECT_EQ(campaign[2].key, "m05_3");

  const MissionDoc last = builtin_mission_doc(99, {});
  EXPECT_EQ(last.key, "m30");
  EXPECT_EQ(last.size, DocMapSize(missions.back().width, missions.back().height));
}

TEST(BuiltinMissionDoc, StoryParagraphsPartedByABarBecomeAnEmptyLine) {
  // The blanks around the bar must go as well, or the new paragraphs would start or end with a
  // space.
  const LangOverride story("camp.m01.story", "First part. | Second part. | Third.");
  EXPECT_EQ(builtin_mission_doc(0, {}).story, "First part.\n\nSecond part.\n\nThird.");
}

TEST(BuiltinMissionDoc, GoalTextsReadBackAsTheSameGoals) {
  const Goal goals[] = {{GoalKind::Loot, 3000}, {GoalKind::Towers, 0}, {GoalKind::Survive, 4},
                        {GoalKind::Springs, 2}, {GoalKind::Freed, 1},  {GoalKind::Shards, 0},
                        {GoalKind::Heart, 0},   {GoalKind::KillAll, 0}, {GoalKind::Rivals, 0}};
  for (const Goal& g : goals) EXPECT_EQ(parse_goal(goal_to_text(g)), g) << goal_to_text(g);
  EXPECT_EQ(goal_to_text({GoalKind::Loot, 3000}), "Loot(3000)");
  // Towers takes no number, so the 7 is dropped. That is why the goals without a number in the
  // list above hold 0: another value would not survive the round trip.
  EXPECT_EQ(goal_to_text({GoalKind::Towers, 7}), "Towers");
}

// All thirty as one campaign: a valid document, and each mission played from it has
// the goals of the story campaign.
TEST(BuiltinMissionDoc, TheWholeCampaignAsADocumentValidatesAndKeepsItsGoals) {
  const auto missions = builtin_missions();
  std::vector<MissionDoc> docs;
  // Passing docs keeps the keys distinct, and as no key repeats among the built-in missions, each
  // keeps its own.
  for (std::uint64_t p = 0; p < missions.size(); ++p) docs.push_back(builtin_mission_doc(p, docs));
  EXPECT_EQ(validate_campaign(docs), std::vector<std::string>{});
  for (std::uint64_t p = 0; p < missions.size(); ++p) {
    const Game g = start_doc_mission(docs[p], p, 1, false);
    EXPECT_EQ(g.mission->goals, missions[p].goals) << missions[p].id;
  }
}

}  // namespace
}  // namespace vt
