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
Game tutorial_with_triggers(const std::function<void(std::vector<TriggerDoc>&)>& change) {
  choose_language("en");
  MissionDoc mission = tutorial_campaign().missions.front();
  change(mission.scripts.triggers);
  Game game = start_doc_mission(mission, 0, 1, false);
  for (int tick = 0; tick < 100 && !game.objective; ++tick) step_game(game, {}, 1);
  return game;
}
Game tutorial_with(const std::function<void(TriggerDoc&)>& change) {
  return tutorial_with_triggers([&](std::vector<TriggerDoc>& triggers) { change(triggers.front()); });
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

// The tiles are kept between two looks and found again when the world or the script
// state changes: after each change below, the same world shows what a copy of it (which
// keeps nothing) shows, and the change shows.
TEST(ObjectiveTiles, KeptTilesFollowDiggingClaimingAndTriggers) {
  // The tunnel to dig, and a second waiting trigger: the hall to claim.
  Game game = tutorial_with_triggers([](std::vector<TriggerDoc>& triggers) {
    triggers[1].kind.t = trig::ZoneClaimed{"hall"};
    triggers[1].enabled = true;
  });
  ASSERT_TRUE(game.objective);
  const std::vector<std::uint64_t> tunnel = zone_of(game, "tunnel"), hall = zone_of(game, "hall");
  const std::uint64_t hall_tile = hall[hall.size() / 2];
  ASSERT_EQ(game.map.t[hall_tile].o, Side::None);
  const auto shows = [&](std::uint64_t t) { return std::ranges::count(objective_tiles(game), t) == 1; };
  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> seen;
  };
  const Change changes[] = {
      {"a tunnel tile dug", [&] { dig_tile(game, static_cast<std::size_t>(tunnel[1])); }, [&] { return !shows(tunnel[1]); }},
      {"a hall tile claimed", [&] { game.map.t[hall_tile].o = Side::Player; }, [&] { return !shows(hall_tile); }},
      {"the claim lost again", [&] { game.map.t[hall_tile].o = Side::Hero; }, [&] { return shows(hall_tile); }},
      {"the hall's trigger switched off", [&] { game.script->enabled[1] = false; }, [&] { return !shows(hall_tile); }},
      {"and on again", [&] { game.script->enabled[1] = true; }, [&] { return shows(hall_tile); }},
      {"the tunnel's trigger fired", [&] { game.script->done[0] = true; }, [&] { return !shows(tunnel[0]); }},
      {"the objective gone", [&] { game.objective.reset(); }, [&] { return objective_tiles(game).empty(); }},
  };
  ASSERT_TRUE(shows(tunnel[0]) && shows(tunnel[1]) && shows(hall_tile));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    const Game fresh = game;
    EXPECT_EQ(objective_tiles(game), objective_tiles(fresh));
    EXPECT_TRUE(c.seen());
  }
}

}  // namespace objective_tiles_test
}  // namespace vt
