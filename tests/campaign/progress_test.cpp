/*
 * Reads campaign progress from short JSON texts and compares what is written back. Reading fills
 * in members that a carry leaves out, while writing spells out every one, so the expected output
 * is longer than the input. The first test takes a single record, the second a map of coop records
 * by name.
 */
#include <gtest/gtest.h>

#include "campaign/progress.h"

namespace vt {
namespace {

TEST(CampaignProgress, RecordsReadWithTheirDefaultsAndWriteEveryMember) {
  const auto empty = progress_from_text(R"({"done":[],"carry":[]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->done.empty() && empty->carry.empty());
  struct Case {
    std::string_view text;
    bool reads;
  };
  // The talents of a carry may be missing, but once given they need all four levels, so [1,2,3]
  // fails. Creature names are matched by case, a count cannot be negative, and carry itself cannot
  // be left out.
  const Case cases[] = {
      {R"({"done":[true]})", false},
      {R"({"done":[true],"carry":[{"creatures":[["Ogre",3,120.5]],"gold":400.0}]})", true},
      {R"({"done":[true],"carry":[{"creatures":[["ogre",3,120.5]],"gold":400.0}]})", false},
      {R"({"done":[true],"carry":[{"creatures":[["Ogre",-3,120.5]],"gold":400.0}]})", false},
      {R"({"done":[true],"carry":[{"creatures":[],"gold":1,"talents":{"xp":1,"lv":[1,2,3]}}]})", false},
      {R"([[true,false],[null,null]])", true},
  };
  for (const Case& c : cases) EXPECT_EQ(progress_from_text(c.text).has_value(), c.reads) << c.text;

  // The unknown member x is passed over on reading and is gone from the text written below.
  const auto p = progress_from_text(R"({"done":[true],"carry":[{"creatures":[["Ogre",3,120.5]],"gold":400.0}],"x":1})");
  ASSERT_TRUE(p && p->carry[0]);
  const Carry& carry = *p->carry[0];
  EXPECT_EQ(carry.rune_free, 0u);
  EXPECT_EQ(carry.talents.lv, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(progress_text(*p),
            R"({"done":[true],"carry":[{"creatures":[["Ogre",3,120.5]],"gold":400.0,"rune_free":0,"rune_final":0,"talents":{"xp":0.0,"lv":[0,0,0,0]}}]})");
}

TEST(CampaignProgress, CoopMapRoundTripsAndKeepsTheLastOfANameTwice) {
  const auto map = coop_progress_from_text(
      R"({"b":{"done":[false,true],"completed_choice":[null,"east"]},"a":{"done":[],"completed_choice":[],"next":2,"carry":[[2,{"creatures":[],"gold":5}]]},"b":{"done":[true],"completed_choice":[null]}})");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ(map->at("b").done, std::vector<bool>{true});
  EXPECT_EQ(map->at("a").next, std::uint64_t{2});
  EXPECT_EQ(map->at("a").run_seed, 0u);
  const std::string text = coop_progress_text(*map);
  // A match at position 0 makes this a prefix test; "a" also comes first although the input began
  // with "b".
  EXPECT_EQ(text.rfind(R"({"a":{"done":[],"completed_choice":[],"run_seed":0,"next":2,"carry":[[2,{"creatures":[])", 0), 0u);
  EXPECT_EQ(coop_progress_text(*coop_progress_from_text(text)), text);
  // As a value the members come out in alphabetical order, rune_final before rune_free, unlike the
  // text form.
  const json::Value v = carry_to_value(map->at("a").carry);
  ASSERT_TRUE(v.as_array() && v.as_array()->size() == 1);
  EXPECT_EQ(json::write(v), R"([[2,{"creatures":[],"gold":5.0,"rune_final":0,"rune_free":0,"talents":{"lv":[0,0,0,0],"xp":0.0}}]])");
}

}  // namespace
}  // namespace vt
