// The tutorial played through with the commands a player would give.
#include <gtest/gtest.h>

#include <algorithm>
#include "game/units.h"

#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "game/commands.h"
#include "game/rules.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "script/zones.h"

namespace vt {
namespace {

bool fired(const Game& game, std::string_view trigger) {
  const std::vector<TriggerDoc>& triggers = game.script->scripts.triggers;
  for (std::size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].name == trigger) return game.script->done[i];
  return false;
}

// Runs until `done` holds or the time runs out; gives whether it held.
template <class Done>
bool run_until(Game& game, float seconds, Done done) {
  for (std::uint32_t t = 0; t < static_cast<std::uint32_t>(seconds * 50.0f); ++t) {
    step_game(game, std::exchange(game.pending, {}), 1);
    if (done()) return true;
  }
  return false;
}

// Player-owned floor tiles that are free for a room, nearest to the core first.
std::vector<TilePos> free_floor(const Game& game, std::size_t n) {
  std::vector<TilePos> out;
  const TilePos core = game.map.core;
  for (std::int32_t r = 1; r < 20 && out.size() < n; ++r) {
    for (std::int32_t y = core.y - r; y <= core.y + 2 + r; ++y) {
      for (std::int32_t x = core.x - r; x <= core.x + 2 + r; ++x) {
        if (std::max(std::abs(x - core.x - 1), std::abs(y - core.y - 1)) != r + 1 || !in_map(x, y)) continue;
        const Tile& t = game.map.t[tile_index(x, y)];
        if (t.k == TileKind::Floor && t.o == Side::Player && out.size() < n) out.push_back({x, y});
      }
    }
  }
  return out;
}

TEST(TutorialPlay, DigLairAndFarmFireInOrder) {
  choose_language("en");
  const CampaignDoc doc = tutorial_campaign();
  const MissionDoc& mission = doc.missions.front();
  Game game = start_doc_mission(mission, 0, 1, false);
  ASSERT_TRUE(game.script);

  const ZoneDoc& tunnel = *find_zone(mission.zones, "tunnel");
  const auto [x0, y0] = tunnel.tiles->front();
  const auto [x1, y1] = tunnel.tiles->back();
  queue_command(game, act::Dig{Rect{x0, y0, x1, y1}});
  ASSERT_TRUE(run_until(game, 300, [&] { return fired(game, "dug"); }));

  std::vector<TilePos> floor = free_floor(game, 12);
  ASSERT_GE(floor.size(), 8u);
  for (std::size_t i = 0; i < floor.size() / 2; ++i)
    queue_command(game, act::Room{ROOM_LAIR, Rect{floor[i].x, floor[i].y, floor[i].x, floor[i].y}});
  ASSERT_TRUE(run_until(game, 60, [&] { return fired(game, "lair"); }));
  for (std::size_t i = floor.size() / 2; i < floor.size(); ++i)
    queue_command(game, act::Room{ROOM_FARM, Rect{floor[i].x, floor[i].y, floor[i].x, floor[i].y}});
  ASSERT_TRUE(run_until(game, 60, [&] { return fired(game, "farm"); }));
  EXPECT_FALSE(fired(game, "creatures"));
  // Nothing more to do than the fourth objective says: wait. The portal the tunnel
  // opens the way to sends the two creatures.
  ASSERT_TRUE(run_until(game, 180, [&] { return fired(game, "creatures"); }));
  EXPECT_FALSE(fired(game, "slap"));
}

// The first objective's mistake: Earth marked where no imp can stand (the hall's wall,
// beyond the undug tunnel) is said at once; the tunnel, the Earth beside it that the
// den touches, or the hall's wall marked with the tunnel that leads to it, say nothing.
TEST(TutorialPlay, MarksThatNoImpCanReachAreSaid) {
  choose_language("en");
  const CampaignDoc doc = tutorial_campaign();
  const MissionDoc& mission = doc.missions.front();
  const auto [x0, y0] = find_zone(mission.zones, "tunnel")->tiles->front();
  const auto [x1, y1] = find_zone(mission.zones, "tunnel")->tiles->back();
  const ZoneDoc& hall = *find_zone(mission.zones, "hall");
  const std::int32_t wall = hall.from->second - 1;  // the row of Earth above the hall
  struct Case {
    const char* what;
    Rect drag;
    bool said;
  };
  const Case cases[] = {
      {"the tunnel", Rect{x0, y0, x1, y1}, false},
      {"the Earth above the tunnel's east end, beside the den", Rect{x1 - 1, y0 - 1, x1, y0 - 1}, false},
      {"the hall's wall", Rect{x1 + 1, wall, x1 + 4, wall}, true},
      {"the hall's wall and the tunnel to it", Rect{x0, wall, x1 + 4, y1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game = start_doc_mission(mission, 0, 1, false);
    ASSERT_EQ(game.map.t[tile_index(x1 + 1, wall)].k, TileKind::Earth);
    do_command(game, Command{act::Dig{c.drag}, 0, game.side});
    ASSERT_TRUE(game.map.t[tile_index(c.drag.x1, c.drag.y0)].m || game.map.t[tile_index(c.drag.x1, c.drag.y1)].m);
    EXPECT_EQ(std::ranges::count_if(game.messages, [](const Message& m) { return m.key == "msg.dig_unreachable"; }),
              c.said ? 1 : 0);
  }
}

// The tutorial played as a newcomer plays it, on the commands the tools give: each
// objective acted on only some game seconds after it appears, a Lair and a Garden of a
// few tiles, one slap once two creatures came, and when the knights come the tool the
// sixth objective names, one order on each knight (the next once the first fell).
TEST(TutorialPlay, WonAtANewcomersPace) {
  constexpr float READING_SECONDS = 8.0f;
  choose_language("en");
  const CampaignDoc doc = tutorial_campaign();
  const MissionDoc& mission = doc.missions.front();
  Game game = start_doc_mission(mission, 0, 1, false);
  ASSERT_TRUE(game.script);
  const auto read = [&] { run_until(game, READING_SECONDS, [] { return false; }); };
  const ZoneDoc& tunnel = *find_zone(mission.zones, "tunnel");
  const auto [x0, y0] = tunnel.tiles->front();
  const auto [x1, y1] = tunnel.tiles->back();
  read();
  queue_command(game, act::Dig{Rect{x0, y0, x1, y1}});
  ASSERT_TRUE(run_until(game, 300, [&] { return fired(game, "dug"); }));
  read();
  const std::vector<TilePos> floor = free_floor(game, 12);
  ASSERT_GE(floor.size(), 8u);
  for (std::size_t i = 0; i < floor.size() / 2; ++i)
    queue_command(game, act::Room{ROOM_LAIR, Rect{floor[i].x, floor[i].y, floor[i].x, floor[i].y}});
  ASSERT_TRUE(run_until(game, 60, [&] { return fired(game, "lair"); }));
  read();
  for (std::size_t i = floor.size() / 2; i < floor.size(); ++i)
    queue_command(game, act::Room{ROOM_FARM, Rect{floor[i].x, floor[i].y, floor[i].x, floor[i].y}});
  ASSERT_TRUE(run_until(game, 60, [&] { return fired(game, "farm"); }));
  ASSERT_TRUE(run_until(game, 300, [&] { return fired(game, "creatures"); }));
  read();
  const auto creature = std::ranges::find_if(game.ents, [](const Ent& u) { return u.alive && is_own_creature(u); });
  ASSERT_NE(creature, game.ents.end());
  queue_command(game, act::Slap{creature->id});
  ASSERT_TRUE(run_until(game, 10, [&] { return fired(game, "slap"); }));
  // The objective names the tool that sends creatures into a fight.
  ASSERT_TRUE(game.objective);
  EXPECT_NE(game.objective->find(tr("cat.orders")), std::string::npos) << *game.objective;
  EXPECT_NE(game.objective->find(tr("tool.order_attack.label")), std::string::npos) << *game.objective;
  const auto knights = [&] {
    std::vector<std::uint32_t> out;
    for (const Ent& u : game.ents)
      if (u.alive && u.hero) out.push_back(u.id);
    return out;
  };
  ASSERT_TRUE(run_until(game, 400, [&] { return !knights().empty(); }));
  read();
  for (const std::uint32_t id : knights()) {
    const auto knight = std::ranges::find(game.ents, id, &Ent::id);
    if (knight == game.ents.end() || !knight->alive || game.state != STATE_PLAYING) continue;  // fallen already
    game.messages.clear();
    queue_command(game, act::Attack{id, knight->x, knight->y});
    step_game(game, std::exchange(game.pending, {}), 1);
    EXPECT_TRUE(std::ranges::any_of(game.messages, [](const Message& m) { return m.key == "msg.order_attack"; }))
        << "the order sent creatures";
    run_until(game, 60, [&] {
      const auto it = std::ranges::find(game.ents, id, &Ent::id);
      return it == game.ents.end() || !it->alive;
    });
  }
  run_until(game, 300, [&] { return game.state != STATE_PLAYING; });
  EXPECT_EQ(game.state, STATE_WON);
}

}  // namespace
}  // namespace vt
