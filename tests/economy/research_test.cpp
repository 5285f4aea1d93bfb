/*
 * Checks how research picks its next goal, spends points and keeps the lists of tools a side knows
 * or may research. Open tools come first; when none is left, the target turns to room upgrades,
 * and when those are done too, points are dropped. The tests fill the known, researchable and
 * room_level lists, add points with add_research and then call advance_research, which makes at
 * most one purchase in these cases. Both purchases and upgrades report through the message list,
 * whose last entry is compared.
 */
#include "economy/research.h"

#include <gtest/gtest.h>

#include "campaign/tool_unlock.h"
#include "../game/game_fixture.h"

namespace vt {
namespace research_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;

struct EconomyResearch : ::testing::Test, PocketWorld {
  EconomyResearch() : PocketWorld(5) { game.messages.clear(); }
  // Known and researchable lists of every tool, with `open` the only open ones.
  void only_open(std::initializer_list<std::size_t> open) {
    game.known.assign(TOOL_COUNT, true);
    game.researchable.assign(TOOL_COUNT, true);
    // A row counts as open when its tool is researchable and not yet known, so clearing known is
    // enough here.
    for (std::size_t id : open) game.known[id] = false;
  }
};

TEST_F(EconomyResearch, TargetAndListFollowTheOpenRows) {
  struct Case {
    const char* what;
    std::vector<bool> known, researchable;
    bool upgrading;
    std::size_t row;
    std::vector<std::size_t> list;
  };
  std::vector<bool> none(TOOL_COUNT, false), all(TOOL_COUNT, true);
  std::vector<bool> only_haste = all;
  // Targets and lists hold row numbers, not tool ids: tool 34 is row 2, hence the expected list
  // {2}.
  only_haste[34] = false;
  // With 20 entries, ids from 20 up lie outside the list and their rows are passed over instead of
  // read out of range. Row 2, which is tool 34, is therefore missing from {0, 1, 7, 9}.
  std::vector<bool> short_known(20, false);
  const Case cases[] = {
      {"nothing known", none, all, false, 0, {0, 1, 2, 3}},
      {"one open row", only_haste, all, false, 0, {2}},
      {"open but not researchable", only_haste, none, true, 0, {}},
      {"everything known", all, all, true, 0, {}},
      {"empty lists", {}, {}, true, 0, {}},
      {"known too short for the later rows", short_known, all, false, 0, {0, 1, 7, 9}},
  };
  for (const Case& c : cases) {
    game.known = c.known;
    game.researchable = c.researchable;
    // An empty level list means no room has been upgraded, so an upgrade target begins at row 0.
    game.room_level.clear();
    const auto [upgrading, row] = research_target(game);
    EXPECT_EQ(upgrading, c.upgrading) << c.what;
    if (c.upgrading) {
      EXPECT_EQ(row, c.row) << c.what;
    }
    EXPECT_EQ(next_research_list(game), c.list) << c.what;
  }
  // Once Lair stands at level 2 the Farm comes next; with every room at 3, nothing.
  game.known.clear();
  // Levels are indexed by room, with the Lair at 1, while the target is a row: 0 for the Lair and
  // 1 for the Farm.
  game.room_level = {1, 2};
  EXPECT_EQ(research_target(game), (std::pair<bool, std::size_t>{true, 1}));
  game.room_level.assign(14, 3);
  EXPECT_EQ(research_target(game), (std::pair<bool, std::size_t>{false, 15}));
}

TEST_F(EconomyResearch, PointsBuyOneRowAtATimeAndCarryOver) {
  unlock_tools(game, UNLOCK_FREE_GAME, 0);
  add_research(game, 450.0f);
  // One call buys one tool even when the points would cover the next: 450 less 200 leaves 250,
  // which already equals the price of Heal.
  advance_research(game);
  EXPECT_TRUE(game.known[5]);  // Training costs 200
  EXPECT_FLOAT_EQ(game.research, 250.0f);
  ASSERT_FALSE(game.messages.empty());
  EXPECT_EQ(game.messages.back().key, "msg.researched");
  EXPECT_EQ(game.messages.back().args, std::vector<std::string>{"@room.training"});
  advance_research(game);  // Heal costs exactly the 250 left
  EXPECT_TRUE(game.known[10]);
  EXPECT_EQ(game.messages.back().args, std::vector<std::string>{"@tool.heal.name"});
  EXPECT_FLOAT_EQ(game.research, 0.0f);
  advance_research(game);
  EXPECT_FALSE(game.known[34]);
}

TEST_F(EconomyResearch, UpgradesFollowOnceNoToolIsLeftAndPointsBeyondAreLost) {
  only_open({});
  game.room_level.clear();
  add_research(game, 500.0f);
  advance_research(game);
  // The first upgrade also grows the empty level list to 14 entries, each at level 1 but for the
  // Lair.
  std::vector<std::uint8_t> levels(14, 1);
  levels[1] = 2;
  EXPECT_EQ(game.room_level, levels);
  EXPECT_FLOAT_EQ(game.research, 0.0f);
  EXPECT_EQ(game.map.upgrades, (std::vector<RoomUpgrade>{{0, 1, 2}}));
  EXPECT_EQ(game.messages.back().key, "msg.room_upgraded");
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"@room.lair", "II"}));

  // Level 3 of the Lair replaces its entry in the map's list.
  game.room_level.assign(14, 2);
  // All rooms stand at 2 because a Farm still at 1 would come before the Lair's third level, as
  // the target test shows.
  game.room_level[1] = 2;
  add_research(game, 1000.0f);
  advance_research(game);
  EXPECT_EQ(game.room_level[1], 3);
  EXPECT_EQ(game.map.upgrades, (std::vector<RoomUpgrade>{{0, 1, 3}}));
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"@room.lair", "III"}));

  game.room_level.assign(14, 3);
  add_research(game, 100.0f);
  // No advance_research call is needed: with nothing left to buy, add_research itself discards the
  // points.
  EXPECT_FLOAT_EQ(game.research, 0.0f);
}

TEST(CampaignToolUnlock, MissionAndFreeGameLists) {
  Game game = new_game(pocket_map(), 1);
  game.research = 40.0f;
  unlock_tools(game, UNLOCK_MISSION, 7);
  ASSERT_EQ(game.known.size(), TOOL_COUNT);
  // Unlocking for a mission clears the 40 points left over from before.
  EXPECT_FLOAT_EQ(game.research, 0.0f);
  struct Case {
    std::size_t tool;
    bool known, researchable;
  };
  // At place 7: the Forge (7) is known, the Torture room (8) open, the Magic tower and
  // the Temple (12) and Steel (17) not yet, the Rune tower known but never researchable.
  for (const Case& c : {Case{21, true, true}, Case{12, false, true}, Case{16, false, false}, Case{19, false, false},
                        Case{20, true, false}, Case{13, false, false}}) {
    EXPECT_EQ(game.known[c.tool], c.known) << c.tool;
    EXPECT_EQ(game.researchable[c.tool], c.researchable) << c.tool;
  }
  // The lists are rebuilt, not added to: tool 21 was known at place 7 but is absent from the free
  // game's start set. Tools 5, 10 and 34 are absent as well, which leaves them for research.
  unlock_tools(game, UNLOCK_FREE_GAME, 0);
  std::vector<std::size_t> known;
  for (std::size_t i = 0; i < TOOL_COUNT; ++i)
    if (game.known[i]) known.push_back(i);
  EXPECT_EQ(known, (std::vector<std::size_t>{0, 1, 2, 3, 4, 6, 7, 8, 9, 14, 17, 20, 45, 46, 49}));
  EXPECT_EQ(game.researchable, std::vector<bool>(TOOL_COUNT, true));
}

}  // namespace
}  // namespace vt
