/*
 * Checks the text helpers for campaign missions: goal texts read into goals, branches written as
 * one line, new missions given keys and places, and file names made from campaign names. Parsing
 * and writing are tested apart, with no round trip between them. Each test builds its own
 * documents in memory, so their order does not matter.
 */
#include "campaign/campaign_texts.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Blanks around the text and inside the parentheses are dropped, wide and no-break spaces too, but
// one before the parenthesis is refused. Case counts, and a number must fit 32 bits: 4294967295
// passes, one more does not.
TEST(CampaignTexts, ParsesGoalTexts) {
  struct Case {
    std::string_view text;
    std::optional<Goal> goal;
  };
  const Case cases[] = {
      {" Heart ", Goal{GoalKind::Heart, 0}},
      {"\u3000KillAll\u00a0", Goal{GoalKind::KillAll, 0}},
      {"Shards", Goal{GoalKind::Shards, 0}},
      {"Towers", Goal{GoalKind::Towers, 0}},
      {"Rivals", Goal{GoalKind::Rivals, 0}},
      {"Loot( 2000 )", Goal{GoalKind::Loot, 2000}},
      {"Survive(+3)", Goal{GoalKind::Survive, 3}},
      {"Freed(0)", Goal{GoalKind::Freed, 0}},
      {"Springs(2)", Goal{GoalKind::Springs, 2}},
      {"Loot(4294967295)", Goal{GoalKind::Loot, 4294967295u}},
      {"heart", std::nullopt},
      {"KILLALL", std::nullopt},
      {"Heart(1)", std::nullopt},
      {"Loot", std::nullopt},
      {"Loot()", std::nullopt},
      {"Loot(-5)", std::nullopt},
      {"Loot(5x)", std::nullopt},
      {"Loot (5)", std::nullopt},
      {"Loot(4294967296)", std::nullopt},
      {"Loot(+)", std::nullopt},
      {"Loot(5", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_goal(c.text), c.goal) << c.text;
  EXPECT_EQ(parse_goals({"KillAll", "Bogus", "Springs(2)"}),
            (std::vector<Goal>{{GoalKind::KillAll, 0}, {GoalKind::Springs, 2}}));
}

TEST(CampaignTexts, WritesBranchLines) {
  MissionDoc m;
  EXPECT_EQ(branches_text(&m), "");
  EXPECT_EQ(branches_text(nullptr), std::nullopt);
  // A title is written after a priority, so a branch with a title but no priority gets a 0 in
  // between. The title comes last and unescaped, its own colons and semicolons included.
  m.branches = {{"b1", "Loot(500)", "Rich", "m03", std::nullopt},
                {"b1", "Loot(500)", "", "m03", 2u},
                {"b1", "Loot(500)", "", "m03", std::nullopt},
                {"x", "Heart", "a:b;c", "m01", 0u}};
  EXPECT_EQ(branches_text(&m), "b1:Loot(500):m03:0:Rich; b1:Loot(500):m03:2; b1:Loot(500):m03; x:Heart:m01:0:a:b;c");
}

TEST(CampaignTexts, AddsMissionsWithFreeKeysInRowsOfFive) {
  CampaignDoc d;
  EXPECT_EQ(add_mission(d), 1u);
  // This reference points into the vector, so it is read only before the next add_mission, which
  // may move the elements.
  const MissionDoc& first = d.missions[0];
  EXPECT_EQ(first.key, "m01");
  EXPECT_EQ(first.title, "Mission 1");
  EXPECT_EQ(first.seed, 101u);
  EXPECT_EQ(first.pos, (ZonePoint{40.0f, 40.0f}));
  EXPECT_EQ(first.goals, std::vector<std::string>{"KillAll"});
  EXPECT_EQ(first.gen, kMissionGenDefault);
  EXPECT_EQ(first.next, std::nullopt);
  for (int i = 0; i < 5; ++i) add_mission(d);
  EXPECT_EQ(d.missions[5].pos, (ZonePoint{40.0f, 180.0f}));
  EXPECT_EQ(d.missions[4].pos, (ZonePoint{920.0f, 40.0f}));

  // Two missions make the new one the third, but m03 is taken, so the key moves on to m04. The
  // title keeps the count, while the seed follows the key: 4 * 101 = 404. The unused m02 is not
  // filled.
  CampaignDoc gap;
  gap.missions.resize(2);
  gap.missions[0].key = "m01";
  gap.missions[1].key = "m03";
  EXPECT_EQ(add_mission(gap), 3u);
  EXPECT_EQ(gap.missions[2].key, "m04");
  EXPECT_EQ(gap.missions[2].title, "Mission 3");
  EXPECT_EQ(gap.missions[2].seed, 404u);

  CampaignDoc many;
  many.missions.resize(122);
  add_mission(many);
  EXPECT_EQ(many.missions.back().key, "m123");
}

TEST(CampaignTexts, FileNamesKeepAsciiAndTellOtherScriptsApart) {
  EXPECT_EQ(campaign_file_name("My Campaign!"), "MyCampaign.vtcamp");
  EXPECT_EQ(campaign_file_name("Über"), "ber.vtcamp");
  EXPECT_EQ(campaign_file_name("dark-keep_2"), "dark-keep_2.vtcamp");
  EXPECT_EQ(campaign_file_name(""), "campaign.vtcamp");
  EXPECT_EQ(campaign_file_name("   "), "campaign.vtcamp");
  // Names of which nothing is left would all save as one file over each other.
  const std::string cyrillic = campaign_file_name("Кампания");
  const std::string greek = campaign_file_name("Εκστρατεία");
  EXPECT_TRUE(cyrillic.starts_with("campaign-") && cyrillic.ends_with(".vtcamp")) << cyrillic;
  EXPECT_EQ(cyrillic.size(), std::string("campaign-12345678.vtcamp").size());
  EXPECT_NE(cyrillic, greek);
  EXPECT_EQ(cyrillic, campaign_file_name("Кампания"));
  // ASCII punctuation is dropped as well, so these names also need a suffix to differ.
  EXPECT_NE(campaign_file_name("???"), campaign_file_name("!!!"));
}

}  // namespace
}  // namespace vt
