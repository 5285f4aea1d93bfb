#include "script/objective_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "game/dig.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "script/zones.h"

namespace vt {
namespace objective_tiles_test {  // named: its helpers stay inside it in a batch

// The tutorial's mission with its first trigger ("dug", the one that ends the first
// objective) changed as a case asks, started and run until its start script has set
// the first objective.
Game tutorial_with(const std::function<void(TriggerDoc&)>& change) {
  choose_language("en");
  MissionDoc mission = tutorial_campaign().missions.front();
  change(mission.scripts.triggers.front());
  Game game = start_doc_mission(mission, 0, 1, false);
  for (int tick = 0; tick < 100 && !game.objective; ++tick) step_game(game, {}, 1);
  return game;
}

std::vector<std::uint64_t> zone_of(const Game& game, std::string_view name) {
  return zone_tiles(*find_zone(game.script->zones, name));
}

TEST(ObjectiveTiles, TheTutorialTunnelIsShownUntilItsDiggingEndsTheObjective) {
  Game game = tutorial_with([](TriggerDoc&) {});
  ASSERT_TRUE(game.objective);
  const std::vector<std::uint64_t> tunnel = zone_of(game, "tunnel");
  ASSERT_EQ(tunnel.size(), 8u);
  EXPECT_EQ(objective_tiles(game), tunnel) << "every tunnel tile, in the zone's order";

  // Without an objective on screen nothing is pointed at.
  std::optional<std::string> objective = std::exchange(game.objective, std::nullopt);
  EXPECT_TRUE(objective_tiles(game).empty());
  game.objective = objective;

  // A dug tile is no longer shown; the first one dug fires the trigger, and the
  // objective it sets points nowhere.
  dig_tile(game, static_cast<std::size_t>(tunnel.front()));
  EXPECT_EQ(objective_tiles(game), std::vector<std::uint64_t>(tunnel.begin() + 1, tunnel.end()));
  step_game(game, {}, 5);
  EXPECT_NE(game.objective, objective) << "the trigger fired and set the next objective";
  EXPECT_TRUE(objective_tiles(game).empty());
}

TEST(ObjectiveTiles, OnlyZonesToDigOrClaimWhoseTriggerSetsTheNextObjective) {
  struct Case {
    const char* what;
    std::function<void(TriggerDoc&)> change;
    std::function<std::vector<std::uint64_t>(const Game&)> shown;
  };
  const auto unclaimed = [](const Game& game) {
    std::vector<std::uint64_t> out;
    for (const std::uint64_t t : zone_of(game, "hall"))
      if (game.map.t[t].o != Side::Player) out.push_back(t);
    return out;
  };
  const auto nothing = [](const Game&) { return std::vector<std::uint64_t>{}; };
  const Case cases[] = {
      {"a hall to claim: its tiles not yet the player's", [](TriggerDoc& t) { t.kind.t = trig::ZoneClaimed{"hall"}; },
       unclaimed},
      {"a zone to enter points at nothing", [](TriggerDoc& t) { t.kind.t = trig::ZoneEnter{.zone = "tunnel", .side = -1, .kind = ""}; }, nothing},
      {"a trigger whose script sets no objective is a secret",
       [](TriggerDoc& t) {
         std::erase_if(t.script, [](const Block& b) { return std::holds_alternative<blk::Objective>(b.b); });
       },
       nothing},
      {"a switched-off trigger", [](TriggerDoc& t) { t.enabled = false; }, nothing},
      {"a zone the mission lacks", [](TriggerDoc& t) { t.kind.t = trig::ZoneDug{"nowhere"}; }, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Game game = tutorial_with(c.change);
    ASSERT_TRUE(game.objective);
    EXPECT_EQ(objective_tiles(game), c.shown(game));
  }
  // The claim case is no empty comparison: the hall starts unclaimed.
  EXPECT_FALSE(unclaimed(tutorial_with([](TriggerDoc& t) { t.kind.t = trig::ZoneClaimed{"hall"}; })).empty());
}

}  // namespace objective_tiles_test
}  // namespace vt
