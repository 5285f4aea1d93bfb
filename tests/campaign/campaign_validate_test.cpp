#include "campaign/campaign_validate.h"

#include <gtest/gtest.h>

namespace vt {
namespace campaign_validate_test {  // named: its helpers stay apart from other test files' in a batch

MissionDoc mission(std::string key, std::string title = "T") {
  MissionDoc m;
  m.key = std::move(key);
  m.title = std::move(title);
  m.goals = {"KillAll"};
  return m;
}

TEST(CampaignValidate, EmptyAndValidCampaigns) {
  EXPECT_EQ(validate_campaign({}), std::vector<std::string>{"campaign has no missions"});
  std::vector<MissionDoc> ok{mission("m01"), mission("m02")};
  ok[0].next = "m02";
  ok[0].size = {32, 512};
  ok[0].branches = {{"b1", "Loot(10)", "", "m01", std::nullopt}};
  const std::vector<MissionDoc> before = ok;
  EXPECT_EQ(validate_campaign(ok), std::vector<std::string>{});
  EXPECT_EQ(ok, before);
}

// A document that reads is not played until its world could be saved: a mission whose
// zones alone would outgrow a save is refused, one just as long on paper but small is not.
TEST(CampaignValidate, AMissionThatCouldNotBeSavedIsRefused) {
  std::vector<MissionDoc> doc{mission("m01")};
  ZoneDoc zone;
  zone.name = "all";
  zone.shape = "tiles";
  zone.tiles.emplace(std::size_t{2} << 20, ZoneTile{255, 255});  // "[255,255]," each: 20 MiB
  doc[0].zones = {zone};
  EXPECT_EQ(validate_campaign(doc), std::vector<std::string>{
                                        "mission m01 holds too much to be saved: 20 MiB of scripts, zones and map"});
  doc[0].zones[0].tiles->resize(std::size_t{1} << 20);
  EXPECT_EQ(validate_campaign(doc), std::vector<std::string>{});
}

TEST(CampaignValidate, Keys) {
  const std::string k48(48, 'a');
  EXPECT_TRUE(valid_campaign_key(k48));
  EXPECT_TRUE(valid_campaign_key("A-z_09"));
  for (std::string_view bad : {std::string_view(""), std::string_view("bad key"), std::string_view("ké"),
                               std::string_view(std::string(49, 'a'))})
    EXPECT_FALSE(valid_campaign_key(bad)) << bad;
  const std::vector<MissionDoc> doubled{mission("m01"), mission("m01"), mission("bad key"), mission("bad key"),
                                        mission("tab\there\x01")};
  EXPECT_EQ(validate_campaign(doubled), (std::vector<std::string>{
                                            "duplicate mission key: m01",
                                            "invalid mission key: \"bad key\"",
                                            "invalid mission key: \"bad key\"",
                                            "invalid mission key: \"tab\\there\\u{1}\"",
                                        }));
}

// One campaign with every problem, in the order they are reported.
TEST(CampaignValidate, EveryProblemInOrder) {
  std::vector<MissionDoc> ms{mission("m01", "  "), mission("m02")};
  MissionDoc& m = ms[0];
  m.size = {31, 80};
  m.goals = {"KillAll", "Loot(x)"};
  m.next = "m09";
  ZoneDoc a;
  a.name = "a";
  ZoneDoc blank;
  blank.name = " ";
  m.zones = {a, a, blank};
  m.scripts = *json::read<MissionScripts>(
      R"({"start":[["Message","  "],["Camera","nowhere"]],
          "triggers":[{"name":"Gate","kind":["ZoneEnter","a",1,""],"script":[["Camera","hall"]]},
                      {"name":"Gate","kind":["ZoneEnter","a",1,""],"script":[]}]})",
      json::Input::Text);
  m.branches = {{"b1", "Loot(10)", "", "m99", std::nullopt},
                {"b 2", "Nope", "", "m 9", std::nullopt}};
  ms[1].size = {96, 513};
  ms[1].next = "";
  EXPECT_EQ(validate_campaign(ms), (std::vector<std::string>{
                                       "mission m01 has no title",
                                       "mission m01 has an out-of-range size: 31x80",
                                       "mission m01 has an unknown goal: Loot(x)",
                                       "mission m01 has an unknown next mission: m09",
                                       "mission m01 has an unnamed or duplicate zone: \"a\"",
                                       "mission m01 has an unnamed or duplicate zone: \" \"",
                                       "mission m01 has an unnamed or duplicate trigger: \"Gate\"",
                                       "mission m01 start: 2 problem(s)",
                                       "mission m01 trigger Gate: 1 problem(s)",
                                       "mission m01 branch b1 points to an unknown mission: m99",
                                       "mission m01 has an invalid branch id: \"b 2\"",
                                       "mission m01 branch b 2 has an unknown goal: Nope",
                                       "mission m01 branch b 2 has an invalid next mission: \"m 9\"",
                                       "mission m02 has an out-of-range size: 96x513",
                                       "mission m02 has an invalid next mission: \"\"",
                                       "mission m02 has an unknown next mission: ",
                                       "mission m01 next mission does not exist: m09",
                                       "mission m02 next mission does not exist: ",
                                   }));
}

}  // namespace
}  // namespace vt
